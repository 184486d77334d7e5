#include "analysis/ieee_math.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace robust {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Within `units` units of the last place of `want` (the C library's value, which is within
// one or two of the true value for its log and exp).
::testing::AssertionResult within_units(double got, double want, double units) {
  if (std::fabs(got - want) <= units * kEpsilon * std::fabs(want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " against " << want;
}

TEST(IeeeMath, LnAcrossTheDoubles) {
  for (double x = 1e-320; x < 1e308; x *= 1.0717) {
    const double want = std::log(x);
    EXPECT_TRUE(within_units(ieee_ln(x), want, 4) || std::fabs(ieee_ln(x) - want) < 1e-16) << x;
  }
  EXPECT_EQ(ieee_ln(1.0), 0.0);
}

TEST(IeeeMath, ExpAcrossItsRange) {
  std::mt19937_64 engine(31);
  std::uniform_real_distribution<double> wide(-708, 709);
  std::uniform_real_distribution<double> narrow(-1, 1);
  for (int k = 0; k < 20000; ++k) {
    const double x = k % 2 ? wide(engine) : narrow(engine);
    EXPECT_TRUE(within_units(ieee_exp(x), std::exp(x), 3)) << x;
  }
  EXPECT_EQ(ieee_exp(0.0), 1.0);
  EXPECT_EQ(ieee_exp(710.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ieee_exp(-746.0), 0.0);
  // Subnormal results keep their few bits.
  EXPECT_NEAR(ieee_exp(-740.0), std::exp(-740.0), 1e-323);
  EXPECT_GT(ieee_exp(-745.0), 0.0);
  EXPECT_TRUE(std::isnan(ieee_exp(std::numeric_limits<double>::quiet_NaN())));
}

// Powers of ten as the correctly rounded reading of "1eK" (from_chars).
double read_power(int k) {
  const std::string text = "1e" + std::to_string(k);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(IeeeMath, PowersOfTenAreCorrectlyRounded) {
  for (int k = -22; k <= 22; ++k) {
    EXPECT_EQ(power_of_ten(k), read_power(k)) << k;
    EXPECT_EQ(ieee_exp10(k), read_power(k)) << k;
  }
}

// The reference in long double: e^(x ln 10) with 11 more bits than a double (the Windows
// build's pow is off by more than a hundred units at 10^-300).
TEST(IeeeMath, Exp10BetweenTheIntegers) {
  const long double ln10 = 2.302585092994045684017991454684364208L;
  for (double x = -300; x < 300; x += 0.6180339887) {
    const auto want = static_cast<double>(std::exp(static_cast<long double>(x) * ln10));
    EXPECT_TRUE(within_units(ieee_exp10(x), want, 4)) << x;
  }
  EXPECT_TRUE(within_units(ieee_exp10(-0.05), 0.89125093813374556, 2));
}

}  // namespace
}  // namespace robust
