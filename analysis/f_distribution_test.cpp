#include "analysis/f_distribution.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace robust {
namespace {

// The decimal of kSignificantDigits digits nearest to an exact value worked out by hand.
double to_significant_digits(double exact) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, exact,
                                     std::chars_format::scientific, kSignificantDigits - 1);
  double value = 0;
  std::from_chars(text, written.ptr, value);
  return value;
}

// Closed forms for checking the library by hand:
//   d1 = 2:  P(F(2, d2) > x) = (1 + 2x / d2)^(-d2 / 2), so the 0.95 quantile is
//            (d2 / 2) * (20^(2 / d2) - 1).
//   d1 = 1, d2 = 2: F(1, 2) is the square of Student's t with 2 degrees of freedom, for
//            which P(|T| > t) = 1 - t / sqrt(2 + t^2); P = 0.05 gives t^2 = 1.805 / 0.0975.
struct QuantileCase {
  const char* name;
  double d1, d2;
  double expected;
  double tolerance;
};

void PrintTo(const QuantileCase& c, std::ostream* os) { *os << c.name; }

class CriticalValue : public testing::TestWithParam<QuantileCase> {};

TEST_P(CriticalValue, MatchesTheTableValue) {
  const QuantileCase& c = GetParam();
  const std::optional<double> x = f_critical_95(c.d1, c.d2);
  ASSERT_TRUE(x.has_value());
  EXPECT_NEAR(unrounded::f_quantile(0.95, c.d1, c.d2), c.expected, c.tolerance);
  // Where the table's value is the closed form's, the figure is its decimal of ten digits.
  if (c.tolerance < 1e-6) EXPECT_EQ(*x, to_significant_digits(c.expected));
  else EXPECT_NEAR(*x, c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, CriticalValue,
                         testing::Values(
                             // 1.805 / 0.0975 = 18.512820...; the printed tables give 18.51.
                             QuantileCase{"F_1_2", 1, 2, 1.805 / 0.0975, 1e-9},
                             // (2 / 2) * (20 - 1) = 19 exactly; tables 19.00.
                             QuantileCase{"F_2_2", 2, 2, 19.0, 1e-9},
                             // 2 * (sqrt(20) - 1) = 6.944272; tables 6.94.
                             QuantileCase{"F_2_4", 2, 4, 6.944271910, 1e-8},
                             // 1.5 * (20^(2/3) - 1) = 9.552094; tables 9.55.
                             QuantileCase{"F_2_3", 2, 3, 9.552094496, 1e-8},
                             // 6.5 * (20^(2/13) - 1) = 3.805565; tables 3.81.
                             QuantileCase{"F_2_13", 2, 13, 3.805565253, 1e-8},
                             // Table values only (three significant digits).
                             QuantileCase{"F_1_4", 1, 4, 7.71, 0.005},
                             QuantileCase{"F_1_13", 1, 13, 4.67, 0.005},
                             QuantileCase{"F_4_10", 4, 10, 3.48, 0.005}),
                         [](const testing::TestParamInfo<QuantileCase>& info) {
                           return std::string(info.param.name);
                         });

struct TailCase {
  const char* name;
  double x, d1, d2;
  double expected;
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class UpperTail : public testing::TestWithParam<TailCase> {};

TEST_P(UpperTail, MatchesTheClosedForm) {
  const TailCase& c = GetParam();
  const std::optional<double> p = f_upper_tail(c.x, c.d1, c.d2);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(unrounded::f_upper_tail(c.x, c.d1, c.d2), c.expected, 1e-14 * c.expected);
  EXPECT_EQ(*p, to_significant_digits(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    ClosedForms, UpperTail,
    testing::Values(
        // The table value 6.94 is just below the exact quantile: (1 + 3.47)^-2 = 0.0500478.
        TailCase{"F_2_4_at_6_94", 6.94, 2, 4, 1.0 / (4.47 * 4.47)},
        // (1 + 9)^-1.
        TailCase{"F_2_2_at_9", 9, 2, 2, 0.1},
        // (1 + 13.5 * 2 / 3)^-1.5 = 10^-1.5.
        TailCase{"F_2_3_at_13_5", 13.5, 2, 3, std::pow(10.0, -1.5)},
        // (1 + 6.5 * 2 / 13)^-6.5 = 2^-6.5.
        TailCase{"F_2_13_at_6_5", 6.5, 2, 13, std::pow(2.0, -6.5)},
        // t^2 = 2: 1 - sqrt(2 / 4).
        TailCase{"F_1_2_at_2", 2, 1, 2, 1.0 - std::sqrt(0.5)},
        // No effect at all: the whole distribution lies above 0.
        TailCase{"F_2_4_at_0", 0, 2, 4, 1.0}),
    [](const testing::TestParamInfo<TailCase>& info) { return std::string(info.param.name); });

// Values of the regularized incomplete beta function I_y(d2 / 2, d1 / 2), y = d2 / (d2 + d1 f),
// worked out to 40 digits in arbitrary-precision arithmetic (mpmath's betainc), for odd first
// degrees, where no short closed form holds: the library's value within a few units of the
// last place, the figure that value's decimal of ten digits (rounded by hand).
struct PreciseTailCase {
  const char* name;
  double x, d1, d2;
  double value;      // to 40 digits
  double ten_digits; // the same rounded to ten significant digits
};

void PrintTo(const PreciseTailCase& c, std::ostream* os) { *os << c.name; }

class UpperTailToFullPrecision : public testing::TestWithParam<PreciseTailCase> {};

TEST_P(UpperTailToFullPrecision, MatchesTheValue) {
  const PreciseTailCase& c = GetParam();
  EXPECT_NEAR(unrounded::f_upper_tail(c.x, c.d1, c.d2), c.value, 5e-15 * c.value);
  EXPECT_EQ(f_upper_tail(c.x, c.d1, c.d2), c.ten_digits);
}

INSTANTIATE_TEST_SUITE_P(
    ArbitraryPrecision, UpperTailToFullPrecision,
    testing::Values(
        PreciseTailCase{"F_1_1_at_0_5", 0.5, 1, 1, 0.608173447969392729829, 0.6081734480},
        PreciseTailCase{"F_1_3_at_4", 4.0, 1, 3, 0.139325968558843176848, 0.1393259686},
        PreciseTailCase{"F_1_7_at_0_25", 0.25, 1, 7, 0.632407135689284216348, 0.6324071357},
        PreciseTailCase{"F_1_17_at_5_59", 5.59, 1, 17, 0.0302266254754268599255,
                        0.03022662548},
        PreciseTailCase{"F_1_54_at_2", 2.0, 1, 54, 0.163039186026342250056, 0.1630391860},
        PreciseTailCase{"F_1_162_at_12_5", 12.5, 1, 162, 0.000530772218304312176343,
                        0.0005307722183},
        PreciseTailCase{"F_1_162_at_100", 100.0, 1, 162, 1.22965806234592818657e-18,
                        1.229658062e-18},
        PreciseTailCase{"F_3_9_at_3_86", 3.86, 3, 9, 0.0500783853361235986358, 0.05007838534},
        PreciseTailCase{"F_5_13_at_1", 1.0, 5, 13, 0.455424432598998976474, 0.4554244326},
        PreciseTailCase{"F_3_179_at_2_5", 2.5, 3, 179, 0.0610614667243460764319,
                        0.06106146672},
        PreciseTailCase{"F_7_35_at_0_1", 0.1, 7, 35, 0.997995935641266259978, 0.9979959356},
        PreciseTailCase{"F_1_9_at_10000", 10000.0, 1, 9, 5.07308976620856260035e-15,
                        5.073089766e-15}),
    [](const testing::TestParamInfo<PreciseTailCase>& info) {
      return std::string(info.param.name);
    });

// For an even d1 (a = d1 / 2 an integer) the tail is a finite sum, here in long double:
// P(F > f) = y^b * sum over k < a of C(b + k - 1, k) x^k, b = d2 / 2, x = d1 f / (d1 f + d2),
// y = d2 / (d1 f + d2). Across the degrees the program meets and far into the tail, the
// library's value within 36 + 2 |ln P| units of the last place (P is the exponential of a
// sum of that size) and within 1.3e-14 of P, but for one point (d1 = 8, d2 = 179, f =
// 4.87: 4.5e-13 of P, 2000 units, where mpmath's betainc agrees with the sum): so within
// 1e-12, far below the ten digits kept; the figure within half a unit of its tenth digit.
long double even_first_degrees_tail(double f, int d1, int d2) {
  const long double s = static_cast<long double>(d1) * f + d2;
  const long double x = d1 * static_cast<long double>(f) / s;
  const long double y = d2 / s;
  const long double b = d2 / 2.0L;
  long double term = 1.0L;
  long double sum = 1.0L;
  for (int k = 1; k < d1 / 2; ++k) {
    term *= (b + k - 1) / k * x;
    sum += term;
  }
  return std::pow(y, b) * sum;
}

TEST(FDistribution, UpperTailAgainstTheFiniteSums) {
  for (const int d1 : {2, 4, 6, 8, 10}) {
    for (const int d2 : {1, 2, 3, 5, 9, 16, 17, 34, 54, 90, 162, 179}) {
      for (double f = 1e-3; f < 1e4; f *= 1.7) {
        const double want = static_cast<double>(even_first_degrees_tail(f, d1, d2));
        if (want < 1e-100) break;
        EXPECT_NEAR(unrounded::f_upper_tail(f, d1, d2), want, 1e-12 * want)
            << d1 << " " << d2 << " " << f;
        EXPECT_NEAR(*f_upper_tail(f, d1, d2), want, 5.01e-10 * want) << d1 << " " << d2 << " " << f;
      }
    }
  }
}

// Quantiles worked out to 40 digits as above (the 0.95 ones agree with the printed tables:
// 161.4, 4.45, 3.90, 2.87), the figures their decimals of ten digits; and across the degrees
// the library's tail at its quantile gives back the probability, to within 2e-14 of the tail
// (the upper tail is good to that relative to itself, also near 1: 1.5e-14 for F(1, 1) at its
// 1e-6 quantile, tan^2(pi 1e-6 / 2), which the quantile hits to a unit of the last place).
TEST(FDistribution, QuantilesToFullPrecision) {
  const struct {
    double p, d1, d2, want, ten_digits;
  } cases[] = {{0.95, 1, 1, 161.447638797588207726, 161.4476388},
               {0.95, 1, 17, 4.45132177246813173363, 4.451321772},
               {0.95, 1, 162, 3.89950243517661578652, 3.899502435},
               {0.95, 3, 36, 2.86626555094017945006, 2.866265551}};
  for (const auto& c : cases) {
    EXPECT_NEAR(unrounded::f_quantile(c.p, c.d1, c.d2), c.want, 5e-15 * c.want)
        << c.d1 << " " << c.d2;
    EXPECT_EQ(f_quantile(c.p, c.d1, c.d2), c.ten_digits) << c.d1 << " " << c.d2;
  }
  for (const double d1 : {1, 2, 3, 4, 7}) {
    for (const double d2 : {1, 2, 5, 13, 36, 162}) {
      for (const double p : {1e-6, 0.05, 0.5, 0.95, 0.999}) {
        const double x = unrounded::f_quantile(p, d1, d2);
        const double tail = unrounded::f_upper_tail(x, d1, d2);
        EXPECT_NEAR(tail, 1 - p, 2e-14 * (1 - p)) << d1 << " " << d2 << " " << p;
      }
    }
  }
}

// The figures are the library's values to ten significant digits, across the degrees and
// ratios a run meets: within half a unit of the tenth digit, and with no more digits.
TEST(FDistribution, FiguresHaveTenSignificantDigits) {
  const auto check = [](double figure, double value) {
    EXPECT_LE(std::fabs(figure - value), 5e-10 * std::fabs(value)) << value;
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, figure,
                                       std::chars_format::scientific);
    const std::string digits(text, written.ptr);
    // "1.805376474e-13": the digits before the exponent, less the point.
    const std::size_t significant =
        digits.find('e') - (digits.find('.') == std::string::npos ? 0 : 1);
    EXPECT_LE(significant, static_cast<std::size_t>(kSignificantDigits)) << digits;
  };
  for (const double d1 : {1, 2, 4}) {
    for (const double d2 : {1, 3, 17, 54, 162, 179}) {
      for (double f = 1e-3; f < 1e5; f *= 2.3)
        check(*f_upper_tail(f, d1, d2), unrounded::f_upper_tail(f, d1, d2));
      check(*f_critical_95(d1, d2), unrounded::f_quantile(0.95, d1, d2));
    }
  }
  for (double x = 0.5; x < 10; x += 0.5) check(*trigamma(x), unrounded::trigamma(x));
}

TEST(FDistribution, QuantileAndTailAreInverse) {
  const std::optional<double> x = f_critical_95(2, 4);
  ASSERT_TRUE(x.has_value());
  const std::optional<double> p = f_upper_tail(*x, 2, 4);
  ASSERT_TRUE(p.has_value());
  // Each rounded to ten digits: the quantile's rounding moves the tail by less than 1e-10.
  EXPECT_NEAR(*p, 0.05, 1e-10);
}

// Arguments outside the domain give no value and never throw.
TEST(FDistribution, OutsideTheDomainIsAbsent) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(f_upper_tail(1, 2, 0));
  EXPECT_FALSE(f_upper_tail(1, 0, 2));
  EXPECT_FALSE(f_upper_tail(1, -1, 2));
  EXPECT_FALSE(f_upper_tail(-0.5, 2, 4));
  EXPECT_FALSE(f_upper_tail(nan, 2, 4));
  EXPECT_FALSE(f_upper_tail(inf, 2, 4));
  EXPECT_FALSE(f_upper_tail(1, 2, inf));
  EXPECT_FALSE(f_critical_95(2, 0));
  EXPECT_FALSE(f_critical_95(0, 2));
  EXPECT_FALSE(f_critical_95(nan, 2));
  EXPECT_FALSE(f_quantile(1.0, 2, 4));
  EXPECT_FALSE(f_quantile(-0.1, 2, 4));
  EXPECT_FALSE(f_quantile(nan, 2, 4));
  EXPECT_EQ(f_quantile(0.0, 2, 4), 0.0);
}

// psi'(1/2) = pi^2 / 2, psi'(1) = pi^2 / 6, and psi'(x + 1) = psi'(x) - 1 / x^2.
TEST(Trigamma, KnownValues) {
  const double pi2 = std::acos(-1.0) * std::acos(-1.0);
  const struct {
    double x, value;
  } cases[] = {{0.5, pi2 / 2}, {1, pi2 / 6}, {1.5, pi2 / 2 - 4}, {2, pi2 / 6 - 1},
               {4.5, pi2 / 2 - 4 - 1 / 2.25 - 1 / 6.25 - 1 / 12.25}};
  for (const auto& c : cases) {
    EXPECT_NEAR(unrounded::trigamma(c.x), c.value, 1e-14) << c.x;
    EXPECT_EQ(trigamma(c.x), to_significant_digits(c.value)) << c.x;
  }
  EXPECT_FALSE(trigamma(0));
  EXPECT_FALSE(trigamma(-1));
  EXPECT_FALSE(trigamma(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(trigamma(std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace robust
