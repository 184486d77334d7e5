#include "results/run_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "results/results_test_fixture.h"

namespace robust {
namespace {

// F0.95(1, 13) from the printed tables.
constexpr double kF113 = 4.667;

TEST(StatisticsInput, TakesTheFiguresOfTheRun) {
  const RunState st = test::worked_run();
  const StatisticsInput input(st);
  EXPECT_EQ(input.nf, 8);
  EXPECT_EQ(input.NOBS, 3);
  for (int i = 1; i <= kExperiments; ++i) {
    SCOPED_TRACE("experiment " + std::to_string(i));
    for (int f = 1; f <= 8; ++f) EXPECT_EQ(input.experiment[i].level[f], kL18[i][f]);
    EXPECT_EQ(input.experiment[i].SNVAL, test::kWorkedSn[i]);
    // the observations as read, not their distances from the ideal value
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(input.experiment[i].observation[k], st.obs.y[i][k]);
  }
  const float factsq[] = {0, 0, 108, 12, 0, 0, 0, 0, 0};
  for (int f = 1; f <= 8; ++f) {
    SCOPED_TRACE("factor " + std::to_string(f));
    const FactorInput& factor = input.factor[f];
    EXPECT_EQ(factor.NLEV, f == 1 ? 2 : 3);
    EXPECT_EQ(factor.DOF, f == 1 ? 1 : 2);
    EXPECT_EQ(factor.FACTSQ, factsq[f]);
    EXPECT_EQ(factor.MEANSQ, factsq[f] / factor.DOF);
    EXPECT_EQ(factor.POOLABLE, f != 2 && f != 3);
    for (int l = 1; l <= factor.NLEV; ++l) EXPECT_EQ(factor.MFCT[l], st.anova.MFCT[f][l]);
  }
  EXPECT_EQ(input.factor[2].MFCT[1], 13.0f);
  EXPECT_EQ(input.ERRSQ, 12.0f);
  EXPECT_EQ(input.DOFERR, 2);
  EXPECT_EQ(input.TOTSUMSQ, 132.0f);
  EXPECT_EQ(input.OVMEAN, 10.0f);
}

// With a three-level factor 1 the factors sit one column to the right: factor 1's level in
// experiment 4 is LNUM(4, 2) = 2, factor 7's in experiment 18 is LNUM(18, 8) = 1.
TEST(StatisticsInput, AThreeLevelFirstFactorIsReadFromColumnTwo) {
  RunState st;
  test::set_up_factors(st, 7, true);
  const StatisticsInput input(st);
  EXPECT_EQ(input.experiment[4].level[1], 2);
  EXPECT_EQ(input.experiment[18].level[7], 1);
  for (int i = 1; i <= kExperiments; ++i)
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(input.experiment[i].level[f], kL18[i][f + 1]);
}

// Factors 2 and 3 are the only ones not pooled: SSe' = 12 on 2 + 1 + 5 * 2 = 13 degrees of
// freedom. At the optimum (every level 1) the pooled prediction: S/N = 10 + 3 + 1 = 14 and the
// mean 50 + 2 + 0 = 52, n_eff = 18 / (1 + 2 + 2) = 3.6; the half-widths sqrt(F * Ve' / n_eff)
// and sqrt(F * Ve' * (1 / n_eff + 1)) with Ve' = 12 / 13.
TEST(RunStatistics, PredictsFromThePooledAnalysisAtTheOptimumLevels) {
  const RunState st = test::worked_run();
  const RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  ASSERT_TRUE(stats.pooled);
  EXPECT_EQ(stats.pooled->pooled, (std::vector<int>{1, 4, 5, 6, 7, 8}));
  EXPECT_DOUBLE_EQ(stats.pooled->error.dof, 13);
  ASSERT_TRUE(stats.optimum);
  const SettingPrediction& optimum = *stats.optimum;
  EXPECT_EQ(optimum.kind, SettingPrediction::Kind::kOptimum);
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(optimum.levels[f], 1) << f;
  EXPECT_EQ(optimum.sn_all_factors, 14.0f);
  ASSERT_TRUE(optimum.prediction_pooled);
  const Prediction& p = *optimum.prediction_pooled;
  EXPECT_DOUBLE_EQ(p.sn, 14);
  EXPECT_NEAR(p.mean, 52, 1e-12);
  EXPECT_DOUBLE_EQ(p.n_eff, 3.6);
  EXPECT_EQ(p.factors_used, (std::vector<int>{2, 3}));
  ASSERT_TRUE(p.sn_ci95 && p.sn_ci95_confirmation);
  EXPECT_NEAR(*p.sn_ci95, std::sqrt(kF113 * 12 / 13 / 3.6), 1e-3);
  EXPECT_NEAR(*p.sn_ci95_confirmation, std::sqrt(kF113 * 12 / 13 * (1 / 3.6 + 1)), 1e-3);
}

// The worked run's observations (ybar - 0.25, + 0.75, - 0.5) vary little within each
// experiment: the replicate error of the S/N ratios is small, and factors 2 and 3 and the
// interaction (SS 108, 12, 12) are significant, factor 1 (SS 0) not. On the mean the pure
// error 18 * (0.0625 + 0.5625 + 0.25) / 36 = 0.4375 makes factors 2, 5 and 7 significant
// (observation_anova_test.cpp). Roles: A, B through their interaction and C robustness, E
// and G adjustment. At the optimum the S/N ratio of the cell: 10 + (14 - 10) + (11 - 10) = 15,
// n_eff 18 / (1 + 5 + 2); the model takes every sum of squares (132), so its residual is 0 and
// the replicate error is its error. The mean: 50 + 2 + 0 + 3 = 55, n_eff 54 / 7.
TEST(RunStatistics, TheEffectsFoundTheirRolesAndTheirPrediction) {
  const RunState st = test::worked_run();
  const RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  ASSERT_TRUE(stats.replicate);
  EXPECT_EQ(stats.replicate->dof, 36);
  EXPECT_FALSE(stats.randomization);  // not the verdict, so not run
  EXPECT_EQ(stats.sn_effects.method, EffectMethod::kReplicate);
  const std::string roles = "RRR-A-A-";
  for (int f = 1; f <= 8; ++f) {
    const Role want = roles[f - 1] == 'R'   ? Role::kRobustness
                      : roles[f - 1] == 'A' ? Role::kAdjustment
                                            : Role::kNone;
    EXPECT_EQ(stats.roles[f], want) << f;
  }
  ASSERT_TRUE(stats.sn_cells && stats.mean_cells);
  EXPECT_DOUBLE_EQ((*stats.sn_cells)[1][1], 14);
  EXPECT_NEAR((*stats.mean_cells)[1][1], (55 + 49 + 52) / 3.0, 1e-9);  // experiments 1 to 3

  const ModelPrediction& p = *stats.optimum->prediction;
  EXPECT_NEAR(p.sn.value, 15, 1e-12);
  EXPECT_TRUE(p.sn.interaction_used);
  EXPECT_EQ(p.sn.factors_used, (std::vector<int>{1, 2, 3}));
  EXPECT_DOUBLE_EQ(p.sn.n_eff, 2.25);
  ASSERT_TRUE(p.sn.error);
  EXPECT_EQ(p.sn.error->source, ModelError::Source::kReplicate);
  EXPECT_EQ(p.sn.error->variance, stats.replicate->variance);
  EXPECT_NEAR(p.mean.value, 55, 1e-9);
  EXPECT_EQ(p.mean.factors_used, (std::vector<int>{2, 5, 7}));
  EXPECT_DOUBLE_EQ(p.mean.n_eff, 54.0 / 7);
  EXPECT_FALSE(p.flags.mean_outside_observed);
}

// One observation per experiment: no replicate error, and the randomization test is run as
// the verdict; nothing tests the mean, so no factor is an adjustment factor.
TEST(RunStatistics, OneObservationLeavesTheRandomizationTest) {
  RunState st = test::worked_run();
  st.response.NOBS = 1;
  const RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  EXPECT_FALSE(stats.replicate);
  ASSERT_TRUE(stats.randomization);
  EXPECT_EQ(stats.randomization->permutations, kPermutations);
  EXPECT_EQ(stats.sn_effects.method, EffectMethod::kRandomization);
  EXPECT_FALSE(stats.observation_anova);
  for (int f = 1; f <= 8; ++f) EXPECT_NE(stats.roles[f], Role::kAdjustment) << f;
  EXPECT_EQ(stats.roles[2], Role::kRobustness);
}

// Every experiment's observations equal: the jackknife leaves no replicate variance, so the
// randomization test is the verdict though there are three observations; the pure error is 0,
// so nothing is tested on the mean either.
TEST(RunStatistics, EqualObservationsLeaveTheRandomizationTest) {
  RunState st = test::worked_run();
  for (int i = 1; i <= kExperiments; ++i)
    for (int k = 1; k <= 3; ++k) st.obs.y[i][k] = static_cast<float>(test::worked_mean(i));
  const RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  EXPECT_FALSE(stats.replicate);
  ASSERT_TRUE(stats.randomization);
  EXPECT_EQ(stats.sn_effects.method, EffectMethod::kRandomization);
  ASSERT_TRUE(stats.observation_anova);
  EXPECT_FALSE(stats.observation_anova->any_significant());
  EXPECT_EQ(stats.roles[2], Role::kRobustness);
  for (int f = 1; f <= 8; ++f) EXPECT_NE(stats.roles[f], Role::kAdjustment) << f;
  // the model of the S/N ratio has no replicate error: its residual
  EXPECT_EQ(stats.sn_model->error->source, ModelError::Source::kResidual);
}

SettingsPass pass(SettingsPass::Kind kind, const SettingLevels& nominal,
                  const SettingLevels& candidate, float snnom, float snopt) {
  SettingsPass p;
  p.kind = kind;
  p.NOMINAL = nominal;
  p.OPTINEW = candidate;
  p.SNNOM = snnom;
  p.SNOPT = snopt;
  return p;
}

// The nominal setting first, then each candidate, with the S/N the passes showed. Nominal
// A1 and all others 2: S/N 10 + 0 + 0, mean 50. The new setting leaves factor 2 out (level 0):
// only factor 3 is used, n_eff = 18 / 3 = 6, S/N 10 + (9 - 10) = 9.
TEST(RunStatistics, TheSettingsOfTheComparisonInTheirOrder) {
  RunState st = test::worked_run();
  const SettingLevels nominal = {0, 1, 2, 2, 2, 2, 2, 2, 2};
  const SettingLevels optimum = {0, 1, 1, 1, 1, 1, 1, 1, 1};
  const SettingLevels fresh = {0, 2, 0, 3, 3, 3, 3, 3, 3};
  st.nominal = nominal;
  st.passes = {pass(SettingsPass::Kind::kOptimum, nominal, optimum, 10.5f, 14.5f),
               pass(SettingsPass::Kind::kNew, nominal, fresh, 10.5f, 9.5f)};
  const RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  ASSERT_EQ(stats.settings.size(), 3u);
  using Kind = SettingPrediction::Kind;
  EXPECT_EQ(stats.settings[0].kind, Kind::kNominal);
  EXPECT_EQ(stats.settings[1].kind, Kind::kOptimum);
  EXPECT_EQ(stats.settings[2].kind, Kind::kNew);
  EXPECT_EQ(stats.settings[0].levels, nominal);
  EXPECT_EQ(stats.settings[1].levels, optimum);
  EXPECT_EQ(stats.settings[2].levels, fresh);
  // the reports' figures as the passes hold them (made distinct here to tell them apart)
  EXPECT_EQ(stats.settings[0].sn_all_factors, 10.5f);
  EXPECT_EQ(stats.settings[1].sn_all_factors, 14.5f);
  EXPECT_EQ(stats.settings[2].sn_all_factors, 9.5f);
  for (const SettingPrediction& s : stats.settings) ASSERT_TRUE(s.prediction_pooled);
  EXPECT_DOUBLE_EQ(stats.settings[0].prediction_pooled->sn, 10);
  EXPECT_NEAR(stats.settings[0].prediction_pooled->mean, 50, 1e-12);
  EXPECT_DOUBLE_EQ(stats.settings[1].prediction_pooled->sn, 14);
  EXPECT_DOUBLE_EQ(stats.settings[2].prediction_pooled->sn, 9);
  EXPECT_EQ(stats.settings[2].prediction_pooled->factors_used, std::vector<int>{3});
  EXPECT_DOUBLE_EQ(stats.settings[2].prediction_pooled->n_eff, 6);
  // From the effects found: the nominal A1 B2 ... has the cell (1, 2), 9, and C2 (10): 9;
  // the new setting leaves B out, so no cell; C3 (9) alone: 10 - 1 = 9, n_eff 18 / 3.
  for (const SettingPrediction& s : stats.settings) ASSERT_TRUE(s.prediction);
  EXPECT_NEAR(stats.settings[0].prediction->sn.value, 9, 1e-12);
  EXPECT_NEAR(stats.settings[1].prediction->sn.value, 15, 1e-12);
  EXPECT_NEAR(stats.settings[2].prediction->sn.value, 9, 1e-12);
  EXPECT_EQ(stats.settings[2].prediction->sn.factors_used, std::vector<int>{3});
  EXPECT_DOUBLE_EQ(stats.settings[2].prediction->sn.n_eff, 6);
}

// Nominal settings entered and the comparison ended at once: the nominal alone, its S/N that
// of the reports' model (A1, the others 2: 10). Nothing entered (no prompt for NF): none.
TEST(RunStatistics, TheNominalAloneOrNoSettings) {
  RunState st = test::worked_run();
  st.nominal = SettingLevels{0, 1, 2, 2, 2, 2, 2, 2, 2};
  const RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  ASSERT_EQ(stats.settings.size(), 1u);
  EXPECT_EQ(stats.settings[0].kind, SettingPrediction::Kind::kNominal);
  EXPECT_EQ(stats.settings[0].sn_all_factors, 10.0f);

  st.nominal.reset();
  EXPECT_TRUE(run_statistics(st, ResultsEnd::kNormal).settings.empty());
}

// At the failure verdict only what needs no contributions: the two response tables.
TEST(RunStatistics, TheAdditivityFailureKeepsTheResponseTablesOnly) {
  RunState st = test::worked_run_to_verdict();
  st.nominal = SettingLevels{};
  const RunStatistics stats = run_statistics(st, ResultsEnd::kAdditivityFailure);
  EXPECT_FALSE(stats.pooled);
  EXPECT_FALSE(stats.optimum);
  EXPECT_TRUE(stats.settings.empty());
  EXPECT_DOUBLE_EQ(stats.sn_table.factor[2].average[1], 13);
  EXPECT_DOUBLE_EQ(stats.sn_table.factor[2].average[3], 7);
  EXPECT_NEAR(stats.mean_table.factor[2].average[1], 52, 1e-12);
  EXPECT_NEAR(stats.mean_table.factor[7].average[1], 53, 1e-12);
  EXPECT_NEAR(stats.experiment_mean[1], test::worked_mean(1), 1e-12);
}

}  // namespace
}  // namespace robust
