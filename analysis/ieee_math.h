// The logarithm and the powers of ten that the results file and the page compute themselves
// (the replicate error's decibels, the page's axis steps and responses), in IEEE double
// arithmetic alone: +, -, *, / and sqrt, which every system rounds alike, and functions that
// are exact (frexp, floor), never the C library's logarithm, exponential or power. Those differ in the last bit now and then (about
// 1 in 3000 arguments between glibc and the Windows build's C library), and every figure of
// the results file and the page must be the same on every system.
//
// Each is within a few units of the last place of the true value; arguments outside the
// domain are the caller's to keep out, as each function says.
#pragma once

namespace robust {

// ln x of a positive finite x, subnormal numbers included.
double ieee_ln(double x);

// e^x for a finite x: 0 below about -745.13, infinity above about 709.78.
double ieee_exp(double x);

// 10^x for a finite x; exact where x is an integer from -22 to 22 (10^-k as 1 / 10^k, the
// correctly rounded value).
double ieee_exp10(double x);

// 10^k, correctly rounded for an integer k from -22 to 22 (exact products of tens, and
// 10^-k as 1 / 10^k); beyond, the same product and quotient, a unit of the last place off
// per few powers (and 0 below 1e-308).
double power_of_ten(int k);

// The rounding error of the product p = a * b: a * b = p + the result exactly, unless the
// product overflows or falls among the subnormal numbers (Dekker's product, which needs no
// fused multiply-add).
double product_error(double a, double b, double p);

}  // namespace robust
