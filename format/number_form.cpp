#include "format/number_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace robust {
namespace {

// |x| as D x 10^E: D a string of significant digits without trailing zeros, E its exponent.
struct Digits {
  std::string D;
  int E = 0;
};

// The exact value of |x| written with 16 significant digits (the last one rounded), as
// digits16 x 10^(e10 - 15). x must be finite and nonzero.
struct Expansion {
  std::string digits16;
  int e10 = 0;
};

Expansion expand16(double x) {
  // Correctly rounded, like printf's "%.15e", without the locale and several times faster.
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(x),
                                 std::chars_format::scientific, 15).ptr;
  *end = '\0';
  // "d.ddddddddddddddde+XX"
  Expansion ex;
  ex.digits16.push_back(buf[0]);
  ex.digits16.append(buf + 2, 15);
  ex.e10 = std::atoi(buf + 18);
  return ex;
}

// Adds one to the last digit of s, carrying; returns true when the carry ran out of digits
// (s was all nines and is now "1" followed by zeros, one digit longer).
bool increment(std::string& s) {
  for (auto i = s.size(); i-- > 0;) {
    if (s[i] != '9') {
      ++s[i];
      return false;
    }
    s[i] = '0';
  }
  s.insert(s.begin(), '1');
  return true;
}

Digits strip_trailing_zeros(std::string D, int E) {
  while (D.size() > 1 && D.back() == '0') {
    D.pop_back();
    ++E;
  }
  return {D, E};
}

// The 16-digit expansion rounded to `significant` digits, judged on the next digit only.
Digits significant_digits(double x, int significant) {
  Expansion ex = expand16(x);
  std::string D = ex.digits16.substr(0, significant);
  int E = ex.e10 - (significant - 1);
  if (significant < 16 && ex.digits16[significant] >= '5' && increment(D)) {
    D.pop_back();
    ++E;
  }
  return strip_trailing_zeros(D, E);
}

std::string exponent_digits(int e, bool allow_three) {
  std::string s = std::to_string(std::abs(e));
  if (s.size() < 2) s.insert(0, 1, '0');
  if (!allow_three && s.size() > 2) s = s.substr(s.size() - 2);
  return s;
}

// Steps 4 and 5 of the free form, from the digits of a nonzero value.
std::string layout(const Digits& d, int limit, char letter) {
  const int n = static_cast<int>(d.D.size());
  const int E = d.E;
  if (E + n <= limit && -E <= limit) {
    if (E >= 0) return d.D + std::string(E, '0');
    const int before = n + E;
    if (before > 0) return d.D.substr(0, before) + "." + d.D.substr(before);
    return "." + std::string(-before, '0') + d.D;
  }
  const int exponent = E + n - 1;
  std::string s(1, d.D[0]);
  if (n > 1) s += "." + d.D.substr(1);
  s += letter;
  s += exponent < 0 ? '-' : '+';
  s += exponent_digits(exponent, letter == 'D');
  return s;
}

// A value that is not finite never comes from a sound run; it prints as a short word so that
// nothing downstream misreads it as a number.
std::string non_finite_text(double x) {
  if (std::isnan(x)) return " NAN";
  return x < 0 ? "-INF" : " INF";
}

std::string sign_of(double x) { return x < 0 ? "-" : " "; }

std::string first_chars(std::string s, std::size_t blanks, std::size_t count) {
  s.append(blanks, ' ');
  return s.substr(0, count);
}

// A compact exponent text of a nonzero finite single: the sign, the mantissa's first three
// characters (blank-padded, "d.d" or "d  "), "E", the exponent's sign and two digits. Eight
// characters, in the same shape as the E+06 texts of the six-character form.
std::string short_exponent_form(float x) {
  const Digits d = significant_digits(x, 7);
  const int exponent = d.E + static_cast<int>(d.D.size()) - 1;
  std::string mantissa(1, d.D[0]);
  if (d.D.size() > 1) mantissa += "." + d.D.substr(1);
  std::string s = sign_of(x) + first_chars(mantissa, 3, 3) + "E";
  s += exponent < 0 ? '-' : '+';
  return s + exponent_digits(exponent, false);
}

// round(|x| / 10^unit_exp), half away from zero, judged on the 16-digit expansion of x; the
// result as a decimal digit string ("0" for zero).
std::string round_to_unit(double x, int unit_exp) {
  if (x == 0) return "0";
  const Expansion ex = expand16(x);
  // Digit i of the expansion has the place value 10^(e10 - i); keep those at unit_exp and up.
  const int keep = ex.e10 - unit_exp + 1;
  if (keep < 0) return "0";
  std::string n;
  if (keep >= 16) {
    n = ex.digits16 + std::string(keep - 16, '0');
  } else {
    n = ex.digits16.substr(0, keep);
    if (n.empty()) n = "0";
    if (ex.digits16[keep] >= '5') increment(n);
  }
  const auto first = n.find_first_not_of('0');
  return first == std::string::npos ? "0" : n.substr(first);
}

struct PatternShape {
  int before;    // positions before the point
  int decimals;  // digits after it
};

PatternShape shape_of(Pattern p) {
  switch (p) {
    case Pattern::k5_2: return {5, 2};
    case Pattern::k3_6: return {3, 6};
    case Pattern::k3_4: return {3, 4};
  }
  return {5, 2};
}

// A scaled digit string N (the value times 10^decimals) as "int.frac".
std::string with_point(std::string n, int decimals) {
  if (static_cast<int>(n.size()) <= decimals) n.insert(0, decimals + 1 - n.size(), '0');
  const auto split = n.size() - decimals;
  return n.substr(0, split) + "." + n.substr(split);
}

// A count of units of 10^-decimals, the free form of its exact decimal value. Dividing the
// count by 10^decimals in binary first would let the quotient's representation error show in
// its 16-digit expansion (81922 / 10^6 reads 8.192199999999999D-02).
std::string decimal_free_form(double units, int decimals, int limit, char letter) {
  if (units == 0) return " 0";
  const double magnitude = std::fabs(units);
  const Digits d = strip_trailing_zeros(std::to_string(static_cast<long long>(magnitude)), -decimals);
  return sign_of(units) + layout(d, limit, letter);
}

// x rounded to `decimals` decimals (an exact half to the even neighbour) in the free form of a
// double. The product is exact in double: a single times 10^4 or 10^6 needs at most 38 bits,
// and the count fits 64 bits for every single up to 10^7.
std::string rounded_free_form(float x, int decimals) {
  const double scale = decimals == 4 ? 1e4 : 1e6;
  return decimal_free_form(std::nearbyint(static_cast<double>(x) * scale), decimals, 16, 'D');
}

// The value as its free form shows it (seven significant digits), cut towards minus infinity
// to whole millionths: the signed count. Cutting the binary value itself would show a typed
// .248, held as 0.24799999594..., as .247999. |x| must be above 10^-4 and at most 1.
double shown_millionths(float x) {
  const Digits d = significant_digits(x, 7);  // |x| = D x 10^E, E from -11 to 0
  long long count = std::stoll(d.D);
  bool cut_off = false;
  for (int e = d.E; e < -6; ++e) {
    cut_off = cut_off || count % 10 != 0;
    count /= 10;
  }
  for (int e = d.E; e > -6; --e) count *= 10;
  if (x < 0) return -static_cast<double>(cut_off ? count + 1 : count);
  return static_cast<double>(count);
}

// Six characters for 10^5 <= |x| <= 10^6, where the integer digits no longer fit: sign, one
// digit, ".", one digit, "E", the exponent digit ("1.2E5").
std::string six_char_hundred_thousands(float x) {
  const double whole = std::nearbyint(std::fabs(static_cast<double>(x)));
  long long k = (static_cast<long long>(whole) + 5000) / 10000;  // tenths of 10^5
  int exponent = 5;
  if (k >= 100) {
    k = (static_cast<long long>(whole) + 50000) / 100000;  // tenths of 10^6
    exponent = 6;
  }
  return sign_of(x) + std::to_string(k / 10) + "." + std::to_string(k % 10) + "E" +
         std::to_string(exponent);
}

}  // namespace

std::string free_form(std::int32_t v) {
  if (v < 0) return std::to_string(v);
  return " " + std::to_string(v);
}

std::string free_form(float x) {
  if (!std::isfinite(x)) return non_finite_text(x);
  if (x == 0) return " 0";
  return sign_of(x) + layout(significant_digits(x, 7), 7, 'E');
}

std::string free_form_double(double x) {
  if (!std::isfinite(x)) return non_finite_text(x);
  if (x == 0) return " 0";
  return sign_of(x) + layout(significant_digits(x, 16), 16, 'D');
}

std::string pattern_form(float x, Pattern p) {
  if (!std::isfinite(x)) return "%" + non_finite_text(x);
  const auto [before, decimals] = shape_of(p);
  const std::string sign = x < 0 ? "-" : "";
  const std::string scaled = round_to_unit(x, -decimals);
  const std::string fixed = with_point(scaled, decimals);
  const int integer_digits = static_cast<int>(fixed.find('.'));
  const int excess = integer_digits + static_cast<int>(sign.size()) - before;
  if (excess <= 0) {
    const std::string field = sign + fixed;
    return std::string(before + 1 + decimals - field.size(), ' ') + field;
  }
  if (excess <= 4) return "%" + sign + fixed;

  // (before - 1) digits before the point, one position kept for the sign.
  const int mantissa_digits = before - 1;
  int shift = integer_digits - mantissa_digits;
  std::string m = round_to_unit(x, shift - decimals);
  if (static_cast<int>(m.size()) > mantissa_digits + decimals) {
    ++shift;
    m = round_to_unit(x, shift - decimals);
  }
  return "%" + (x < 0 ? std::string("-") : std::string(" ")) + with_point(m, decimals) + "E+" +
         exponent_digits(shift, false);
}

std::string six_char_form(float x) {
  if (!std::isfinite(x)) return first_chars(non_finite_text(x), 6, 6);
  const float a = std::fabs(x);
  if (a > 1e6f) {
    if (a >= 1e9f) return short_exponent_form(x);
    return first_chars(free_form(x / 1e6f), 4, 4) + "E+06";
  }
  if (a > 0.1f) {
    if (std::nearbyint(static_cast<double>(a) * 1e4) >= 1e9) return six_char_hundred_thousands(x);
    return first_chars(rounded_free_form(x, 4), 8, 6);
  }
  return first_chars(rounded_free_form(x, 6), 8, 6);
}

std::string eight_char_form(float x) {
  if (!std::isfinite(x)) return first_chars(non_finite_text(x), 8, 8);
  if (x == 0) return "0      ";
  const float a = std::fabs(x);
  if (a >= 1e7f) return short_exponent_form(x);
  if (a > 1.0f) return first_chars(rounded_free_form(x, 4), 8, 8);
  if (a > 1e-4f) return first_chars(decimal_free_form(shown_millionths(x), 6, 7, 'E'), 8, 8);
  if (a > 1e-6f) {
    return first_chars(free_form_double(static_cast<double>(x) * 1e8), 5, 5) + "E-8";
  }
  return short_exponent_form(x);
}

}  // namespace robust
