// The console output of terminal/output.h on a POSIX descriptor.
#include "terminal/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/signals.h"

namespace robust {

void write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // With a stop signal pending, EINTR matches neither retry and reaches the return.
    if (n < 0 && errno == EINTR && pending_signal() == 0) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      // Each wait lasts at most 5000 ms; a timeout, an interrupted poll or a hang-up abandons the
      // remaining bytes.
      if (::poll(&p, 1, 5000) > 0 && !(p.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
    }
    return;
  }
}

}  // namespace robust
