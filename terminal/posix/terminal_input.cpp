// The keys of terminal/terminal_input.h from a POSIX terminal in raw mode: its bytes, read
// with poll(2) and read(2) beside the self-pipe of the signals, go through the key decoder.
#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "core/run_end.h"
#include "terminal/locale.h"
#include "terminal/signals.h"

namespace robust {
namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlZ = 26;

}  // namespace

Encoding TerminalInput::typed_encoding() const {
  return environment_names_utf8_locale() ? Encoding::kUtf8 : Encoding::kBytes;
}

bool TerminalInput::fill(int timeout_ms) {
  throw_if_signalled();
  if (job_hook_ && job_signals_pending()) job_hook_();
  if (ended_) return false;
  pollfd fds[2] = {{fd_, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeout_ms);
  throw_if_signalled();
  bool got_bytes = false;
  if (ready < 0) {
    if (errno != EINTR && errno != EAGAIN) ended_ = true;
  } else if (ready > 0 && fds[0].revents != 0) {
    char buffer[256];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    throw_if_signalled();
    if (n > 0) {
      take(std::string_view(buffer, static_cast<std::size_t>(n)));
      got_bytes = true;
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      ended_ = true;
    }
  }
  if (job_hook_ && job_signals_pending()) job_hook_();
  return got_bytes;
}

// The raw mode turns the terminal's signal keys off; Ctrl-C is taken as SIGINT here, and
// Ctrl-Z as SIGTSTP (a byte like any other when the program may not suspend itself).
void TerminalInput::take(std::string_view got) {
  if (got.find(kCtrlC) != std::string_view::npos) throw Interrupted{SIGINT};
  if (!suspend_allowed()) {
    typed_ahead_.append(got);
    return;
  }
  for (char c : got) {
    if (c == kCtrlZ) {
      request_suspend();
    } else {
      typed_ahead_ += c;
    }
  }
}

}  // namespace robust
