#include "chart/terminal_view.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "chart/surface.h"
#include "terminal/alternate_screen.h"
#include "terminal/console.h"

namespace robust {
namespace {

bool set(const char* v) { return v != nullptr && *v != '\0'; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string cursor_to(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

bool names_utf8_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* name = set(lc_all) ? lc_all : set(lc_ctype) ? lc_ctype : set(lang) ? lang : "";
  // "ll_CC.CODESET@modifier": only the code set counts.
  std::string_view n(name);
  const std::size_t dot = n.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = n.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  const std::string c = lower(codeset);
  return c == "utf-8" || c == "utf8";
}

CellStyle cell_style_of_environment() {
  return names_utf8_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))
             ? CellStyle::kBraille
             : CellStyle::kDot;
}

unsigned braille_dots(const Surface& surface, int row, int column) {
  // Dot bit of each 4 x 2 block: [block row 0..3][block column 0..1].
  static constexpr unsigned kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20},
                                             {0x40, 0x80}};
  const auto bits = surface.cell_pixels(row, column);
  unsigned dots = 0;
  for (int y = 0; y < Surface::kCell; ++y) {
    if (bits[y] & 0x0F) dots |= kDotBit[y / 2][0];
    if (bits[y] & 0xF0) dots |= kDotBit[y / 2][1];
  }
  return dots;
}

std::string braille_text(unsigned dots) {
  const unsigned code = 0x2800 + (dots & 0xFF);
  std::string s;
  s += static_cast<char>(0xE0 | (code >> 12));
  s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  s += static_cast<char>(0x80 | (code & 0x3F));
  return s;
}

std::vector<std::string> render_rows(const Surface& surface, CellStyle style) {
  std::vector<std::string> rows;
  for (int r = 1; r <= Surface::kRows; ++r) {
    std::string row;
    std::size_t kept = 0;  // length up to the last cell that is not a blank
    for (int c = 1; c <= Surface::kColumns; ++c) {
      const char printed = surface.cell_text(r, c);
      if (printed != '\0') {
        row += printed;
        if (printed != ' ') kept = row.size();
      } else if (!surface.cell_has_pixels(r, c)) {
        row += ' ';
      } else {
        row += style == CellStyle::kBraille ? braille_text(braille_dots(surface, r, c)) : ".";
        kept = row.size();
      }
    }
    row.resize(kept);
    rows.push_back(row);
  }
  return rows;
}

void show_surface(const Surface& surface, const AlternateScreen& screen, Console& console) {
  const std::vector<std::string> rows = render_rows(surface, cell_style_of_environment());
  std::string out;
  if (screen.entered()) {
    out += "\x1b[H\x1b[2J";
    for (int r = 1; r <= Surface::kRows; ++r) out += cursor_to(r, 1) + rows[r - 1];
    out += cursor_to(surface.cursor_row(), surface.cursor_column());
  } else {
    for (const std::string& row : rows) out += row + "\n";
  }
  console.write_raw(out);
}

}  // namespace robust
