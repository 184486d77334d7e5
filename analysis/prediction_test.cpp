#include "analysis/prediction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/statistics_test_fixture.h"

namespace robust {
namespace {

struct Analysis {
  RunState st;
  ResponseTable means;
  PooledAnova anova;
  StatisticsInput input() const { return StatisticsInput(st); }
};

Analysis analyse(const std::vector<int>& pooled) {
  Analysis a{test::pooling(test::worked_example(), pooled), {}, {}};
  a.means = response_table_mean(a.input());
  a.anova = *pooled_anova(a.input(), double_anova(a.input()));
  return a;
}

// With the worked example (level averages in the fixture). CI is the expected S/N's
// half-width, CONF the confirmation run's.
struct PredictionCase {
  const char* name;
  std::vector<int> pooled;
  FactorLevels levels;
  double sn, mean, n_eff;
  std::vector<int> used;
  double ci, conf, tolerance;
};

void PrintTo(const PredictionCase& c, std::ostream* os) { *os << c.name; }

// F0.95(1, 2) = 1.805 / 0.0975 = 18.512820512... (t with 2 degrees of freedom), which the F
// distribution gives to ten significant digits, 18.51282051; F0.95(1, 13) from the tables,
// 2.1604^2 = 4.6673.
constexpr double kF12 = 18.51282051;
constexpr double kF113 = 2.1604 * 2.1604;

std::vector<PredictionCase> prediction_cases() {
  return {
      // Nothing pooled, every factor at level 1: S/N 10 + 0 + 3 + 1 = 14; mean 50 + 0 + 2
      // + 0 + 0 + 0 + 0 + 3 + 0 = 55; n_eff = 18 / (1 + 1 + 7 * 2) = 1.125; Ve' = 6:
      // CI sqrt(18.5128 * 6 / 1.125) = 9.9366, CONF sqrt(18.5128 * 6 * (1 / 1.125 + 1))
      // = 14.4849.
      {"OptimumNothingPooled",
       {},
       {0, 1, 1, 1, 1, 1, 1, 1, 1},
       14,
       55,
       1.125,
       {1, 2, 3, 4, 5, 6, 7, 8},
       std::sqrt(kF12 * 6 / 1.125),
       std::sqrt(kF12 * 6 * (1 / 1.125 + 1)),
       1e-9},
      // As the run pools (1, 4 to 8): only factors 2 and 3 are used. S/N 10 + (7 - 10)
      // + (10 - 10) = 7; mean 50 + (48 - 50) + (50 - 50) = 48 (the effects of factors 5 and
      // 7 on the mean are left out with them); n_eff = 18 / 5 = 3.6; Ve' = 12 / 13:
      // CI sqrt(4.6673 * 0.923077 / 3.6) = 1.0939, CONF sqrt(4.6673 * 0.923077 * 1.27778)
      // = 2.3462.
      {"NewSettingPooledAsMarked",
       {1, 4, 5, 6, 7, 8},
       {0, 1, 3, 2, 2, 3, 1, 2, 3},
       7,
       48,
       3.6,
       {2, 3},
       std::sqrt(kF113 * 12 / 13 / 3.6),
       std::sqrt(kF113 * 12 / 13 * (1 / 3.6 + 1)),
       2e-4},
      // Level 0 leaves factor 3 out: S/N 13, mean 52, n_eff = 18 / 3 = 6.
      {"LevelZeroLeavesAFactorOut",
       {1, 4, 5, 6, 7, 8},
       {0, 1, 1, 0, 1, 1, 1, 1, 1},
       13,
       52,
       6,
       {2},
       std::sqrt(kF113 * 12 / 13 / 6),
       std::sqrt(kF113 * 12 / 13 * (1.0 / 6 + 1)),
       2e-4},
  };
}

class PredictionAtSetting : public testing::TestWithParam<PredictionCase> {};

TEST_P(PredictionAtSetting, WorkedByHand) {
  const PredictionCase& c = GetParam();
  const Analysis a = analyse(c.pooled);
  const std::optional<Prediction> p = predict(a.input(), a.means, a.anova, c.levels);
  ASSERT_TRUE(p.has_value());
  EXPECT_DOUBLE_EQ(p->sn, c.sn);
  EXPECT_DOUBLE_EQ(p->mean, c.mean);
  EXPECT_DOUBLE_EQ(p->n_eff, c.n_eff);
  EXPECT_EQ(p->factors_used, c.used);
  ASSERT_TRUE(p->sn_ci95 && p->sn_ci95_confirmation);
  EXPECT_NEAR(*p->sn_ci95, c.ci, c.tolerance);
  EXPECT_NEAR(*p->sn_ci95_confirmation, c.conf, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, PredictionAtSetting, testing::ValuesIn(prediction_cases()),
                         [](const testing::TestParamInfo<PredictionCase>& info) {
                           return std::string(info.param.name);
                         });

// With every factor pooled nothing is used: the grand means on 18 experiments, no interval.
TEST(Prediction, EverythingPooledHasNoInterval) {
  const Analysis a = analyse({1, 2, 3, 4, 5, 6, 7, 8});
  const std::optional<Prediction> p =
      predict(a.input(), a.means, a.anova, {0, 1, 1, 1, 1, 1, 1, 1, 1});
  ASSERT_TRUE(p.has_value());
  EXPECT_DOUBLE_EQ(p->sn, 10);
  EXPECT_DOUBLE_EQ(p->mean, 50);
  EXPECT_DOUBLE_EQ(p->n_eff, 18);
  EXPECT_TRUE(p->factors_used.empty());
  EXPECT_FALSE(p->sn_ci95);
  EXPECT_FALSE(p->sn_ci95_confirmation);
}

// A level the factor does not have gives no prediction; levels of slots above nf are not read.
TEST(Prediction, LevelOutsideTheFactorIsRefused) {
  Analysis a = analyse({});
  EXPECT_FALSE(predict(a.input(), a.means, a.anova, {0, 3, 1, 1, 1, 1, 1, 1, 1}));  // 2 levels
  EXPECT_FALSE(predict(a.input(), a.means, a.anova, {0, 1, 4, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(predict(a.input(), a.means, a.anova, {0, 1, 1, 1, 1, 1, 1, 1, -1}));
  a.st.factors.NF = 7;
  EXPECT_TRUE(predict(a.input(), a.means, a.anova, {0, 1, 1, 1, 1, 1, 1, 1, 9}));
}

// One observation y = OFFSET + a(B) * b(C), a and b 2, 1, 0 at levels 1, 2, 3 of factors 2
// and 3 (L18 columns 2 and 3 hold each pair of levels twice): the means of B and of C are
// OFFSET + 2, + 1, + 0, the grand mean OFFSET + 1, the experiment means run from OFFSET to
// OFFSET + 4. The additive model at B3 C3 predicts OFFSET + 1 - 1 - 1 = OFFSET - 1, below
// every experiment; at B2 C2 OFFSET + 1, inside.
struct FlagCase {
  const char* name;
  float offset;
  FactorLevels levels;
  bool outside, below_zero;
};

class PredictionFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(PredictionFlags, WorkedByHand) {
  const FlagCase& c = GetParam();
  RunState st = test::worked_example();
  const StatisticsInput input(st);
  st.response.NOBS = 1;
  constexpr float kEffect[] = {0, 2, 1, 0};
  for (int i = 1; i <= kExperiments; ++i) {
    const ExperimentInput experiment = input.experiment[i];
    const float effect = kEffect[experiment.level[2]] * kEffect[experiment.level[3]];
    st.obs.y[i] = {0, c.offset + effect};
  }
  const PooledAnova anova = *pooled_anova(input, double_anova(input));
  const std::optional<Prediction> p = predict(input, response_table_mean(input), anova, c.levels);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->mean, c.offset + (c.levels[2] == 3 ? -1 : 1), 1e-12);
  EXPECT_EQ(p->mean_outside_observed, c.outside);
  EXPECT_EQ(p->mean_below_zero_for_positive_data, c.below_zero);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PredictionFlags,
    testing::Values(
        // data 0..4, prediction -1: outside, and below zero though no observation is
        FlagCase{"BelowZero", 0, {0, 0, 3, 3, 0, 0, 0, 0, 0}, true, true},
        // data 3..7, prediction 2: outside, still positive
        FlagCase{"OutsideAbove0", 3, {0, 0, 3, 3, 0, 0, 0, 0, 0}, true, false},
        // data -0.5..3.5: a negative observation, so a prediction of -1.5 is only outside
        FlagCase{"NegativeData", -0.5f, {0, 0, 3, 3, 0, 0, 0, 0, 0}, true, false},
        // B2 C2: the grand mean, inside
        FlagCase{"Inside", 0, {0, 0, 2, 2, 0, 0, 0, 0, 0}, false, false}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robust
