// Writing to the console's output descriptor.
#pragma once

#include <string_view>

namespace robust {

// Writes all of `bytes` to `fd` through partial writes and interruptions, waiting for a
// non-blocking descriptor to drain. A write that fails is given up (the rest is lost, never
// retried in a loop), and so is one interrupted by a stop signal, so that a terminal that does
// not drain cannot hold the program past Ctrl-C or SIGTERM.
void write_all(int fd, std::string_view bytes);

}  // namespace robust
