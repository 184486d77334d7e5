// Text saved as UTF-16 with a byte-order mark (a spreadsheet's "Unicode text", some editors'
// "Unicode"), turned into the UTF-8 text the readers work on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace robust {

// Whether `bytes` begin with a UTF-16 byte-order mark: FF FE (little-endian) or FE FF
// (big-endian).
bool starts_with_utf16_mark(std::string_view bytes);

// The UTF-8 text of the UTF-16 `bytes` that begin with a byte-order mark, the mark dropped.
// Nothing when the UTF-16 is broken: an odd number of bytes, a surrogate without its other
// half.
std::optional<std::string> utf8_from_utf16(std::string_view bytes);

}  // namespace robust
