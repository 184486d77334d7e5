// The keys of terminal/terminal_input.h from a POSIX terminal in raw mode: its bytes, read
// with poll(2) and read(2) beside the self-pipe of the signals, go through the key decoder.
#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "core/run_end.h"
#include "terminal/signals.h"

namespace robust {
namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlZ = 26;

}  // namespace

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

// A sequence left open by the last key counts: its ESC was typed ahead.
bool TerminalInput::has_typed_ahead() const {
  return !typed_ahead_.empty() || decoder_.has_key() || decoder_.in_sequence();
}

void TerminalInput::discard_typed_ahead() {
  while (fill(0)) {
  }
  typed_ahead_.clear();
  decoder_.clear();
}

std::optional<Key> TerminalInput::next_key() {
  while (!decoder_.has_key()) {
    const bool open = decoder_.in_sequence();
    const int byte = next_byte_within(open ? KeyDecoder::kEscapeWaitMs : -1);
    if (byte >= 0) {
      decoder_.feed(static_cast<unsigned char>(byte));
    } else if (open) {
      decoder_.time_out();
    } else {
      return std::nullopt;
    }
  }
  return decoder_.take();
}

// The next byte typed, waiting up to `timeout_ms` (-1: until it comes); -1 when none came.
int TerminalInput::next_byte_within(int timeout_ms) {
  if (typed_ahead_.empty()) {
    if (timeout_ms < 0) {
      while (typed_ahead_.empty() && !ended_) fill(-1);
    } else {
      fill(timeout_ms);
    }
  }
  if (typed_ahead_.empty()) return -1;
  const unsigned char byte = static_cast<unsigned char>(typed_ahead_.front());
  typed_ahead_.erase(0, 1);
  return byte;
}

}  // namespace robust
