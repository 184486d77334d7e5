#include "analysis/response_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/anova.h"
#include "analysis/statistics_test_fixture.h"
#include "plan/l18.h"

namespace robust {
namespace {

struct Expected {
  std::vector<std::vector<double>> averages;  // per factor 1..8, per level 1..NLEV
  std::vector<double> delta;
  std::vector<int> rank;
};

void expect_table(const ResponseTable& table, const Expected& expected) {
  ASSERT_EQ(table.nf, 8);
  for (int f = 1; f <= 8; ++f) {
    SCOPED_TRACE("factor " + std::to_string(f));
    const FactorResponse& row = table.factor[f];
    const std::vector<double>& averages = expected.averages[f - 1];
    ASSERT_EQ(row.NLEV, static_cast<int>(averages.size()));
    for (int l = 1; l <= row.NLEV; ++l) EXPECT_DOUBLE_EQ(row.average[l], averages[l - 1]);
    EXPECT_DOUBLE_EQ(row.delta, expected.delta[f - 1]);
    EXPECT_EQ(row.rank, expected.rank[f - 1]);
  }
}

// Deltas 0 6 2 0 0 0 0 0: factor 2 first, factor 3 second, then the six equal deltas of 0 in
// slot order.
TEST(ResponseTable, SnOfTheWorkedExample) {
  const RunState st = test::worked_example();
  const ResponseTable table = response_table_sn(StatisticsInput(st));
  EXPECT_DOUBLE_EQ(table.grand_mean, 10.0);
  expect_table(table, {{{10, 10},
                        {13, 10, 7},
                        {11, 10, 9},
                        {10, 10, 10},
                        {10, 10, 10},
                        {10, 10, 10},
                        {10, 10, 10},
                        {10, 10, 10}},
                       {0, 6, 2, 0, 0, 0, 0, 0},
                       {3, 1, 2, 4, 5, 6, 7, 8}});
}

// Deltas 0 4 0 0 4 0 5 0: factor 7 first; factors 2 and 5 tie at 4 and take ranks 2 and 3
// in slot order; the zeros follow in slot order.
TEST(ResponseTable, MeansWithATie) {
  const RunState st = test::worked_example();
  const ResponseTable table = response_table_mean(StatisticsInput(st));
  EXPECT_DOUBLE_EQ(table.grand_mean, 50.0);
  expect_table(table, {{{50, 50},
                        {52, 50, 48},
                        {50, 50, 50},
                        {50, 50, 50},
                        {50, 48, 52},
                        {50, 50, 50},
                        {53, 49, 48},
                        {50, 50, 50}},
                       {0, 4, 0, 0, 4, 0, 5, 0},
                       {4, 2, 5, 6, 3, 7, 1, 8}});
}

// The mean of the observations as read, whatever their sign: -1.5, 2.25, 0.75 give 0.5.
TEST(ResponseTable, ExperimentMeanOfTheObservationsAsRead) {
  RunState st = test::worked_example();
  const StatisticsInput input(st);
  st.obs.y[4] = {0, -1.5f, 2.25f, 0.75f};
  const ExperimentValues mean = experiment_means(input);
  EXPECT_DOUBLE_EQ(mean[1], 55.0);  // 50 + 2 + 0 + 3: columns 2, 5, 7 at level 1
  EXPECT_DOUBLE_EQ(mean[4], 0.5);
  EXPECT_DOUBLE_EQ(mean[18], 46.0);  // 50 - 2 + 0 - 2: columns 2, 5, 7 at levels 3, 1, 3
  st.response.NOBS = 2;
  EXPECT_DOUBLE_EQ(experiment_means(input)[4], 0.375);  // (-1.5 + 2.25) / 2
}

// The S/N table in double precision against the reports' binary32 level averages, with
// ratios that are not whole numbers, for a two-level and a three-level first factor.
class SnTableAgainstReports : public testing::TestWithParam<int> {};

TEST_P(SnTableAgainstReports, EqualsMfctToBinary32Rounding) {
  const int first_levels = GetParam();
  RunState st;
  FactorSet& factors = st.factors;
  factors.NF = first_levels == 2 ? 8 : 7;
  factors.factor[1].NLEV = static_cast<std::int16_t>(first_levels);
  set_up_plan(factors, st.plan);
  st.response.NOBS = 1;
  SnVector& sn = st.sn.SNVAL;
  for (int i = 1; i <= kExperiments; ++i)
    sn[i] = static_cast<float>(-20.0 + 7.3 * std::sin(1.7 * i) + 0.01 * i * i);
  const StatisticsInput input(st);

  Anova anova;
  compute_level_averages(factors, sn, anova);
  const ResponseTable table = response_table_sn(input);
  for (int f = 1; f <= input.nf; ++f) {
    for (int l = 1; l <= factors.factor[f].NLEV; ++l) {
      const double reports = anova.MFCT[f][l];
      EXPECT_NEAR(table.factor[f].average[l], reports, 8 * std::abs(reports) * 0x1p-24)
          << "factor " << f << " level " << l;
    }
  }
  EXPECT_NEAR(table.grand_mean, anova.OVMEAN, 8 * std::abs(anova.OVMEAN) * 0x1p-24);
}

INSTANTIATE_TEST_SUITE_P(FirstFactor, SnTableAgainstReports, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Levels";
                         });

}  // namespace
}  // namespace robust
