// Small numeric helpers of the analysis, with the fatal faults of undefined arithmetic. Each
// helper that can fail is given the code location of the step that calls it, so that the
// error report tells which step of the analysis failed.
#pragma once

#include <cstdint>
#include <span>

#include "core/run_end.h"

namespace robust {

// Sum of A(index k) for the indices of `list` in list order (single precision,
// A(index) + sum), divided by the length of the list. A is 1-based. "Division by zero" for an
// empty list.
float index_list_average(const float* A, std::span<const int> list, Site site);

// log10(x) = ln(x) / ln(10): the natural logarithm in double rounded to single, divided by the
// double ln(10), the quotient held in single. "Illegal function call" for x <= 0.
float log10_single(float x, Site site);

// a when a <= b, else b, as a single: the chart's label spacing is this single, and its group
// spacing rounds it again.
float min_int(std::int16_t a, std::int16_t b);

// a / b in single precision; "Division by zero" when b is 0 (also for 0 / 0).
float divide(float a, float b, Site site);

// Round half to even into a 16-bit integer; "Overflow" outside -32768..32767.
std::int16_t round_to_int16(float x, Site site);
// Round half to even into a 32-bit integer; "Overflow" outside its range.
std::int32_t round_to_int32(float x, Site site);

// "Overflow" when x is not finite: an operation of the analysis left the single range.
float checked(float x, Site site);

}  // namespace robust
