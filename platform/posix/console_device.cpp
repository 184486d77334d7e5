/*
 * Asks the terminal driver about a descriptor: isatty tells whether it is a terminal, TIOCGWINSZ
 * how large. A failed or zero answer gives 80 columns, or a ConsoleSize left at its defaults.
 */
#include "platform/console_device.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace robust {

bool is_console(int fd) { return ::isatty(fd) == 1; }

int console_columns(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

ConsoleSize console_size(int fd) {
  winsize ws{};
  ConsoleSize size;
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
  }
  return size;
}

bool console_renders_escapes(int) { return true; }

bool console_shows_braille() { return false; }

}  // namespace robust
