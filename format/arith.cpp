#include "format/arith.h"

#include <cmath>

#include "core/run_end.h"

namespace robust {

float index_list_average(const float* A, const float* list, float n) {
  float sum = 0.0f;
  for (int k = 1; static_cast<float>(k) <= n; ++k) {
    sum = A[round_to_int32(list[k])] + sum;
  }
  return divide(sum, n);
}

float log10_single(float x) {
  // Also refuses a NaN: the logarithm of something that is not a positive number.
  if (!(x > 0.0f)) fatal("Illegal function call", "1000:0010");
  const float ln_x = static_cast<float>(std::log(static_cast<double>(x)));
  return static_cast<float>(static_cast<double>(ln_x) / std::log(10.0));
}

float min_int(std::int16_t a, std::int16_t b) { return a <= b ? a : b; }

float divide(float a, float b) {
  if (b == 0.0f) fatal("Division by zero", "1000:0020");
  return a / b;
}

std::int16_t round_to_int16(float x) {
  const float r = std::nearbyint(x);
  // Written so that a NaN fails the test too.
  if (!(r >= -32768.0f && r <= 32767.0f)) fatal("Overflow", "1000:0030");
  return static_cast<std::int16_t>(r);
}

std::int32_t round_to_int32(float x) {
  const float r = std::nearbyint(x);
  // 2^31 is a single; the largest single below it, 2147483520, still fits.
  if (!(r >= -2147483648.0f && r < 2147483648.0f)) fatal("Overflow", "1000:0040");
  return static_cast<std::int32_t>(r);
}

float checked(float x) {
  if (!std::isfinite(x)) fatal("Overflow", "1000:0050");
  return x;
}

}  // namespace robust
