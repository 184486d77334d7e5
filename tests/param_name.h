// A readable test name for a parameter that is a piece of text (an entry line, a number
// field): letters and digits as they stand, every other character spelt as a word, since a
// test name holds nothing but letters, digits and underscores.
#pragma once

#include <string>
#include <string_view>

namespace robust {

inline std::string text_param_name(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (const char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      name += c;
      continue;
    }
    switch (c) {
      case ' ': name += "_"; break;
      case '\t': name += "Tab"; break;
      case '\n': name += "Lf"; break;
      case '\r': name += "Cr"; break;
      case '-': name += "Minus"; break;
      case '+': name += "Plus"; break;
      case '.': name += "Dot"; break;
      case ',': name += "Comma"; break;
      case '"': name += "Quote"; break;
      case '&': name += "Amp"; break;
      case '%': name += "Percent"; break;
      case '!': name += "Bang"; break;
      case '#': name += "Hash"; break;
      default: {
        static const char kHex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        name += std::string("X") + kHex[byte >> 4] + kHex[byte & 15];
      }
    }
  }
  return name;
}

}  // namespace robust
