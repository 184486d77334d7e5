// Showing the chart's surface on a text terminal, as 80 x 25 character cells.
//
// A cell where a character was printed shows that character; a cell with no pixel set shows a
// blank; any other cell shows the Braille pattern (U+2800 block) whose 2 x 4 dots each stand
// for a 4 x 2 block of the cell's pixels, a dot raised when any pixel of its block is set.
// Outside a UTF-8 locale such a cell shows "." instead.
//
// On an interactive console the chart has the terminal's alternate screen to itself
// (terminal/alternate_screen.h); otherwise the 25 rows go to standard output as text lines.
#pragma once

#include <string>
#include <vector>

namespace robust {

class AlternateScreen;
class Console;
class Surface;

enum class CellStyle { kBraille, kDot };

// UTF-8 when the effective character-type locale, from LC_ALL, LC_CTYPE or LANG (the first of
// them set and not empty), names the UTF-8 code set. Null or empty arguments are unset.
bool names_utf8_locale(const char* lc_all, const char* lc_ctype, const char* lang);
CellStyle cell_style_of_environment();

// The 8-bit dot pattern of a cell's pixels (dots 1, 2, 3, 7 down the left column, 4, 5, 6, 8
// down the right) and its UTF-8 text.
unsigned braille_dots(const Surface& surface, int row, int column);
std::string braille_text(unsigned dots);

// The 25 rows as text, each without its trailing blanks.
std::vector<std::string> render_rows(const Surface& surface, CellStyle style);

// Writes the surface to the console: over `screen`, the console's alternate screen, when it
// is entered, with the cursor left at the surface's text cursor; otherwise as 25 plain lines.
void show_surface(const Surface& surface, const AlternateScreen& screen, Console& console);

}  // namespace robust
