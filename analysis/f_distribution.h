// The F distribution with d1 and d2 degrees of freedom: the upper-tail probability of an F
// ratio and the quantile for a critical value; and the trigamma function, the variance of the
// logarithm of a chi-square variable.
//
// All are the program's own, in IEEE double arithmetic alone (ieee_math.h), so that the
// results file shows the same figures on every system; each is within a few units of the
// last place (a tail probability P within about |ln P| units more, as f_distribution.cpp
// says). Arguments outside the domain give nullopt: no input can throw or end the program
// from here.
#pragma once

#include <optional>

namespace robust {

// P(F(d1, d2) > x). nullopt unless d1 > 0, d2 > 0 and x >= 0, all finite.
std::optional<double> f_upper_tail(double x, double d1, double d2);

// The x with P(F(d1, d2) <= x) = probability. nullopt unless d1 > 0, d2 > 0, all finite,
// and 0 <= probability < 1.
std::optional<double> f_quantile(double probability, double d1, double d2);

// The 95 % critical value, the 0.95 quantile of F(d1, d2).
std::optional<double> f_critical_95(double d1, double d2);

// psi'(x), the second derivative of ln Gamma(x). nullopt unless x > 0 and finite.
std::optional<double> trigamma(double x);

}  // namespace robust
