/*
 * Decodes marked UTF-16 in one pass: the mark sets the byte order, then each single unit or
 * surrogate pair is appended as UTF-8. The first broken unit drops the whole result, so no partial
 * text is returned.
 */
#include "format/utf16.h"

#include "format/utf8.h"

namespace robust {
namespace {

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool starts_with_utf16_mark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

std::optional<std::string> utf8_from_utf16(std::string_view bytes) {
  if (!starts_with_utf16_mark(bytes) || bytes.size() % 2 != 0) return std::nullopt;
  const bool big_endian = bytes[0] == '\xFE';
  const auto unit_at = [&](std::size_t k) {
    const auto first = static_cast<unsigned char>(bytes[k]);
    const auto second = static_cast<unsigned char>(bytes[k + 1]);
    return static_cast<char32_t>(big_endian ? first << 8 | second : second << 8 | first);
  };
  std::string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t k = 2; k < bytes.size(); k += 2) {
    const char32_t unit = unit_at(k);
    if (is_low_surrogate(unit)) return std::nullopt;
    if (!is_high_surrogate(unit)) {
      append_utf8(text, unit);
      continue;
    }
    // The even size checked above means a unit starting inside the bytes has both its bytes.
    if (k + 2 >= bytes.size()) return std::nullopt;
    const char32_t low = unit_at(k + 2);
    if (!is_low_surrogate(low)) return std::nullopt;
    // D801 DC37 gives 0x10000 + 0x400 + 0x37 = U+10437.
    append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    k += 2;
  }
  return text;
}

}  // namespace robust
