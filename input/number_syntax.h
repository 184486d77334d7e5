// The number syntax shared by console entries and file items, and the conversion of a
// number to the kind of value asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace robust {

// The longest number at the start of a field, after blanks, tabs and line feeds:
//   decimal  [+|-] digits [. digits] [(E|D) [+|-] digits]   (E or D in either case; at least
//            one mantissa digit, before or after the point; an exponent needs its digits)
//   hex      &H hexdigits
//   octal    &O octdigits, or & octdigits
// and one type character ! # % & may end it. A hex or octal number has no sign and stands for
// its plain (unsigned) value.
struct NumberPrefix {
  bool found = false;      // false: no number here; the field has the value 0
  std::size_t length = 0;  // characters taken, leading blanks and type character included
  int radix = 10;          // 10, 16 or 8
  // Decimal: sign, mantissa and exponent as written. Hex and octal: the digits only.
  // A view into the scanned field.
  std::string_view text;
};
NumberPrefix scan_number(std::string_view field);

// Conversions. A prefix that was not found converts to 0. nullopt means an overflow: outside
// -32768..32767 after rounding half to even, or beyond the single range after rounding to
// single precision. A value too small for a single becomes zero.
std::optional<std::int16_t> number_to_int16(const NumberPrefix& n);
std::optional<float> number_to_single(const NumberPrefix& n);

}  // namespace robust
