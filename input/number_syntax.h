// The number syntax shared by console entries and file items, and the conversion of a
// number to the kind of value asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace robust {

// The longest number at the start of `field` (after blanks, tabs and line feeds): optional
// sign, digits with an optional point and fraction, an optional exponent (E or D, either case),
// or &H hex / &O or & octal; one type character ! # % & may end it.
struct NumberPrefix {
  std::size_t length = 0;  // characters consumed, leading blanks included; 0: no number
  bool found = false;      // false: the field has the value 0
  // The number's text in a form strtof/strtod accept ("1.5e3"), or the integer value of a
  // &H / &O number.
  std::string_view text;
  bool is_radix = false;
  std::int64_t radix_value = 0;
};
NumberPrefix scan_number(std::string_view field);

// Conversions. nullopt means overflow (beyond the 16-bit range, or beyond the single range).
std::optional<std::int16_t> number_to_int16(const NumberPrefix& n);
std::optional<float> number_to_single(const NumberPrefix& n);

}  // namespace robust
