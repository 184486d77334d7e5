// The redirected console input of terminal/plain_input.h on Windows: a pipe, a file or a
// console whose output is redirected, read with ReadFile, every byte as it stands (a CR before
// the LF is dropped by read_line, a Ctrl-Z is data). A stop cancels a blocking read
// (terminal_signals.cpp), and the read then ends with Interrupted.
#include "terminal/plain_input.h"

#include <io.h>
#include <windows.h>

#include "platform/files.h"
#include "terminal/windows/stop_event.h"
#include "terminal/signals.h"

namespace robust {
namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// A read of a console ends at Ctrl-C with nothing read, before the control event has been
// recorded by the handler's thread: give it that moment before taking the end for real.
void settle_stop(int fd) {
  DWORD mode = 0;
  if (stop_event() != nullptr && ::GetConsoleMode(handle_of(fd), &mode))
    ::WaitForSingleObject(static_cast<HANDLE>(stop_event()), 200);
}

}  // namespace

int PlainInput::read_stream_byte() {
  throw_if_signalled();
  char c = 0;
  const long n = read_some(fd_, &c, 1);
  if (n <= 0) settle_stop(fd_);
  throw_if_signalled();
  if (n <= 0) {
    ended_ = true;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

}  // namespace robust
