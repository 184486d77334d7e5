// Every number form on arbitrary bit patterns, with the field widths the tables rely on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "format/number_form.h"

namespace {

void expect(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

// The first four bytes serve as both the float and the integer, and the next eight as the double,
// hence the minimum of 12.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  float x;
  double d;
  std::int32_t i;
  std::memcpy(&x, data, 4);
  std::memcpy(&d, data + 4, 8);
  std::memcpy(&i, data, 4);

  const std::string i16 = robust::free_form(static_cast<std::int32_t>(static_cast<std::int16_t>(i)));
  // The longest 16-bit value, "-32768", takes six characters; even a single digit must take two.
  expect(i16.size() >= 2 && i16.size() <= 6);
  (void)robust::free_form(i);
  const std::string f = robust::free_form(x);
  expect(!f.empty());
  if (std::isfinite(x)) expect(f.size() <= 14);  // "-1.234568E+38"
  (void)robust::free_form_double(d);

  for (auto p : {robust::Pattern::k5_2, robust::Pattern::k3_6, robust::Pattern::k3_4}) {
    const std::string s = robust::pattern_form(x, p);
    const std::size_t width = p == robust::Pattern::k3_6 ? 10 : 8;
    // A result starting with '%' is exempt from the fixed width.
    if (s.empty() || s[0] != '%') expect(s.size() == width);
  }

  const float a = std::fabs(x);
  const std::string six = robust::six_char_form(x);
  if (std::isfinite(x)) {
    // Finite values of 1e9 and above have no width check here; exactly 1e6 belongs to the
    // six-character case.
    if (a > 1e6f && a < 1e9f) expect(six.size() == 8);
    if (a <= 1e6f) expect(six.size() == 6);
  }
  const std::string eight = robust::eight_char_form(x);
  if (std::isfinite(x)) {
    // Negative zero compares equal to 0.0f, so it must give seven characters too.
    if (x == 0.0f) expect(eight.size() == 7);
    else if (a <= 1e6f) expect(eight.size() == 8);
  }
  return 0;
}
