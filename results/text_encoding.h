// Texts of the input files as UTF-8 for the results file and the HTML page.
//
// The input files are bytes: a title, a factor name or a level text may be UTF-8, or come from
// an older editor in Windows-1252 (the code page of the file formats' home platform). A text
// that is valid UTF-8 is kept; any other is read byte by byte as Windows-1252, the five bytes
// that code page leaves undefined (81, 8D, 8F, 90, 9D) as the C1 controls of the same number.
// A field the reports cut to a width may end inside a character: a text of that full width that
// is valid UTF-8 up to a character cut short at its very end loses that incomplete end instead.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/run_state.h"
#include "format/utf8.h"  // utf8_sequence_length

namespace robust {

// `cut_width`: the width the field was cut to, 0 when it was not cut.
std::string input_text_as_utf8(std::string_view bytes, std::size_t cut_width = 0);

// A fixed-width field of the reports (a name, a unit, a level text) without its leading and
// trailing blanks, as UTF-8; `cut_width` as above.
std::string input_field_as_utf8(std::string_view field, std::size_t cut_width = 0);

// The texts of factor f as UTF-8, without the blanks of their widths.
struct FactorTexts {
  std::string letter;                // FLETTER; empty for a blank one
  std::string label;                 // the letter as the pages show it: "#f" for a blank one
  std::string name;                  // the description
  std::array<std::string, 4> level;  // the level texts 1..NLEV (empty above)
};
FactorTexts factor_texts(const FactorSet& factors, int f);

// The response's name and unit as UTF-8, without the blanks of their widths.
struct ResponseTexts {
  std::string name;
  std::string unit;
};
ResponseTexts response_texts(const Response& response);

}  // namespace robust
