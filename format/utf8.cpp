/*
 * Judges UTF-8 by its lead bytes and measures or cuts text by its continuation bytes. The check
 * walks from one sequence to the next by the length the lead byte gives, stopping at the first
 * that is malformed or cut short. Width and cut instead count the bytes that are not continuation
 * bytes, so they need no valid input and agree with each other on any text.
 */
#include "format/utf8.h"

namespace robust {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// `pos` must lie inside the text, as the lead byte is read without a bounds check.
int utf8_sequence_length(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80;  // the range of the second byte, narrowed for the edge cases
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After E0 a second byte below A0 would encode a value that fits in two bytes: E0 80 80 is
    // refused, E0 A0 80 is the first one accepted.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (int k = 1; k < length; ++k) {
    if (pos + k >= text.size()) return -1;
    const auto byte = static_cast<unsigned char>(text[pos + k]);
    if (k == 1 ? byte < low || byte > high : !is_continuation(byte)) return 0;
  }
  return length;
}

bool is_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    // ASCII runs are the common case; they need no sequence check.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const int length = utf8_sequence_length(text, pos);
    if (length <= 0) return false;
    pos += static_cast<std::size_t>(length);
  }
  return true;
}

std::size_t text_width(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::kBytes) return text.size();
  std::size_t width = 0;
  for (const char c : text) width += !is_continuation(static_cast<unsigned char>(c));
  return width;
}

std::string first_characters(std::string_view text, std::size_t width, Encoding encoding) {
  if (encoding == Encoding::kBytes) return std::string(text.substr(0, width));
  std::size_t characters = 0;
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    if (is_continuation(static_cast<unsigned char>(text[end]))) continue;
    if (characters == width) break;  // the start of the first character left out
    ++characters;
  }
  return std::string(text.substr(0, end));
}

std::string fit_to_width(std::string_view text, std::size_t width, Encoding encoding) {
  std::string fitted = first_characters(text, width, encoding);
  // The subtraction cannot wrap below zero, because the cut text never measures more than `width`
  // under the same encoding.
  fitted.append(width - text_width(fitted, encoding), ' ');
  return fitted;
}

}  // namespace robust
