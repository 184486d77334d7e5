#include "format/arith.h"

#include <cmath>

namespace robust {

float index_list_average(const float* A, std::span<const int> list, Site site) {
  float sum = 0.0f;
  for (int index : list) sum = A[index] + sum;
  return divide(sum, static_cast<float>(list.size()), site);
}

float log10_single(float x, Site site) {
  // Also refuses a NaN: the logarithm of something that is not a positive number.
  if (!(x > 0.0f)) fatal(ErrorKind::kIllegalFunctionCall, site);
  const float ln_x = static_cast<float>(std::log(static_cast<double>(x)));
  return static_cast<float>(static_cast<double>(ln_x) / std::log(10.0));
}

float min_int(std::int16_t a, std::int16_t b) { return a <= b ? a : b; }

float divide(float a, float b, Site site) {
  if (b == 0.0f) fatal(ErrorKind::kDivisionByZero, site);
  return a / b;
}

std::int16_t round_to_int16(float x, Site site) {
  const float r = std::nearbyint(x);
  // Written so that a NaN fails the test too.
  if (!(r >= -32768.0f && r <= 32767.0f)) fatal(ErrorKind::kOverflow, site);
  return static_cast<std::int16_t>(r);
}

std::int32_t round_to_int32(float x, Site site) {
  const float r = std::nearbyint(x);
  // 2^31 is a single; the largest single below it, 2147483520, still fits.
  if (!(r >= -2147483648.0f && r < 2147483648.0f)) fatal(ErrorKind::kOverflow, site);
  return static_cast<std::int32_t>(r);
}

float checked(float x, Site site) {
  if (!std::isfinite(x)) fatal(ErrorKind::kOverflow, site);
  return x;
}

}  // namespace robust
