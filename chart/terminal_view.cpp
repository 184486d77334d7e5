/*
 * Turns a finished Surface into terminal text in one of two ways. When the alternate screen is
 * entered, show_surface hands the console a painter that scales the drawing to the window it is
 * given: pixels are gathered into Braille dots, two across and four down per cell, and the printed
 * text is laid over them at full character size. Otherwise the surface goes out as plain lines,
 * one character for each 8 x 8 cell. The cell style, Braille or ".", comes from the locale
 * variables or, when none is set, from the console.
 */
#include "chart/terminal_view.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "chart/surface.h"
#include "format/utf8.h"
#include "platform/console_device.h"
#include "terminal/alternate_screen.h"
#include "terminal/console.h"
#include "terminal/locale.h"

namespace robust {
namespace {

// The Braille dot bit of each dot of a cell: [dot row 0..3][dot column 0..1].
constexpr unsigned kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Rows and columns count from 1, as both the escape sequence and CellPlace do.
std::string cursor_to(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// An empty variable counts as unset, so LC_ALL="" does not stop the console's own answer from
// being used.
bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

// One set variable is enough to make the locale decide. The console's shows_braille then has no
// say, even if it is true and the locale fails the UTF-8 test.
CellStyle cell_style_of(const ConsoleSigns& signs) {
  const bool locale_set = set(signs.lc_all) || set(signs.lc_ctype) || set(signs.lang);
  const bool braille = locale_set ? names_utf8_locale(signs.lc_all, signs.lc_ctype, signs.lang)
                                  : signs.shows_braille;
  return braille ? CellStyle::kBraille : CellStyle::kDot;
}

CellStyle cell_style_of_environment() {
  return cell_style_of({std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
                        console_shows_braille()});
}

unsigned braille_dots(const Surface& surface, int row, int column) {
  const auto bits = surface.cell_pixels(row, column);
  unsigned dots = 0;
  // A dot stands for 4 x 2 pixels. Pixel (5, 3) of the cell is bit 0x20 of bits[3], which falls in
  // the right half and gives kDotBit[1][1], 0x10.
  for (int y = 0; y < Surface::kCell; ++y) {
    if (bits[y] & 0x0F) dots |= kDotBit[y / 2][0];
    if (bits[y] & 0xF0) dots |= kDotBit[y / 2][1];
  }
  return dots;
}

std::string braille_text(unsigned dots) {
  std::string s;
  // The Braille patterns start at U+2800 and the low eight bits select the dots. Zero would give
  // the empty pattern, which is not a space, so the renderers write ' ' for a cell without dots.
  append_utf8(s, 0x2800 + (dots & 0xFF));
  return s;
}

std::vector<std::string> render_rows(const Surface& surface, CellStyle style) {
  std::vector<std::string> rows;
  for (int r = 1; r <= Surface::kRows; ++r) {
    std::string row;
    std::size_t kept = 0;  // length up to the last cell that is not a blank
    for (int c = 1; c <= Surface::kColumns; ++c) {
      const std::string_view printed = surface.cell_text(r, c);
      // A printed character wins over pixels drawn across its cell later; a printed blank hides
      // them too.
      if (!printed.empty()) {
        row += printed;
        if (printed != " ") kept = row.size();
      } else if (!surface.cell_has_pixels(r, c)) {
        row += ' ';
      } else {
        row += style == CellStyle::kBraille ? braille_text(braille_dots(surface, r, c)) : ".";
        kept = row.size();
      }
    }
    // Trailing blanks are cut. The length is in bytes, since one Braille character takes three.
    row.resize(kept);
    rows.push_back(row);
  }
  return rows;
}

PixelSpan dot_pixels(int dot, int pixels, int dots) {
  // Dot d covers [d * pixels / dots, (d + 1) * pixels / dots); it stands for the pixels that
  // begin in it, or, finer than a pixel, for the one it lies in.
  auto begin_of = [&](int d) { return (d * pixels + dots - 1) / dots; };
  // Each span ends where the next begins, so no pixel is lost or counted twice when dots are
  // coarser than pixels. With 640 pixels on 200 dots, dot 0 takes 0 to 3 and dot 1 takes 4 to 6.
  PixelSpan span{begin_of(dot), begin_of(dot + 1)};
  // With 200 pixels on 240 dots no pixel begins in dot 5 (both bounds are 5), so it repeats pixel
  // 4, as 5 * 200 / 240 = 4. Without this, enlarged lines would have gaps.
  if (span.end <= span.begin) span = {dot * pixels / dots, dot * pixels / dots + 1};
  return span;
}

namespace {

// The pixel spans of every dot of the window along both axes.
struct DotGrid {
  std::vector<PixelSpan> x;
  std::vector<PixelSpan> y;
};

DotGrid dot_grid(WindowSize window) {
  DotGrid grid;
  const int dots_x = 2 * window.columns;
  const int dots_y = 4 * window.rows;
  for (int i = 0; i < dots_x; ++i) grid.x.push_back(dot_pixels(i, Surface::kWidth, dots_x));
  for (int j = 0; j < dots_y; ++j) grid.y.push_back(dot_pixels(j, Surface::kHeight, dots_y));
  return grid;
}

// One set pixel lights the dot, so a line one pixel wide survives any reduction.
bool any_pixel(const Surface& surface, PixelSpan xs, PixelSpan ys) {
  for (int y = ys.begin; y < ys.end; ++y) {
    for (int x = xs.begin; x < xs.end; ++x) {
      if (surface.pixel(x, y)) return true;
    }
  }
  return false;
}

// Row and column are 1-based and must lie inside the window the grid was built for; the lookups
// are not checked.
unsigned dots_of_cell(const Surface& surface, const DotGrid& grid, int row, int column) {
  unsigned dots = 0;
  for (int j = 0; j < 4; ++j) {
    const PixelSpan ys = grid.y[static_cast<std::size_t>(4 * (row - 1) + j)];
    for (int i = 0; i < 2; ++i) {
      const PixelSpan xs = grid.x[static_cast<std::size_t>(2 * (column - 1) + i)];
      if (any_pixel(surface, xs, ys)) dots |= kDotBit[j][i];
    }
  }
  return dots;
}

}  // namespace

// Builds the whole grid for a single cell; render_window builds it once for all its cells.
unsigned scaled_dots(const Surface& surface, WindowSize window, int row, int column) {
  return dots_of_cell(surface, dot_grid(window), row, column);
}

// Column 69 in a window of 160 columns becomes 68 * 160 / 80 + 1 = 137.
CellPlace scaled_place(WindowSize window, int row, int column) {
  return {(row - 1) * window.rows / Surface::kRows + 1,
          (column - 1) * window.columns / Surface::kColumns + 1};
}

namespace {

// A piece of the text as its characters, one a cell, each viewing the surface's cell.
struct PlacedCharacters {
  CellPlace at;
  std::vector<std::string_view> characters;
};

// Only the start of a piece is scaled; its characters stay in adjacent cells, so labels remain
// readable in a wide window. The views point into the surface, which must outlive the result.
std::vector<PlacedCharacters> placed_characters(const Surface& surface, WindowSize window) {
  std::vector<PlacedCharacters> pieces;
  using Run = std::vector<std::string_view>;
  auto add = [&](int row, int first, const Run& run) {
    const auto blank = [](std::string_view c) { return c == " "; };
    const auto begin = std::find_if_not(run.begin(), run.end(), blank);
    if (begin == run.end()) return;
    const auto end = std::find_if_not(run.rbegin(), run.rend(), blank).base();
    // Leading blanks are dropped before scaling, so the place is that of the first visible
    // character. "   15  dB" printed from column 1 is placed from column 4, with its inner blanks
    // kept.
    pieces.push_back({scaled_place(window, row, first + static_cast<int>(begin - run.begin())),
                      Run(begin, end)});
  };
  for (int r = 1; r <= Surface::kRows; ++r) {
    Run run;
    int first = 0;
    for (int c = 1; c <= Surface::kColumns; ++c) {
      const std::string_view printed = surface.cell_text(r, c);
      // An unprinted cell or a cursor move ends the piece. The blanks of a column rule thus form a
      // run of their own, which add drops, and the marker after them is placed by itself.
      if (printed.empty() || surface.cell_starts_text(r, c)) {
        add(r, first, run);
        run.clear();
        first = c;
      }
      if (!printed.empty()) run.push_back(printed);
      else first = c + 1;
    }
    add(r, first, run);
  }
  return pieces;
}

// Whether a cell of the text shows a character that is not a blank.
bool shows_character(std::string_view printed) {
  // The cast keeps the lead byte of a UTF-8 character above ' ' where char is signed.
  return !printed.empty() && static_cast<unsigned char>(printed.front()) > ' ';
}

}  // namespace

std::vector<PlacedText> placed_text(const Surface& surface, WindowSize window) {
  std::vector<PlacedText> pieces;
  for (const PlacedCharacters& piece : placed_characters(surface, window)) {
    std::string text;
    for (std::string_view c : piece.characters) text += c;
    pieces.push_back({piece.at, std::move(text)});
  }
  return pieces;
}

std::vector<std::string> render_window(const Surface& surface, CellStyle style,
                                       WindowSize window) {
  const int columns = window.columns;
  const auto cell = [columns](int row, int column) {
    return static_cast<std::size_t>((row - 1) * columns + (column - 1));
  };
  // The text over the drawing, a character a cell; empty where no text stands.
  std::vector<std::string_view> text(static_cast<std::size_t>(window.rows * columns));
  for (const PlacedCharacters& piece : placed_characters(surface, window)) {
    for (std::size_t k = 0; k < piece.characters.size(); ++k) {
      const int column = piece.at.column + static_cast<int>(k);
      // Text keeps its size while its place scales, so a piece may run past the window's edge and
      // is clipped there. Where pieces overlap, the later one wins.
      if (piece.at.row <= window.rows && column <= columns) text[cell(piece.at.row, column)] =
          piece.characters[k];
    }
  }
  const DotGrid grid = dot_grid(window);
  std::vector<std::string> rows;
  for (int r = 1; r <= window.rows; ++r) {
    std::string row;
    std::size_t kept = 0;
    for (int c = 1; c <= columns; ++c) {
      const std::string_view printed = text[cell(r, c)];
      // Cells directly left and right of a visible character stay free of the drawing, so that
      // dots do not run into the text.
      const bool beside_text = (c > 1 && shows_character(text[cell(r, c - 1)])) ||
                               (c < columns && shows_character(text[cell(r, c + 1)]));
      if (!printed.empty()) {
        row += printed;
        if (printed != " ") kept = row.size();
        continue;
      }
      const unsigned dots = beside_text ? 0 : dots_of_cell(surface, grid, r, c);
      if (dots == 0) {
        row += ' ';
      } else {
        row += style == CellStyle::kBraille ? braille_text(dots) : ".";
        kept = row.size();
      }
    }
    row.resize(kept);
    rows.push_back(row);
  }
  return rows;
}

std::string small_window_line(WindowSize window) {
  std::string line = " THE CHART NEEDS " + std::to_string(kChartWindow.columns) + " x " +
                     std::to_string(kChartWindow.rows) + ", THE WINDOW IS " +
                     std::to_string(window.columns) + " x " + std::to_string(window.rows);
  // The last column is left free: a character there would wrap the line on some terminals.
  const std::size_t room = static_cast<std::size_t>(std::max(window.columns - 1, 1));
  if (line.size() > room) line.resize(room);
  return line;
}

std::string paint_window(const Surface& surface, CellStyle style, WindowSize window) {
  std::string out = "\x1b[H\x1b[2J";
  // Below the smallest chart size only the message is shown, so render_window is not called for
  // such a window from here.
  if (window.columns < kChartWindow.columns || window.rows < kChartWindow.rows)
    return out + small_window_line(window) + "\n";
  // Past the largest chart, the rest of the window stays blank.
  const WindowSize drawn{std::min(window.columns, kLargestChart.columns),
                         std::min(window.rows, kLargestChart.rows)};
  const std::vector<std::string> rows = render_window(surface, style, drawn);
  for (int r = 1; r <= drawn.rows; ++r) {
    // Each row is placed by a cursor move instead of a line end, which on the last row would
    // scroll the screen. Empty rows need nothing, as the window has just been erased.
    if (!rows[static_cast<std::size_t>(r - 1)].empty())
      out += cursor_to(r, 1) + rows[static_cast<std::size_t>(r - 1)];
  }
  const CellPlace cursor = scaled_place(drawn, surface.cursor_row(), surface.cursor_column());
  return out + cursor_to(cursor.row, cursor.column);
}

void show_surface(const Surface& surface, CellStyle style, const AlternateScreen& screen,
                  Console& console) {
  if (screen.entered()) {
    // The painter shares ownership of a copy, so it does not depend on the caller's surface, and
    // copying the painter does not copy the pixels.
    auto shown = std::make_shared<const Surface>(surface);
    console.show_screen(
        [shown, style](WindowSize window) { return paint_window(*shown, style, window); });
    return;
  }
  std::string out;
  for (const std::string& row : render_rows(surface, style)) out += row + "\n";
  console.write_raw(out);
}

}  // namespace robust
