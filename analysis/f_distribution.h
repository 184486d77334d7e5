// The F distribution with d1 and d2 degrees of freedom: the upper-tail probability of an F
// ratio and the quantile for a critical value; and the trigamma function, the variance of the
// logarithm of a chi-square variable. All from Boost.Math, in f_distribution.cpp alone.
//
// What leaves here is rounded to kSignificantDigits significant digits, so that the results
// file and the page show the same figures on every system. Boost.Math calls the C library's
// logarithms, exponentials and powers, which differ in the last bit now and then between
// glibc and the Windows build's C library. Measured over what a run meets (analysis/
// boost_spread.cpp, tests/windows/boost_spread.py): of 288 000 tails (400 ratios from 1e-3
// to 2e6 for each d1 from 1 to 4 and d2 from 1 to 180), 3028 differ between the two builds,
// each by one unit of the last place (at most 2.4e-16 of the value); the 0.95 quantiles (d2
// to 400) and trigamma (the halves to 200, 2000 points from 1/2 to 256) do not differ.
// Rounded, two values one unit apart differ only where a rounding boundary lies between
// them, a chance of about one unit in the rounding step: rounded to 15 digits 187 of the
// 3028 tails still differ, to 14 digits 19, to 13 digits 3, to 12 none. With 10 digits the
// chance is about 2e-16 / 1e-10 for a tail that differs, some 6 in a billion tails, below
// one in a million runs; and 10 digits are far more than any figure shown needs (the page
// shows four, the tests compare with 0.05). What is computed from these values uses only
// +, -, *, / and sqrt, which IEEE rounds alike everywhere.
//
// Arguments outside the domain give nullopt, and so does a value the library cannot
// evaluate (its error policies return NaN or infinity and never throw): no input can throw
// or end the program from here.
#pragma once

#include <optional>

namespace robust {

inline constexpr int kSignificantDigits = 10;

// P(F(d1, d2) > x). nullopt unless d1 > 0, d2 > 0 and x >= 0, all finite.
std::optional<double> f_upper_tail(double x, double d1, double d2);

// The x with P(F(d1, d2) <= x) = probability. nullopt unless d1 > 0, d2 > 0, all finite,
// and 0 <= probability < 1.
std::optional<double> f_quantile(double probability, double d1, double d2);

// The 95 % critical value, the 0.95 quantile of F(d1, d2).
std::optional<double> f_critical_95(double d1, double d2);

// psi'(x), the second derivative of ln Gamma(x). nullopt unless x > 0 and finite.
std::optional<double> trigamma(double x);

// Boost.Math's values before the rounding, for the tests and for measuring how far they
// differ between systems (analysis/boost_spread.cpp); arguments inside the domain only (NaN
// outside). The program uses the rounded ones above.
namespace unrounded {
double f_upper_tail(double x, double d1, double d2);
double f_quantile(double probability, double d1, double d2);
double trigamma(double x);
}  // namespace unrounded

}  // namespace robust
