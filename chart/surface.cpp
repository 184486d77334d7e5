#include "chart/surface.h"

#include <cstdlib>

namespace robust {

Surface::Surface() { clear(); }

void Surface::clear() {
  pixels_.reset();
  for (auto& row : cells_) row.fill(Cell{});
  for (auto& row : starts_) row.fill(false);
  moved_ = true;
  row_ = 1;
  column_ = 1;
  printer_ = Printer(Printer::Kind::kConsole);
}

void Surface::plot(int x, int y, bool on) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  pixels_.set(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x), on);
}

// Bresenham's line over the whole segment; the points that fall outside are skipped, so the
// visible part is exactly the part of the full line inside the surface.
void Surface::line(int x1, int y1, int x2, int y2, int colour) {
  const bool on = colour != 0;
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    plot(x, y, on);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Surface::set_point(int x, int y) { plot(x, y, true); }

Surface& Surface::text(std::string_view s, Encoding encoding) {
  printer_.text(s, encoding);
  place(printer_.take(), encoding);
  return *this;
}

Surface& Surface::number(float x) {
  printer_.number(x);
  place(printer_.take());
  return *this;
}

Surface& Surface::tab(int column) {
  printer_.tab(column);
  place(printer_.take());
  moved_ = true;
  return *this;
}

Surface& Surface::end_line() {
  printer_.end_line();
  place(printer_.take());
  return *this;
}

// The printer's output: its line ends, the blanks it added and the characters of the text,
// each of one byte or, in a UTF-8 text, of its UTF-8 sequence.
void Surface::place(std::string_view printed, Encoding encoding) {
  for (std::size_t pos = 0; pos < printed.size();) {
    if (printed[pos] == '\n') {
      new_line();
      ++pos;
      continue;
    }
    const std::size_t length =
        encoding == Encoding::kUtf8 ? character_length(printed, pos) : 1;
    put_char(printed.substr(pos, length));
    pos += length;
  }
}

// A character replaces the whole cell: its pixels are cleared and the cell holds the text.
void Surface::put_char(std::string_view character) {
  if (column_ > kColumns) new_line();  // a text longer than the line continues below
  const int x0 = (column_ - 1) * kCell;
  const int y0 = (row_ - 1) * kCell;
  for (int y = y0; y < y0 + kCell; ++y) {
    for (int x = x0; x < x0 + kCell; ++x) plot(x, y, false);
  }
  Cell& cell = cells_[row_][column_];
  cell.size = static_cast<std::uint8_t>(character.copy(cell.bytes.data(), cell.bytes.size()));
  starts_[row_][column_] = moved_;
  moved_ = false;
  ++column_;
}

void Surface::new_line() {
  column_ = 1;
  moved_ = true;
  if (row_ < kRows) {
    ++row_;
  } else {
    scroll_up();
  }
}

// A line end on the last row moves the whole screen, pixels and text, up by one text row.
void Surface::scroll_up() {
  pixels_ >>= static_cast<std::size_t>(kWidth) * kCell;
  for (int r = 1; r < kRows; ++r) {
    cells_[r] = cells_[r + 1];
    starts_[r] = starts_[r + 1];
  }
  cells_[kRows].fill(Cell{});
  starts_[kRows].fill(false);
}

bool Surface::pixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
  return pixels_.test(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
}

std::array<std::uint8_t, Surface::kCell> Surface::cell_pixels(int row, int column) const {
  std::array<std::uint8_t, kCell> bits{};
  const int x0 = (column - 1) * kCell;
  const int y0 = (row - 1) * kCell;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      if (pixel(x0 + x, y0 + y)) bits[y] = static_cast<std::uint8_t>(bits[y] | (1u << x));
    }
  }
  return bits;
}

bool Surface::cell_has_pixels(int row, int column) const {
  for (std::uint8_t bits : cell_pixels(row, column)) {
    if (bits != 0) return true;
  }
  return false;
}

}  // namespace robust
