#include "input/number_syntax.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace robust {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
bool is_hex(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool is_type_char(char c) { return c == '!' || c == '#' || c == '%' || c == '&'; }
int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a') return c - 'a' + 10;
  return c - 'A' + 10;
}

template <typename Pred>
std::size_t skip_while(std::string_view s, std::size_t i, Pred pred) {
  while (i < s.size() && pred(s[i])) ++i;
  return i;
}

// &H.., &O.. or &..; `i` is at the '&'. Returns the end of the digits, or `i` if none.
std::size_t scan_radix(std::string_view s, std::size_t i, NumberPrefix& n) {
  std::size_t digits = i + 1;
  if (digits < s.size() && (s[digits] == 'H' || s[digits] == 'h')) {
    n.radix = 16;
    ++digits;
  } else {
    n.radix = 8;
    if (digits < s.size() && (s[digits] == 'O' || s[digits] == 'o')) ++digits;
  }
  const std::size_t end = skip_while(s, digits, n.radix == 16 ? is_hex : is_octal);
  if (end == digits) return i;
  n.text = s.substr(digits, end - digits);
  return end;
}

// [+|-] digits [. digits] [(E|D) [+|-] digits]; `i` is at its first character. Returns its
// end, or `i` if there is no mantissa digit.
std::size_t scan_decimal(std::string_view s, std::size_t i, NumberPrefix& n) {
  std::size_t p = i;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  const std::size_t int_end = skip_while(s, p, is_digit);
  std::size_t end = int_end;
  bool any_digit = int_end > p;
  if (end < s.size() && s[end] == '.') {
    const std::size_t frac_end = skip_while(s, end + 1, is_digit);
    any_digit = any_digit || frac_end > end + 1;
    end = frac_end;
  }
  if (!any_digit) return i;
  if (end < s.size() && (s[end] == 'E' || s[end] == 'e' || s[end] == 'D' || s[end] == 'd')) {
    std::size_t q = end + 1;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
    const std::size_t exp_end = skip_while(s, q, is_digit);
    if (exp_end > q) end = exp_end;
  }
  n.radix = 10;
  n.text = s.substr(i, end - i);
  return end;
}

// The decimal text in the form std::from_chars takes: no '+' before the mantissa, 'e' for the
// exponent letter.
std::string chars_form(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  if (!text.empty() && text[0] == '+') i = 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    out += (c == 'D' || c == 'd' || c == 'E') ? 'e' : c;
  }
  return out;
}

// For a nonzero decimal text out of a type's range: whether it is out of range upwards (at
// least 1 in magnitude) rather than too small.
bool magnitude_at_least_one(std::string_view text) {
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
  // Decimal exponent of the first significant digit, before the written exponent.
  std::int64_t lead = 0;
  const std::size_t int_start = skip_while(text, i, [](char c) { return c == '0'; });
  const std::size_t int_end = skip_while(text, int_start, is_digit);
  if (int_end > int_start) {
    lead = static_cast<std::int64_t>(int_end - int_start) - 1;
  } else if (int_end < text.size() && text[int_end] == '.') {
    const std::size_t frac = int_end + 1;
    const std::size_t nonzero = skip_while(text, frac, [](char c) { return c == '0'; });
    lead = -static_cast<std::int64_t>(nonzero - frac) - 1;
  }
  std::size_t e = skip_while(text, int_end, [](char c) { return is_digit(c) || c == '.'; });
  std::int64_t exponent = 0;
  if (e < text.size()) {  // the exponent letter
    ++e;
    const bool negative = e < text.size() && text[e] == '-';
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    for (; e < text.size(); ++e) {
      // Saturate: the magnitudes that matter are a few hundred.
      if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (text[e] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return lead + exponent >= 0;
}

// The radix digits as hexadecimal digits (octal regrouped from 3 to 4 bits).
std::string as_hex_digits(const NumberPrefix& n) {
  if (n.radix == 16) return std::string(n.text);
  std::string bits;
  bits.reserve(n.text.size() * 3 + 3);
  for (char c : n.text) {
    const int v = c - '0';
    bits += (v & 4) ? '1' : '0';
    bits += (v & 2) ? '1' : '0';
    bits += (v & 1) ? '1' : '0';
  }
  bits.insert(0, (4 - bits.size() % 4) % 4, '0');
  std::string hex;
  hex.reserve(bits.size() / 4);
  for (std::size_t k = 0; k < bits.size(); k += 4) {
    const int v = (bits[k] - '0') * 8 + (bits[k + 1] - '0') * 4 + (bits[k + 2] - '0') * 2 +
                  (bits[k + 3] - '0');
    hex += "0123456789abcdef"[v];
  }
  return hex;
}

}  // namespace

NumberPrefix scan_number(std::string_view field) {
  NumberPrefix n;
  const std::size_t start =
      skip_while(field, 0, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
  if (start >= field.size()) return n;
  std::size_t end =
      field[start] == '&' ? scan_radix(field, start, n) : scan_decimal(field, start, n);
  if (end == start) return NumberPrefix{};
  if (end < field.size() && is_type_char(field[end])) ++end;
  n.found = true;
  n.length = end;
  return n;
}

std::optional<std::int16_t> number_to_int16(const NumberPrefix& n) {
  if (!n.found) return 0;
  if (n.radix != 10) {
    std::int32_t value = 0;
    for (char c : n.text) {
      value = value * n.radix + digit_value(c);
      if (value > 32767) return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
  }
  const std::string text = chars_form(n.text);
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (magnitude_at_least_one(n.text)) return std::nullopt;
    return 0;
  }
  const double whole = std::nearbyint(value);  // half to even in the default rounding mode
  if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(whole);
}

std::optional<float> number_to_single(const NumberPrefix& n) {
  if (!n.found) return 0.0f;
  float value = 0.0f;
  if (n.radix != 10) {
    const std::string hex = as_hex_digits(n);
    const auto result =
        std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    if (result.ec == std::errc::result_out_of_range) return std::nullopt;
    return value;
  }
  // Straight from the decimal text to binary32: one rounding, as a single is entered.
  const std::string text = chars_form(n.text);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (magnitude_at_least_one(n.text)) return std::nullopt;
    return text[0] == '-' ? -0.0f : 0.0f;
  }
  return value;
}

}  // namespace robust
