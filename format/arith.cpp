#include "format/arith.h"

#include <cmath>

namespace robust {

float index_list_average(const float*, const float*, float) { return 0.0f; }
float log10_single(float x) { return static_cast<float>(std::log10(x)); }
float min_int(std::int16_t a, std::int16_t b) { return a <= b ? a : b; }
float divide(float a, float b) { return a / b; }
std::int16_t round_to_int16(float x) { return static_cast<std::int16_t>(x); }
std::int32_t round_to_int32(float x) { return static_cast<std::int32_t>(x); }
float checked(float x) { return x; }

}  // namespace robust
