#include "analysis/f_distribution.h"

// Boost.Math includes <iostream> only for its optional tracing (BOOST_MATH_INSTRUMENT, never
// set here). With libstdc++ that inclusion alone puts the standard streams' initialisation
// into every run of the program, some 750 KiB of resident memory, though the program never
// uses them: so the header is taken as already included.
#if defined(__GLIBCXX__) && !defined(BOOST_MATH_INSTRUMENT)
#define _GLIBCXX_IOSTREAM 1
#endif
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/special_functions/trigamma.hpp>
#include <cmath>

namespace robust {
namespace {

// The checks below keep every argument inside the domain; should the library still meet a
// case it cannot evaluate, it returns a NaN (turned into nullopt) instead of throwing.
using NoThrowPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>>;

using FisherF = boost::math::fisher_f_distribution<double, NoThrowPolicy>;

bool valid_degrees(double d1, double d2) {
  return std::isfinite(d1) && std::isfinite(d2) && d1 > 0.0 && d2 > 0.0;
}

std::optional<double> number_or_absent(double value) {
  if (std::isnan(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> f_upper_tail(double x, double d1, double d2) {
  if (!valid_degrees(d1, d2) || !std::isfinite(x) || x < 0.0) return std::nullopt;
  return number_or_absent(boost::math::cdf(boost::math::complement(FisherF(d1, d2), x)));
}

std::optional<double> f_quantile(double probability, double d1, double d2) {
  if (!valid_degrees(d1, d2) || !(probability >= 0.0 && probability < 1.0)) return std::nullopt;
  const double x = boost::math::quantile(FisherF(d1, d2), probability);
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

std::optional<double> f_critical_95(double d1, double d2) { return f_quantile(0.95, d1, d2); }

std::optional<double> trigamma(double x) {
  if (!std::isfinite(x) || !(x > 0.0)) return std::nullopt;
  const double value = boost::math::trigamma(x, NoThrowPolicy());
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace robust
