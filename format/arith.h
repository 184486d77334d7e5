// Small numeric helpers of the analysis, with the fatal faults of undefined arithmetic.
#pragma once

#include <cstdint>

namespace robust {

// Sum of A(index k) for k = 1..n in list order (single precision, A(index) + sum), divided by
// n. A and list are 1-based; list holds whole numbers as singles.
float index_list_average(const float* A, const float* list, float n);

// log10(x) = ln(x) / ln(10): the natural logarithm in double rounded to single, divided by the
// double ln(10), the quotient held in single. Fatal "Illegal function call" for x <= 0.
float log10_single(float x);

// a when a <= b, else b, as a single.
float min_int(std::int16_t a, std::int16_t b);

// a / b in single precision; fatal "Division by zero" when b is 0 (also for 0 / 0).
float divide(float a, float b);

// Round half to even into a 16-bit integer; fatal "Overflow" outside -32768..32767.
std::int16_t round_to_int16(float x);
// Round half to even into a 32-bit integer; fatal "Overflow" outside its range.
std::int32_t round_to_int32(float x);

// Fatal "Overflow" when x is not finite: an operation of the analysis left the single range.
float checked(float x);

}  // namespace robust
