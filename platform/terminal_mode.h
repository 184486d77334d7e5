// The saved mode of a terminal: what the raw mode puts back, and what a crash restores.
#pragma once

#ifdef _WIN32
namespace robust {
// The console modes of the input and of the output handle.
struct TerminalMode {
  unsigned long input = 0;
  unsigned long output = 0;
  bool output_known = false;  // the output is a console and its mode was read
};
}  // namespace robust
#else
#include <termios.h>
namespace robust {
using TerminalMode = termios;
}  // namespace robust
#endif
