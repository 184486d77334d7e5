// The raw mode of terminal/raw_mode.h on a POSIX terminal, through termios.
#include "terminal/raw_mode.h"

#include <cerrno>

#include "terminal/signals.h"

namespace robust {
namespace {

// The lflag bits the raw mode clears; with VMIN and VTIME they are all it changes.
constexpr tcflag_t kRawOff = ICANON | ECHO | ISIG | IEXTEN;

// A program in the background that sets the mode is stopped (SIGTTOU) until it is in the
// foreground again; the call then returns EINTR, since the console catches SIGCONT, and is
// made again.
int set_mode(int fd, const termios& mode) {
  int result;
  do {
    result = ::tcsetattr(fd, TCSANOW, &mode);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

RawMode::RawMode(int fd) : fd_(fd) {
  if (::tcgetattr(fd_, &found_) != 0) return;
  have_found_ = true;
  resume();
}

// Over the terminal's mode as it is now, so that a change made while the program was
// stopped stays; also when the guard is on, since a stop it did not see may have left the
// terminal in another mode.
bool RawMode::resume() {
  if (!have_found_) return false;
  termios raw {};
  if (::tcgetattr(fd_, &raw) != 0) raw = found_;
  raw.c_lflag &= ~kRawOff;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  set_crash_mode(fd_, found_);
  // TCSANOW keeps what was typed before the program started.
  if (set_mode(fd_, raw) != 0) {
    if (!on_) forget_crash_mode();  // the terminal stays as it was
    return on_;
  }
  on_ = true;
  return true;
}

void RawMode::restore() {
  if (!on_) return;
  termios now {};
  if (::tcgetattr(fd_, &now) == 0) {
    now.c_lflag = (now.c_lflag & ~kRawOff) | (found_.c_lflag & kRawOff);
    now.c_cc[VMIN] = found_.c_cc[VMIN];
    now.c_cc[VTIME] = found_.c_cc[VTIME];
  } else {
    now = found_;
  }
  set_mode(fd_, now);
  on_ = false;
  forget_crash_mode();
}

}  // namespace robust
