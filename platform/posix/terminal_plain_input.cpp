// The redirected console input of terminal/plain_input.h on a POSIX descriptor.
#include "terminal/plain_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/signals.h"

namespace robust {

// Waits for each byte together with the signal wake-up, so that a stop signal ends the wait.
std::optional<std::string> PlainInput::read_stream_line() {
  std::string line;
  bool got_any = false;
  for (;;) {
    char c = 0;
    if (!ended_) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
      const int ready = ::poll(fds, 2, -1);
      throw_if_signalled();
      if (ready < 0 && errno != EINTR && errno != EAGAIN) ended_ = true;
      if (ready <= 0 || fds[0].revents == 0) continue;
      const ssize_t n = ::read(fd_, &c, 1);
      throw_if_signalled();
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) ended_ = true;
    }
    if (ended_) break;
    got_any = true;
    if (c == '\n') break;
    line += c;
  }
  if (!got_any) return std::nullopt;
  return line;
}

}  // namespace robust
