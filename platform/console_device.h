// What the console's descriptors are: a terminal (a console window on Windows) or something
// redirected, how wide it is, and whether it carries the terminal's control sequences.
#pragma once

namespace robust {

// Whether `fd` is a terminal. On Windows only a console counts: the null device, which the
// C runtime takes for a terminal too, does not.
bool is_console(int fd);
// The width of the terminal on `fd` in columns, 80 when it does not say.
int console_columns(int fd);
// The size of the terminal's window on `fd` in character cells; 80 x 25 when it does not say.
struct ConsoleSize {
  int columns = 80;
  int rows = 25;
};
ConsoleSize console_size(int fd);
// Whether the terminal on `fd` acts on the control sequences that clear the screen, move the
// cursor and switch to the alternate screen. Always on a POSIX terminal; on Windows where the
// console's virtual-terminal processing is on (Windows 10 and later; the console mode of the
// terminal input turns it on).
bool console_renders_escapes(int fd);

// Whether the console the program runs in is one known to show the Braille patterns (U+2800
// block) of the chart in its usual font, for when no locale variable says how to draw it.
// Never on POSIX, where an unset locale is the "C" locale. On Windows the Windows Terminal
// (WT_SESSION set) and the terminal of Visual Studio Code (TERM_PROGRAM=vscode), which fall
// back to a font that has the patterns; not the older console window, whose fonts lack them.
bool console_shows_braille();

}  // namespace robust
