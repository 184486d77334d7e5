#include "analysis/f_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace robust {
namespace {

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
  EXPECT_NEAR(*x, c.expected, c.tolerance);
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
  EXPECT_NEAR(*p, c.expected, 1e-12 + 1e-9 * c.expected);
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

TEST(FDistribution, QuantileAndTailAreInverse) {
  const std::optional<double> x = f_critical_95(2, 4);
  ASSERT_TRUE(x.has_value());
  const std::optional<double> p = f_upper_tail(*x, 2, 4);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(*p, 0.05, 1e-12);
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
    const std::optional<double> got = trigamma(c.x);
    ASSERT_TRUE(got) << c.x;
    EXPECT_NEAR(*got, c.value, 1e-14) << c.x;
  }
  EXPECT_FALSE(trigamma(0));
  EXPECT_FALSE(trigamma(-1));
  EXPECT_FALSE(trigamma(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(trigamma(std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace robust
