#include "analysis/observation_anova.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/statistics_test_fixture.h"

namespace robust {
namespace {

// The worked example's experiment means (factor 2 52 50 48, factor 5 50 48 52, factor 7
// 53 49 48, the others 50; grand mean 50) with the three observations ybar - 2, ybar + 6,
// ybar - 4 of each experiment. By hand:
//   pure error: 18 * (4 + 36 + 16) = 1008 on 18 * 2 = 36 degrees of freedom, MS 28;
//   factor 2: 3 * 6 * (4 + 0 + 4) = 144, MS 72, F = 72 / 28 = 2.571; factor 5 the same;
//   factor 7: 3 * 6 * (9 + 1 + 4) = 252, MS 126, F = 4.5; every other factor 0.
// P(F(2, d) > x) = (1 + 2x / d)^(-d / 2): factor 2 (1 + 1 / 7)^-18 = (7 / 8)^18 = 0.0901,
// factor 7 (1 + 0.25)^-18 = 0.8^18 = 0.0180, on either side of the printed F0.95(2, 36) =
// 3.26. The means are additive in factors 2, 5 and 7, so the interaction of factors 1 and 2
// has SS 0, F 0 and p 1. Holm over the eight factors and the interaction: 0.0180 * 9 = 0.162
// for factor 7, 0.0901 * 8 = 0.721 for factors 2 and 5 (the later one raised to it), 1 for
// the rest: none significant.
RunState spread_observations(float spread) {
  RunState st = test::worked_example();
  for (int i = 1; i <= kExperiments; ++i) {
    const float ybar = static_cast<float>(test::worked_mean(i));
    st.obs.y[i] = {0, ybar - spread, ybar + 3 * spread, ybar - 2 * spread};
  }
  return st;
}

TEST(ObservationAnova, WorkedByHand) {
  const RunState st = spread_observations(2);
  const std::optional<EffectTest> anova = observation_anova(StatisticsInput(st));
  ASSERT_TRUE(anova);
  EXPECT_DOUBLE_EQ(anova->error->ss, 1008);
  EXPECT_DOUBLE_EQ(anova->error->dof, 36);
  EXPECT_DOUBLE_EQ(anova->error->variance, 28);
  ASSERT_EQ(anova->factors.size(), 8u);
  const double ss[] = {0, 0, 144, 0, 0, 144, 0, 252, 0};
  const double p2 = std::pow(7.0 / 8, 18);
  const double p7 = std::pow(0.8, 18);
  const double p[] = {0, 1, p2, 1, 1, p2, 1, p7, 1};
  const double holm[] = {0, 1, 8 * p2, 1, 1, 8 * p2, 1, 9 * p7, 1};
  for (const EffectRow& factor : anova->factors) {
    const int f = factor.slot;
    SCOPED_TRACE("factor " + std::to_string(f));
    EXPECT_NEAR(factor.ss, ss[f], 1e-9);
    EXPECT_EQ(factor.dof, f == 1 ? 1 : 2);
    EXPECT_NEAR(factor.ms, ss[f] / factor.dof, 1e-9);
    ASSERT_TRUE(factor.f && factor.p && factor.p_holm);
    EXPECT_NEAR(*factor.f, ss[f] / factor.dof / 28, 1e-12);
    EXPECT_NEAR(*factor.p, p[f], 1e-9);
    EXPECT_NEAR(*factor.p_holm, holm[f], 1e-9);
    EXPECT_FALSE(factor.significant);
  }
  ASSERT_TRUE(anova->interaction);
  EXPECT_EQ(anova->interaction->slot, 0);
  EXPECT_NEAR(anova->interaction->ss, 0, 1e-9);
  EXPECT_EQ(anova->interaction->dof, 2);
  EXPECT_NEAR(*anova->interaction->p, 1, 1e-9);
  EXPECT_NEAR(*anova->interaction->p_holm, 1, 1e-9);
  EXPECT_GT(*anova->factors[6].f, 3.26);  // beyond the printed 5 % point ...
  EXPECT_LT(*anova->factors[6].p, 0.05);  // ... and so its raw p below 5 %
  EXPECT_LT(*anova->factors[1].f, 3.26);
  EXPECT_GT(*anova->factors[1].p, 0.05);
}

// A quarter of the spread: MS 28 / 16 = 1.75, F 41.1 and 72; p (1 + 41.14 / 18)^-18 and
// (1 + 4)^-18, far below 0.05 / 9: factors 2, 5 and 7 significant.
TEST(ObservationAnova, StrongEffectsAreSignificant) {
  const RunState st = spread_observations(0.5f);
  const std::optional<EffectTest> anova = observation_anova(StatisticsInput(st));
  ASSERT_TRUE(anova);
  EXPECT_DOUBLE_EQ(anova->error->variance, 1.75);
  for (const EffectRow& factor : anova->factors)
    EXPECT_EQ(factor.significant, factor.slot == 2 || factor.slot == 5 || factor.slot == 7)
        << factor.slot;
  EXPECT_NEAR(*anova->factors[6].p, std::pow(5.0, -18), 1e-20);
}

// One observation has no pure error; equal observations a pure error of 0, where no F exists.
TEST(ObservationAnova, NoPureError) {
  RunState st = spread_observations(2);
  const StatisticsInput input(st);
  st.response.NOBS = 1;
  EXPECT_FALSE(observation_anova(input));
  const RunState equal = spread_observations(0);
  const std::optional<EffectTest> flat = observation_anova(StatisticsInput(equal));
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->error->variance, 0);
  for (const EffectRow& factor : flat->factors) {
    EXPECT_FALSE(factor.f || factor.p || factor.p_holm);
    EXPECT_FALSE(factor.significant);
  }
}

}  // namespace
}  // namespace robust
