#include "analysis/f_distribution.h"

// Boost.Math's default policies, for every call the library makes inside itself too (its root
// finder asks with the defaults): every error gives a NaN or an infinity, none throws, none
// formats a message, so no stream or locale code comes into the program from here. Set before
// any Boost.Math header, as the library asks.
#define BOOST_MATH_DOMAIN_ERROR_POLICY ignore_error
#define BOOST_MATH_POLE_ERROR_POLICY ignore_error
#define BOOST_MATH_OVERFLOW_ERROR_POLICY ignore_error
#define BOOST_MATH_UNDERFLOW_ERROR_POLICY ignore_error
#define BOOST_MATH_DENORM_ERROR_POLICY ignore_error
#define BOOST_MATH_EVALUATION_ERROR_POLICY ignore_error
#define BOOST_MATH_ROUNDING_ERROR_POLICY ignore_error
#define BOOST_MATH_INDETERMINATE_RESULT_ERROR_POLICY ignore_error

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/special_functions/trigamma.hpp>
#include <charconv>
#include <cmath>

namespace robust {
namespace {

bool valid_degrees(double d1, double d2) {
  return std::isfinite(d1) && std::isfinite(d2) && d1 > 0.0 && d2 > 0.0;
}

// The decimal of kSignificantDigits digits nearest to `value`, as the double nearest to it:
// to_chars and from_chars round correctly, so the same on every system. nullopt for a value
// that is not finite.
std::optional<double> rounded(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value,
                                     std::chars_format::scientific, kSignificantDigits - 1);
  double result = value;
  std::from_chars(text, written.ptr, result);
  return result;
}

}  // namespace

namespace unrounded {

double f_upper_tail(double x, double d1, double d2) {
  return boost::math::cdf(boost::math::complement(boost::math::fisher_f(d1, d2), x));
}

double f_quantile(double probability, double d1, double d2) {
  return boost::math::quantile(boost::math::fisher_f(d1, d2), probability);
}

double trigamma(double x) { return boost::math::trigamma(x); }

}  // namespace unrounded

std::optional<double> f_upper_tail(double x, double d1, double d2) {
  if (!valid_degrees(d1, d2) || !std::isfinite(x) || x < 0.0) return std::nullopt;
  return rounded(unrounded::f_upper_tail(x, d1, d2));
}

std::optional<double> f_quantile(double probability, double d1, double d2) {
  if (!valid_degrees(d1, d2) || !(probability >= 0.0 && probability < 1.0)) return std::nullopt;
  return rounded(unrounded::f_quantile(probability, d1, d2));
}

std::optional<double> f_critical_95(double d1, double d2) { return f_quantile(0.95, d1, d2); }

std::optional<double> trigamma(double x) {
  if (!std::isfinite(x) || !(x > 0.0)) return std::nullopt;
  return rounded(unrounded::trigamma(x));
}

}  // namespace robust
