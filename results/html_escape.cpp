#include "results/html_escape.h"

#include "results/text_encoding.h"

namespace robust {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at `pos`, or 0 when it is not one.
std::size_t sequence_length(std::string_view text, std::size_t pos) {
  const int length = utf8_sequence_length(text, pos);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

bool is_control(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return (lead < 0x20 && lead != '\t' && lead != '\n') || lead == 0x7F;
  // U+0080 to U+009F are C2 80 to C2 9F.
  return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

// A byte that stands for itself: printable ASCII other than the five escaped, tab, line feed.
bool is_plain(char c) {
  switch (c) {
    case '&': case '<': case '>': case '"': case '\'': return false;
    case '\t': case '\n': return true;
    default: return c >= 0x20 && c < 0x7F;
  }
}

}  // namespace

std::string html_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t plain = pos;
    while (plain < text.size() && is_plain(text[plain])) ++plain;
    out.append(text, pos, plain - pos);
    pos = plain;
    if (pos == text.size()) break;
    const std::size_t length = sequence_length(text, pos);
    if (length == 0) {
      out += kReplacement;
      ++pos;
      continue;
    }
    const std::string_view sequence = text.substr(pos, length);
    pos += length;
    if (is_control(sequence)) {
      out += kReplacement;
      continue;
    }
    switch (sequence[0]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += sequence;
    }
  }
  return out;
}

}  // namespace robust
