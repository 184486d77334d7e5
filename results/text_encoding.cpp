/*
 * Brings the texts of the input files to UTF-8 in two steps. A scan by sequence length accepts a
 * text that is UTF-8 from end to end; the first sequence that fails sends the whole text to the
 * Windows-1252 reading, unless a width cut explains the failure. The field function strips the
 * padding before that scan, and the factor and response functions build their structs from it.
 */
#include "results/text_encoding.h"

#include <array>
#include <cstdint>

namespace robust {
namespace {

// Windows-1252 from 80 to 9F; A0 to FF are the Latin-1 code points themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string windows_1252_as_utf8(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    // Where char is signed, E9 would be negative and miss both the comparison and the right code
    // point; the cast makes it 233.
    const auto byte = static_cast<unsigned char>(ch);
    // Only the 32 bytes from 80 to 9F need the table: 96 is index 22, which holds 2013, the en
    // dash.
    append_utf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
  }
  return out;
}

}  // namespace

std::string input_text_as_utf8(std::string_view bytes, std::size_t cut_width) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const int length = utf8_sequence_length(bytes, pos);
    // This test must come before the next one, which takes negative lengths too. "MOULD TEM" plus
    // a lone C3 fills a width of 10, so the scan stops at 9 and returns nine bytes.
    if (length < 0 && cut_width != 0 && bytes.size() == cut_width)
      return std::string(bytes.substr(0, pos));  // a character cut short by the field's width
    // Zero is included because it would leave `pos` where it is and the loop without an end.
    if (length <= 0) return windows_1252_as_utf8(bytes);
    pos += static_cast<std::size_t>(length);
  }
  return std::string(bytes);
}

std::string input_field_as_utf8(std::string_view field, std::size_t cut_width) {
  // Without a nonblank character there is no range to cut out; with one, the search from the end
  // must also succeed.
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return input_text_as_utf8(field.substr(first, field.find_last_not_of(' ') - first + 1),
                            cut_width);
}

FactorTexts factor_texts(const FactorSet& factors, int f) {
  const FactorRecord& record = factors.factor[f];
  FactorTexts t;
  t.letter = input_field_as_utf8(record.FLETTER);
  t.label = t.letter.empty() ? "#" + std::to_string(f) : t.letter;
  t.name = input_field_as_utf8(record.name(), kFactorNameWidth);
  // Levels count from 1, so element 0 stays empty; the four elements allow an NLEV of at most 3.
  for (int l = 1; l <= record.NLEV; ++l)
    t.level[l] = input_field_as_utf8(record.LTEXT[l], kLevelTextWidth);
  return t;
}

ResponseTexts response_texts(const Response& response) {
  return {input_field_as_utf8(response.YNAME, kResponseNameWidth),
          input_field_as_utf8(response.unit(), kUnitWidth)};
}

}  // namespace robust
