// The raw mode of terminal/raw_mode.h on a Windows console: the keys come as key events, one
// at a time, without echo or line editing; and the output handle gets virtual-terminal
// processing, so that the screen controls work. Where the console cannot do it (before
// Windows 10), the output mode stays as it was. Ctrl-C stays the console's: it comes as a
// control event (terminal_signals.cpp), the way a Windows console delivers it.
#include "terminal/raw_mode.h"

#include <io.h>
#include <windows.h>

#include "terminal/signals.h"

namespace robust {
namespace {

constexpr DWORD kInputOff = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                            ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_MOUSE_INPUT;
// The window's size changes come as input records too (the chart is drawn again for them).
constexpr DWORD kInputOn = ENABLE_WINDOW_INPUT;
constexpr DWORD kOutputOn = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;

HANDLE input_handle(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }
HANDLE output_handle() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

}  // namespace

RawMode::RawMode(int fd) : fd_(fd) {
  DWORD input = 0;
  if (!::GetConsoleMode(input_handle(fd_), &input)) return;
  found_.input = input;
  DWORD output = 0;
  found_.output_known = ::GetConsoleMode(output_handle(), &output) != 0;
  found_.output = output;
  have_found_ = true;
  resume();
}

// Over the console's modes as they are now, so that a change someone else made stays.
bool RawMode::resume() {
  if (!have_found_) return false;
  const HANDLE in = input_handle(fd_);
  DWORD now = found_.input;
  if (!::GetConsoleMode(in, &now)) now = found_.input;
  set_crash_mode(fd_, found_);
  if (!::SetConsoleMode(in, (now & ~kInputOff) | kInputOn)) {
    if (!on_) forget_crash_mode();  // the console stays as it was
    return on_;
  }
  DWORD output = 0;
  if (found_.output_known && ::GetConsoleMode(output_handle(), &output))
    ::SetConsoleMode(output_handle(), output | kOutputOn);
  on_ = true;
  return true;
}

// Only the bits the raw mode changed go back, over whatever the console holds by then.
void RawMode::restore() {
  if (!on_) return;
  const HANDLE in = input_handle(fd_);
  DWORD now = 0;
  if (::GetConsoleMode(in, &now))
    ::SetConsoleMode(in, (now & ~(kInputOff | kInputOn)) |
                             (found_.input & (kInputOff | kInputOn)));
  if (found_.output_known && ::GetConsoleMode(output_handle(), &now))
    ::SetConsoleMode(output_handle(), (now & ~kOutputOn) | (found_.output & kOutputOn));
  on_ = false;
  forget_crash_mode();
}

}  // namespace robust
