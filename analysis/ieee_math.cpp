#include "analysis/ieee_math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace robust {
namespace {

// ln 2 in two parts: the first has 32 significant bits, so that k times it is exact for any
// exponent k of a double; the second is the rest.
constexpr double kLn2High = 0x1.62e42fee00000p-1;
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// ln 10, the double nearest it and the rest.
constexpr double kLn10 = 0x1.26bb1bbb55516p+1;
constexpr double kLn10Low = -0x1.f48ad494ea3e9p-53;

// ln(1 + x) where 1 + x lies in [sqrt(1/2), sqrt(2)): with s = x / (x + 2) (|s| < 0.172),
// 2 (s + s^3 / 3 + s^5 / 5 + ... + s^21 / 21), to within a few units of the last place.
double ln1p_series(double x) {
  const double s = x / (x + 2);
  const double t = s * s;
  double series = 1.0 / 21;
  for (int k = 19; k >= 3; k -= 2) series = series * t + 1.0 / k;
  return 2 * s + 2 * s * t * series;
}

// 2^k for k from -1022 to 1023, exactly.
double power_of_two(int k) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

}  // namespace

double ieee_ln(double x) {
  // x = m * 2^e with m in [sqrt(1/2), sqrt(2)); m - 1 is exact.
  int e = 0;
  double m = std::frexp(x, &e);  // exact: m in [1/2, 1)
  if (m < 0.7071067811865476) {
    m *= 2;
    --e;
  }
  return e * kLn2High + (ln1p_series(m - 1) + e * kLn2Low);
}

double ieee_exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
  if (x < -745.1332191019412) return 0.0;
  // x = k ln 2 + r, |r| <= ln 2 / 2 (Cody and Waite: x - k ln2_high is exact); e^r from its
  // Taylor series to r^13 / 13!, whose remainder is below 1e-17.
  const double k = std::floor(x * kInvLn2 + 0.5);
  const double r = (x - k * kLn2High) - k * kLn2Low;
  double p = 1.0;
  for (int n = 13; n >= 1; --n) p = 1.0 + p * r / n;
  const int exponent = static_cast<int>(k);
  if (exponent < -1022) return p * power_of_two(exponent + 54) * power_of_two(-54);
  if (exponent > 1023) return p * power_of_two(exponent - 1) * 2.0;
  return p * power_of_two(exponent);
}

double power_of_ten(int k) {
  double p = 1.0;
  for (int n = 0; n < (k < 0 ? -k : k); ++n) p *= 10.0;  // exact up to 10^22
  return k < 0 ? 1.0 / p : p;
}

double product_error(double a, double b, double p) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double ca = kSplit * a;
  const double a_high = ca - (ca - a);
  const double a_low = a - a_high;
  const double cb = kSplit * b;
  const double b_high = cb - (cb - b);
  const double b_low = b - b_high;
  return ((a_high * b_high - p) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

double ieee_exp10(double x) {
  if (x == std::floor(x) && std::fabs(x) <= 22) return power_of_ten(static_cast<int>(x));
  // x ln 10 = high + low, then e^high (1 + low).
  const double high = x * kLn10;
  const double low = product_error(x, kLn10, high) + x * kLn10Low;
  const double e = ieee_exp(high);
  return e + e * low;
}

}  // namespace robust
