// The graphics screen of the chart: a 640 x 200 two-colour framebuffer with an 80 x 25 text
// layer of 8 x 8 character cells.
//
// Text is printed at the text cursor by the console's printing rules (80 columns, room check,
// column rule); printing a character, a blank included, fills its whole cell, so the pixels
// drawn there before are gone and the cell shows the character. A text of a UTF-8 file takes
// a cell a character (a code point), any other text a cell a byte. Lines and points that fall
// outside the surface are not drawn.
//
// The surface does no I/O; terminal_view.h shows it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "format/utf8.h"

#include "format/printer.h"

namespace robust {

class Surface {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kCell = 8;  // pixels per cell side

  Surface();

  // Sets the 640 x 200 two-colour mode, which starts from a clear screen.
  void set_mode() { clear(); }
  // Every pixel to the background, every cell empty, the text cursor to row 1, column 1.
  void clear();

  // A solid line between two points, both ends included. Colour 0 is the background, every
  // other colour number the foreground.
  void line(int x1, int y1, int x2, int y2, int colour);
  // One point in the foreground colour.
  void set_point(int x, int y);

  // Printing at the text cursor, with the console's printing rules.
  Surface& text(std::string_view s, Encoding encoding = Encoding::kBytes);
  Surface& number(float x);
  Surface& tab(int column);
  Surface& end_line();

  bool pixel(int x, int y) const;
  // The character printed in the cell at text row `row`, column `column` (1-based), its one
  // to four bytes, or an empty text when no character was printed there since the last clear.
  std::string_view cell_text(int row, int column) const { return cells_[row][column].view(); }
  // Whether any pixel of that cell is set.
  bool cell_has_pixels(int row, int column) const;
  // Whether the character in that cell is the first one printed after the text cursor was
  // moved (by a clear, a line end or the column rule): where a piece of the text begins.
  bool cell_starts_text(int row, int column) const { return starts_[row][column]; }
  // The pixels of that cell, row by row: bit x of element y is pixel (8(c-1)+x, 8(r-1)+y).
  std::array<std::uint8_t, kCell> cell_pixels(int row, int column) const;

  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }

 private:
  // One character of the text layer.
  struct Cell {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
  };

  void plot(int x, int y, bool on);
  void place(std::string_view printed, Encoding encoding = Encoding::kBytes);
  void put_char(std::string_view character);
  void new_line();
  void scroll_up();

  std::bitset<kWidth * kHeight> pixels_;
  std::array<std::array<Cell, kColumns + 1>, kRows + 1> cells_{};  // 1-based
  std::array<std::array<bool, kColumns + 1>, kRows + 1> starts_{};
  bool moved_ = true;  // the text cursor was moved since the last character
  int row_ = 1;
  int column_ = 1;
  Printer printer_{Printer::Kind::kConsole};
};

}  // namespace robust
