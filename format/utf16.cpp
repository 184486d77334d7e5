#include "format/utf16.h"

namespace robust {
namespace {

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void append_code_point(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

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
      append_code_point(unit, text);
      continue;
    }
    if (k + 2 >= bytes.size()) return std::nullopt;
    const char32_t low = unit_at(k + 2);
    if (!is_low_surrogate(low)) return std::nullopt;
    append_code_point(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), text);
    k += 2;
  }
  return text;
}

}  // namespace robust
