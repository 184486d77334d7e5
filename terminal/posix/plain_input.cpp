// The redirected console input of terminal/plain_input.h on a POSIX descriptor.
#include "terminal/plain_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/signals.h"

namespace robust {

// Waits for each byte together with the signal wake-up, so that a stop signal ends the wait.
int PlainInput::read_stream_byte() {
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, -1);
    throw_if_signalled();
    if (ready < 0 && errno != EINTR && errno != EAGAIN) break;
    if (ready <= 0 || fds[0].revents == 0) continue;
    char c = 0;
    const ssize_t n = ::read(fd_, &c, 1);
    throw_if_signalled();
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    return static_cast<unsigned char>(c);
  }
  ended_ = true;
  return -1;
}

}  // namespace robust
