// The redirected console input of terminal/plain_input.h on a POSIX descriptor.
#include "terminal/plain_input.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "terminal/signals.h"

namespace robust {
namespace {

bool is_regular_file(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

PlainInput::PlainInput(int fd) : fd_(fd), is_file_(is_regular_file(fd)) {}

std::optional<std::string> PlainInput::read_line() {
  std::optional<std::string> line = is_file_ ? read_file_line() : read_stream_line();
  if (line && !line->empty() && line->back() == '\r') line->pop_back();
  return line;
}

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

std::optional<std::string> PlainInput::read_file_line() {
  std::string line;
  bool got_any = false;
  char block[4096];
  while (!ended_) {
    throw_if_signalled();
    const ssize_t n = ::read(fd_, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
      break;
    }
    got_any = true;
    const std::size_t size = static_cast<std::size_t>(n);
    const auto* end = static_cast<const char*>(std::memchr(block, '\n', size));
    if (end == nullptr) {
      line.append(block, size);
      continue;
    }
    line.append(block, static_cast<std::size_t>(end - block));
    const off_t unread = static_cast<off_t>(n - (end - block) - 1);
    if (unread > 0 && ::lseek(fd_, -unread, SEEK_CUR) < 0) ended_ = true;
    break;
  }
  if (!got_any) return std::nullopt;
  return line;
}

}  // namespace robust
