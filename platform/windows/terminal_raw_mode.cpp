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
constexpr DWORD kOutputOn = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;

HANDLE input_handle(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }
HANDLE output_handle() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

}  // namespace

RawMode::RawMode(int fd) : fd_(fd) {
  const HANDLE in = input_handle(fd_);
  DWORD input = 0;
  if (!::GetConsoleMode(in, &input)) return;
  found_.input = input;
  DWORD output = 0;
  found_.output_known = ::GetConsoleMode(output_handle(), &output) != 0;
  found_.output = output;
  set_crash_mode(fd_, found_);
  if (!::SetConsoleMode(in, input & ~kInputOff)) {
    forget_crash_mode();
    return;
  }
  if (found_.output_known) ::SetConsoleMode(output_handle(), output | kOutputOn);
  on_ = true;
}

// Only the bits the raw mode changed go back, over whatever the console holds by then.
void RawMode::restore() {
  if (!on_) return;
  const HANDLE in = input_handle(fd_);
  DWORD now = 0;
  if (::GetConsoleMode(in, &now))
    ::SetConsoleMode(in, (now & ~kInputOff) | (found_.input & kInputOff));
  if (found_.output_known && ::GetConsoleMode(output_handle(), &now))
    ::SetConsoleMode(output_handle(), (now & ~kOutputOn) | (found_.output & kOutputOn));
  on_ = false;
  forget_crash_mode();
}

}  // namespace robust
