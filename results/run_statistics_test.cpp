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
  const StatisticsInput input = statistics_input(st);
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
    EXPECT_EQ(factor.DOF, f == 1 ? 1.0f : 2.0f);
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
  const StatisticsInput input = statistics_input(st);
  EXPECT_EQ(input.experiment[4].level[1], 2);
  EXPECT_EQ(input.experiment[18].level[7], 1);
  for (int i = 1; i <= kExperiments; ++i)
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(input.experiment[i].level[f], kL18[i][f + 1]);
}

// Factors 2 and 3 are the only ones not pooled: SSe' = 12 on 2 + 1 + 5 * 2 = 13 degrees of
// freedom. At the optimum (every level 1) S/N = 10 + 3 + 1 = 14 and the mean 50 + 2 + 0 = 52,
// n_eff = 18 / (1 + 2 + 2) = 3.6; the half-widths sqrt(F * Ve' / n_eff) and
// sqrt(F * Ve' * (1 / n_eff + 1)) with Ve' = 12 / 13.
TEST(RunStatistics, PredictsAtTheOptimumLevels) {
  const RunStatistics stats = run_statistics(test::worked_run(), ResultsEnd::kNormal);
  ASSERT_TRUE(stats.pooled);
  EXPECT_EQ(stats.pooled->pooled, (std::vector<int>{1, 4, 5, 6, 7, 8}));
  EXPECT_DOUBLE_EQ(stats.pooled->error.dof, 13);
  ASSERT_TRUE(stats.optimum);
  const SettingPrediction& optimum = *stats.optimum;
  EXPECT_EQ(optimum.kind, SettingPrediction::Kind::kOptimum);
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(optimum.levels[f], 1) << f;
  EXPECT_EQ(optimum.sn_all_factors, 14.0f);
  ASSERT_TRUE(optimum.prediction);
  const Prediction& p = *optimum.prediction;
  EXPECT_DOUBLE_EQ(p.sn, 14);
  EXPECT_NEAR(p.mean, 52, 1e-12);
  EXPECT_DOUBLE_EQ(p.n_eff, 3.6);
  EXPECT_EQ(p.factors_used, (std::vector<int>{2, 3}));
  ASSERT_TRUE(p.sn_ci95 && p.sn_ci95_confirmation);
  EXPECT_NEAR(*p.sn_ci95, std::sqrt(kF113 * 12 / 13 / 3.6), 1e-3);
  EXPECT_NEAR(*p.sn_ci95_confirmation, std::sqrt(kF113 * 12 / 13 * (1 / 3.6 + 1)), 1e-3);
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
  for (const SettingPrediction& s : stats.settings) ASSERT_TRUE(s.prediction);
  EXPECT_DOUBLE_EQ(stats.settings[0].prediction->sn, 10);
  EXPECT_NEAR(stats.settings[0].prediction->mean, 50, 1e-12);
  EXPECT_DOUBLE_EQ(stats.settings[1].prediction->sn, 14);
  EXPECT_DOUBLE_EQ(stats.settings[2].prediction->sn, 9);
  EXPECT_EQ(stats.settings[2].prediction->factors_used, std::vector<int>{3});
  EXPECT_DOUBLE_EQ(stats.settings[2].prediction->n_eff, 6);
}

// Nominal settings entered and the comparison ended at once: the nominal alone, its S/N that
// of the reports' model (A1, the others 2: 10). Nothing entered (no prompt for NF): none.
TEST(RunStatistics, TheNominalAloneOrNoSettings) {
  RunState st = test::worked_run();
  st.nominal = SettingLevels{0, 1, 2, 2, 2, 2, 2, 2, 2};
  RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  ASSERT_EQ(stats.settings.size(), 1u);
  EXPECT_EQ(stats.settings[0].kind, SettingPrediction::Kind::kNominal);
  EXPECT_EQ(stats.settings[0].sn_all_factors, 10.0f);

  st.nominal.reset();
  stats = run_statistics(st, ResultsEnd::kNormal);
  EXPECT_TRUE(stats.settings.empty());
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
