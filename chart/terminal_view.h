// Showing the chart's surface on a text terminal, as character cells.
//
// A cell where a character was printed shows that character; a cell with no pixel set shows a
// blank; any other cell shows the Braille pattern (U+2800 block) whose 2 x 4 dots each stand
// for a 4 x 2 block of the cell's pixels, a dot raised when any pixel of its block is set.
// Where the console cannot show Braille such a cell shows "." instead: outside a UTF-8 locale,
// and on Windows, which has no locale variables of its own, in a console not known to show
// Braille; --chart-braille and --chart-dots choose either whatever the environment says.
//
// On an interactive console the chart has the terminal's alternate screen to itself
// (terminal/alternate_screen.h) and fills the window: the drawing is scaled from the
// 640 x 200 pixels to the window's 2 x 4 dots per cell, so that a larger window gives a larger
// and finer chart, and each piece of the text is written at the scaled place of its first
// character. A cell beside a character of the text shows no dots, so lines never touch the
// labels. The screen is drawn again for the new size when the window is resized; a window
// smaller than 80 x 25 shows one line with the size the chart needs instead. At 80 x 25 the
// drawing's cells are the surface's own. On a redirected console the 25 rows go to standard
// output as text lines, unscaled.
#pragma once

#include <string>
#include <vector>

#include "terminal/console.h"
#include "terminal/locale.h"

namespace robust {

class AlternateScreen;
class Console;
class Surface;

enum class CellStyle { kBraille, kDot };

// What the environment says of the console: the locale variables (null or empty: unset) and
// whether the console is one known to show Braille (platform/console_device.h).
struct ConsoleSigns {
  const char* lc_all = nullptr;
  const char* lc_ctype = nullptr;
  const char* lang = nullptr;
  bool shows_braille = false;
};
// Braille where a locale variable is set and the locale is UTF-8 (terminal/locale.h; on Windows
// too, where a POSIX-style shell sets them), or where none is set and the console shows Braille.
CellStyle cell_style_of(const ConsoleSigns& signs);
CellStyle cell_style_of_environment();

// The 8-bit dot pattern of a cell's pixels (dots 1, 2, 3, 7 down the left column, 4, 5, 6, 8
// down the right) and its UTF-8 text.
unsigned braille_dots(const Surface& surface, int row, int column);
std::string braille_text(unsigned dots);

// The 25 rows as text, each without its trailing blanks.
std::vector<std::string> render_rows(const Surface& surface, CellStyle style);

// --- The chart in a window --------------------------------------------------------------------

// The smallest window the chart is drawn in, and the largest chart: a larger window has it
// in its top left corner.
inline constexpr WindowSize kChartWindow{80, 25};
inline constexpr WindowSize kLargestChart{1000, 400};

// The pixels, along one axis of `pixels`, that dot number `dot` of `dots` stands for:
// [begin, end). A dot finer than a pixel stands for the pixel it lies in.
struct PixelSpan {
  int begin = 0;
  int end = 0;
};
PixelSpan dot_pixels(int dot, int pixels, int dots);

// The dot pattern (as braille_dots) of cell (row, column), 1-based, of `window`.
unsigned scaled_dots(const Surface& surface, WindowSize window, int row, int column);

// The cell of `window` where the text cell (row, column) of the surface begins.
struct CellPlace {
  int row = 1;
  int column = 1;
  bool operator==(const CellPlace&) const = default;
};
CellPlace scaled_place(WindowSize window, int row, int column);

// A piece of the text: the characters printed after one move of the text cursor, without
// their leading and trailing blanks, at the scaled place of the first one.
struct PlacedText {
  CellPlace at;
  std::string text;
  bool operator==(const PlacedText&) const = default;
};
std::vector<PlacedText> placed_text(const Surface& surface, WindowSize window);

// The rows of `window` (at least 80 x 25), each without its trailing blanks.
std::vector<std::string> render_window(const Surface& surface, CellStyle style,
                                       WindowSize window);

// The line shown instead of the chart in a window smaller than 80 x 25, cut to the width.
std::string small_window_line(WindowSize window);

// The bytes that draw the chart's screen in `window`: the screen cleared, then the rows and
// the cursor at the scaled text cursor, or the small window's line and the cursor under it.
std::string paint_window(const Surface& surface, CellStyle style, WindowSize window);

// Writes the surface to the console in `style`: over `screen`, the console's alternate screen,
// when it is entered, for the window's size, drawn again when the window is resized; otherwise
// as 25 plain lines.
void show_surface(const Surface& surface, CellStyle style, const AlternateScreen& screen,
                  Console& console);

}  // namespace robust
