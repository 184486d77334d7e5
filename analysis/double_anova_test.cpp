#include "analysis/double_anova.h"

#include <gtest/gtest.h>

#include "analysis/anova.h"
#include "analysis/statistics_test_fixture.h"

namespace robust {
namespace {

// The worked example's deviations d from the mean, S/N = BASE + SCALE * d.
RunState spread_around(double base, double scale) {
  RunState st = test::worked_example();
  for (int i = 1; i <= kExperiments; ++i)
    st.sn.SNVAL[i] = static_cast<float>(base + scale * (test::kWorkedSn[i] - 10));
  return st;
}

// By hand (see the fixture): total 132, factor 2 108, factor 3 12, the others 0, error 12.
TEST(DoubleAnova, WorkedExample) {
  const RunState st = test::worked_example();
  const DoubleAnova anova = double_anova(StatisticsInput(st));
  EXPECT_DOUBLE_EQ(anova.mean, 10);
  EXPECT_DOUBLE_EQ(anova.total_ss, 132);
  EXPECT_DOUBLE_EQ(anova.error_ss, 12);
  const double ss[] = {0, 0, 108, 12, 0, 0, 0, 0, 0};
  for (int f = 1; f <= 8; ++f) {
    EXPECT_DOUBLE_EQ(anova.ss[f], ss[f]) << f;
    EXPECT_DOUBLE_EQ(anova.contribution_percent[f], 100 * ss[f] / 132) << f;
  }
}

// S/N ratios 39.9 + 0.02 d, between 39.82 and 40.00 dB: every sum is 0.0004 times the worked
// example's, less the rounding of the singles (4e-6 dB each at most, 2e-4 of a deviation of
// 0.02). The reports' single precision, which subtracts two sums near 28,700, has the error
// below zero on the same values.
TEST(DoubleAnova, SmallSpreadAroundALargeMean) {
  const RunState st = spread_around(39.9, 0.02);
  const StatisticsInput input(st);
  const DoubleAnova anova = double_anova(input);
  const double tolerance = 1e-3;  // relative
  EXPECT_NEAR(anova.mean, 39.9, 1e-5);
  EXPECT_NEAR(anova.total_ss, 0.0528, 0.0528 * tolerance);
  EXPECT_NEAR(anova.ss[2], 0.0432, 0.0432 * tolerance);
  EXPECT_NEAR(anova.ss[3], 0.0048, 0.0048 * tolerance);
  EXPECT_NEAR(anova.error_ss, 0.0048, 0.0048 * tolerance);
  for (int f : {1, 4, 5, 6, 7, 8}) EXPECT_NEAR(anova.ss[f], 0, 1e-8) << f;

  FactorSet factors;
  factors.NF = 8;
  factors.factor[1].NLEV = 2;
  factors.factor[1].DOF = 1;
  factors.factor[1].NPL = 9;
  SnVector sn{};
  for (int i = 1; i <= kExperiments; ++i) sn[i] = input.experiment[i].SNVAL;
  Anova single;
  compute_level_averages(factors, sn, single);
  compute_variance(factors, sn, single);
  EXPECT_TRUE(precision_lost(single));
  EXPECT_LT(single.ERRSQ, 0.0f);
}

// Rounding may take the total a little below the factors' sum: the error is then 0, never
// negative. All S/N ratios equal leave nothing at all.
TEST(DoubleAnova, TheErrorIsNeverNegative) {
  RunState st = test::worked_example();
  const StatisticsInput input(st);
  for (int i = 1; i <= kExperiments; ++i) st.sn.SNVAL[i] = 0.1f;
  const DoubleAnova flat = double_anova(input);
  EXPECT_EQ(flat.error_ss, 0);
  EXPECT_EQ(flat.contribution_percent[2], 0);
  for (double base : {39.9, 94.5, 412.3, -27.1}) {
    // Purely additive S/N ratios (factor 2's effects alone): the error is rounding only.
    for (int i = 1; i <= kExperiments; ++i)
      st.sn.SNVAL[i] =
          static_cast<float>(base + 0.1 * (3 - 3 * input.experiment[i].level[2] + 3));
    const DoubleAnova anova = double_anova(input);
    EXPECT_GE(anova.error_ss, 0) << base;
    EXPECT_LT(anova.error_ss, 1e-9 * anova.total_ss) << base;
  }
}

}  // namespace
}  // namespace robust
