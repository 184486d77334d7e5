#include "analysis/model_prediction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/observation_anova.h"
#include "analysis/statistics_test_fixture.h"

namespace robust {
namespace {

// F0.95(1, d) = t0.975(d)^2 from the printed tables.
constexpr double kF136 = 2.0281 * 2.0281;
constexpr double kF115 = 2.1314 * 2.1314;

ResponseModel sn_model_with(const StatisticsInput& input, double replicate_variance) {
  const DoubleAnova sums = double_anova(input);
  const SnEffects effects = sn_effects(input, sums, ReplicateError{replicate_variance, 36});
  return sn_model(input, response_table_sn(input), sums, effects.test);
}

const FactorLevels kLevelOne = {0, 1, 1, 1, 1, 1, 1, 1, 1};

// The worked example against a replicate variance of 2 (effect_test_test.cpp): factor 2 alone
// is significant. Its model: SS 108 on 2; the residual (132 - 108) / (17 - 2) = 1.6 is below
// the replicate variance, which is taken, on 36 degrees of freedom. At every level 1: S/N
// 10 + (13 - 10) = 13, n_eff 18 / 3 = 6; half-widths sqrt(F * 2 / 6) = 1.1710 for the expected
// S/N ratio, sqrt(F * 2 * (1 / 6 + 1)) = 3.0978 for one confirmation run and
// sqrt(F * 2 * (1 / 6 + 1 / 3)) = 2.0281 for three.
TEST(ModelPrediction, TheSnRatioWithTheReplicateError) {
  const RunState st = test::worked_example();
  const StatisticsInput input(st);
  const ResponseModel model = sn_model_with(input, 2);
  EXPECT_EQ(model.factors, std::vector<int>{2});
  EXPECT_FALSE(model.interaction);
  EXPECT_NEAR(model.ss, 108, 1e-9);
  EXPECT_EQ(model.dof, 2);
  ASSERT_TRUE(model.error);
  EXPECT_EQ(model.error->source, ModelError::Source::kReplicate);
  EXPECT_EQ(model.error->variance, 2);
  EXPECT_EQ(model.error->dof, 36);
  EXPECT_NEAR(model.error->f_95, kF136, 2e-3);

  const PredictedValue p = predict_value(model, kLevelOne);
  EXPECT_NEAR(p.value, 13, 1e-12);
  EXPECT_EQ(p.factors_used, std::vector<int>{2});
  EXPECT_DOUBLE_EQ(p.n_eff, 6);
  EXPECT_NEAR(*p.half_width(), std::sqrt(kF136 * 2 / 6), 1e-3);
  EXPECT_NEAR(*p.confirmation_half_width(), std::sqrt(kF136 * 2 * (1.0 / 6 + 1)), 1e-3);
  EXPECT_NEAR(*p.confirmation_half_width(3), std::sqrt(kF136 * 2 * (1.0 / 6 + 1.0 / 3)), 1e-3);
  EXPECT_FALSE(p.confirmation_half_width(0));
  // factor 2 left out: the overall mean, n_eff 18
  const PredictedValue left_out = predict_value(model, {0, 1, 0, 1, 1, 1, 1, 1, 1});
  EXPECT_NEAR(left_out.value, 10, 1e-12);
  EXPECT_TRUE(left_out.factors_used.empty());
  EXPECT_DOUBLE_EQ(left_out.n_eff, 18);
}

// A replicate variance of 1.5, below the residual 1.6 on 15 degrees of freedom: the residual.
// (Factor 3 and the interaction, F = 6 / 1.5 = 4, p = (11 / 9)^-18 = 0.027, Holm 8 * 0.027,
// stay out of the model.)
TEST(ModelPrediction, TheLargerErrorIsTaken) {
  const RunState st = test::worked_example();
  const ResponseModel model = sn_model_with(StatisticsInput(st), 1.5);
  EXPECT_EQ(model.factors, std::vector<int>{2});
  ASSERT_TRUE(model.error);
  EXPECT_EQ(model.error->source, ModelError::Source::kResidual);
  EXPECT_NEAR(model.error->variance, 1.6, 1e-12);
  EXPECT_EQ(model.error->dof, 15);
  EXPECT_NEAR(model.error->f_95, kF115, 2e-3);
}

// A replicate variance of 0.1 makes factors 2 and 3 and the interaction significant (F 540,
// 60, 60): the cells of factors 1 and 2 (DOF 1 + 2 + 2 = 5) and factor 3 (2), SS 0 + 108 + 12
// + 12 = 132, the whole total, so the residual is 0 on 10 and the replicate error is taken. At
// every level 1: 10 + (cell 14 - 10) + (11 - 10) = 15, n_eff 18 / 8 = 2.25. Factor 1 left out:
// no cell; factor 2's own effect 13 - 10 and factor 3's: 14, n_eff 18 / 5 = 3.6.
TEST(ModelPrediction, ASignificantInteractionPredictsFromItsCell) {
  const RunState st = test::worked_example();
  const ResponseModel model = sn_model_with(StatisticsInput(st), 0.1);
  EXPECT_TRUE(model.interaction);
  EXPECT_EQ(model.factors, (std::vector<int>{2, 3}));
  EXPECT_EQ(model.cell_dof, 5);
  EXPECT_EQ(model.dof, 7);
  EXPECT_NEAR(model.ss, 132, 1e-9);
  EXPECT_EQ(model.error->source, ModelError::Source::kReplicate);

  const PredictedValue cell = predict_value(model, kLevelOne);
  EXPECT_TRUE(cell.interaction_used);
  EXPECT_NEAR(cell.value, 15, 1e-12);
  EXPECT_EQ(cell.factors_used, (std::vector<int>{1, 2, 3}));
  EXPECT_DOUBLE_EQ(cell.n_eff, 2.25);

  const PredictedValue no_cell = predict_value(model, {0, 0, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_FALSE(no_cell.interaction_used);
  EXPECT_NEAR(no_cell.value, 14, 1e-12);
  EXPECT_EQ(no_cell.factors_used, (std::vector<int>{2, 3}));
  EXPECT_DOUBLE_EQ(no_cell.n_eff, 3.6);
}

// The mean, three observations ybar - 0.5, ybar + 1.5, ybar - 1 per experiment: pure error
// 18 * 3.5 = 63 on 36, 1.75; factors 2, 5 and 7 significant (observation_anova_test.cpp), SS
// 144 + 144 + 252 = 540 on 6, which is all of 3 * sum (ybar - 50)^2 = 3 * 180: the residual is
// 0 and the pure error is taken. At every level 1: 50 + 2 + 0 + 3 = 55; n_eff 18 * 3 / 7;
// half-widths sqrt(F * 1.75 * 7 / 54) = 0.9660 and, for a run of three observations,
// sqrt(F * 1.75 * (7 / 54 + 1 / 3)) = 1.8253.
TEST(ModelPrediction, TheMeanFromTheObservations) {
  RunState st = test::worked_example();
  const StatisticsInput input(st);
  for (int i = 1; i <= kExperiments; ++i) {
    const float ybar = static_cast<float>(test::worked_mean(i));
    st.obs.y[i] = {0, ybar - 0.5f, ybar + 1.5f, ybar - 1.0f};
  }
  const std::optional<EffectTest> test = observation_anova(input);
  const ResponseModel model =
      mean_model(input, response_table_mean(input), experiment_means(input), test);
  EXPECT_EQ(model.factors, (std::vector<int>{2, 5, 7}));
  EXPECT_NEAR(model.ss, 540, 1e-9);
  EXPECT_EQ(model.values_per_run, 3);
  ASSERT_TRUE(model.error);
  EXPECT_EQ(model.error->source, ModelError::Source::kReplicate);
  EXPECT_NEAR(model.error->variance, 1.75, 1e-12);
  EXPECT_EQ(model.error->dof, 36);

  const PredictedValue p = predict_value(model, kLevelOne);
  EXPECT_NEAR(p.value, 55, 1e-9);
  EXPECT_DOUBLE_EQ(p.n_eff, 54.0 / 7);
  EXPECT_NEAR(*p.half_width(), std::sqrt(kF136 * 1.75 * 7 / 54), 1e-3);
  EXPECT_NEAR(*p.confirmation_half_width(), std::sqrt(kF136 * 1.75 * (7.0 / 54 + 1.0 / 3)), 1e-3);
}

// Nothing tests the mean with one observation per experiment, nor with three equal ones,
// which leave the analysis of the observations no pure error and so no p-values: the grand
// mean, with the residual of all 18, NOBS * sum (ybar - 50)^2 = NOBS * 180 on 17, and n_eff
// 18 NOBS. No interval of the expected mean; that of a confirmation run, F(1, 17) = 2.1098^2,
// F * 180 / 17 * (1 / 18 + 1) either way.
TEST(ModelPrediction, TheMeanWhenNothingTestsIt) {
  for (const int nobs : {1, 3}) {
    SCOPED_TRACE(nobs);
    RunState st = test::worked_example();
    const StatisticsInput input(st);
    st.response.NOBS = nobs;
    for (int i = 1; i <= kExperiments; ++i)
      for (int k = 1; k <= nobs; ++k) st.obs.y[i][k] = static_cast<float>(test::worked_mean(i));
    const std::optional<EffectTest> test = observation_anova(input);
    EXPECT_EQ(test.has_value(), nobs > 1);
    const ResponseModel model =
        mean_model(input, response_table_mean(input), experiment_means(input), test);
    EXPECT_TRUE(model.factors.empty());
    ASSERT_TRUE(model.error);
    EXPECT_EQ(model.error->source, ModelError::Source::kResidual);
    EXPECT_NEAR(model.error->variance, nobs * 180.0 / 17, 1e-9);
    EXPECT_EQ(model.error->dof, 17);
    EXPECT_FALSE(model.tested);
    const PredictedValue p = predict_value(model, kLevelOne);
    EXPECT_NEAR(p.value, 50, 1e-9);
    EXPECT_DOUBLE_EQ(p.n_eff, 18 * nobs);
    EXPECT_FALSE(p.half_width());
    EXPECT_NEAR(*p.confirmation_half_width(),
                std::sqrt(2.1098 * 2.1098 * 180 / 17 * (1.0 / 18 + 1)), 1e-3);
  }
}

// A level outside a factor's levels gives no prediction; the flags of the mean come along.
TEST(ModelPrediction, BothValuesAtASetting) {
  const RunState st = test::worked_example();
  const StatisticsInput input(st);
  const ResponseModel sn = sn_model_with(input, 2);
  const ResponseModel mean = mean_model(input, response_table_mean(input),
                                        experiment_means(input), observation_anova(input));
  EXPECT_FALSE(predict_from_effects(input, sn, mean, {0, 3, 1, 1, 1, 1, 1, 1, 1}));
  const std::optional<ModelPrediction> p = predict_from_effects(input, sn, mean, kLevelOne);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->sn.value, 13, 1e-12);
  EXPECT_NEAR(p->mean.value, 55, 1e-9);
  EXPECT_FALSE(p->flags.mean_outside_observed);  // 55 is experiment 1's own mean
}

}  // namespace
}  // namespace robust
