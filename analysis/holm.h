// Holm's step-down adjustment of the p-values of a family of tests, which keeps the chance of
// any false "significant" in the family at the level (family-wise) whatever the tests.
//
// With the m p-values in ascending order p(1) <= ... <= p(m), the adjusted value of the k-th
// is max over j <= k of min(1, (m - j + 1) * p(j)); equal p-values keep their given order.
#pragma once

#include <vector>

namespace robust {

// The adjusted p-values, in the order of `p`.
std::vector<double> holm_adjusted(const std::vector<double>& p);

}  // namespace robust
