#include "analysis/pooled_anova.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/statistics_test_fixture.h"

namespace robust {
namespace {

// The worked example (see the fixture): FACTSQ 0 108 12 0 0 0 0 0, DOF 1 then 2, MEANSQ
// 0 54 6 0 ..., |ERRSQ| 12 on 2 degrees of freedom, TOTSUMSQ 132. The p-values come from
// P(F(2, d) > x) = (1 + 2x / d)^(-d / 2) and, for one degree of freedom and d = 2,
// 1 - sqrt(x / (2 + x)); the critical values from the quantile forms in the F distribution's
// test, or the printed tables where no closed form exists.
struct Row {
  int slot;
  double f, p, critical, pure_ss, contribution;
  bool significant;
};

struct PoolingCase {
  const char* name;
  std::vector<int> pooled;
  double error_ss, error_dof, error_ms, error_contribution;
  std::vector<Row> rows;
};

void PrintTo(const PoolingCase& c, std::ostream* os) { *os << c.name; }

constexpr double kF22 = 19.0;
constexpr double kF12 = 1.805 / 0.0975;
const double kF24 = 2 * (std::sqrt(20.0) - 1);
constexpr double kF14 = 7.7086;  // t(0.975, 4) = 2.7764 squared
const double kF213 = 6.5 * (std::pow(20.0, 2.0 / 13) - 1);

std::vector<PoolingCase> pooling_cases() {
  return {
      // Nothing pooled: Ve' = 12 / 2 = 6. Factor 2: F 9, p (1 + 9)^-1 = 0.1, pure SS
      // 108 - 12 = 96, 96 / 132 = 72.73 %. Factor 3: F 1, p 1/2, pure SS 0. Factor 1: pure SS
      // -6, -4.55 %; factors 4 to 8: -12, -9.09 % each. Error: 100 - (72.73 - 4.55 - 45.45)
      // = 77.27 %, which is also (12 + 6 * 15) / 132.
      {"NothingPooled",
       {},
       12,
       2,
       6,
       102.0 / 132 * 100,
       {{1, 0, 1, kF12, -6, -600.0 / 132, false},
        {2, 9, 0.1, kF22, 96, 9600.0 / 132, false},
        {3, 1, 0.5, kF22, 0, 0, false},
        {4, 0, 1, kF22, -12, -1200.0 / 132, false},
        {5, 0, 1, kF22, -12, -1200.0 / 132, false},
        {6, 0, 1, kF22, -12, -1200.0 / 132, false},
        {7, 0, 1, kF22, -12, -1200.0 / 132, false},
        {8, 0, 1, kF22, -12, -1200.0 / 132, false}}},
      // Factor 3 pooled: SSe' = 12 + 12 = 24, dfe' = 2 + 2 = 4, Ve' = 6. Factor 2: F 9,
      // p (1 + 18 / 4)^-2 = 1 / 30.25 = 0.0331, significant against 6.94. Error:
      // (24 + 6 * 13) / 132 = 77.27 %.
      {"OneFactorPooled",
       {3},
       24,
       4,
       6,
       102.0 / 132 * 100,
       {{1, 0, 1, kF14, -6, -600.0 / 132, false},
        {2, 9, 1 / 30.25, kF24, 96, 9600.0 / 132, true},
        {4, 0, 1, kF24, -12, -1200.0 / 132, false},
        {5, 0, 1, kF24, -12, -1200.0 / 132, false},
        {6, 0, 1, kF24, -12, -1200.0 / 132, false},
        {7, 0, 1, kF24, -12, -1200.0 / 132, false},
        {8, 0, 1, kF24, -12, -1200.0 / 132, false}}},
      // As the run marks them (contributions 0 %): SSe' = 12, dfe' = 2 + 1 + 10 = 13,
      // Ve' = 12 / 13. Factor 2: F 54 * 13 / 12 = 58.5, p (1 + 9)^-6.5 = 10^-6.5; factor 3:
      // F 6.5, p 2^-6.5 = 0.011; both significant against 3.81. Pure SS 108 - 24 / 13 and
      // 12 - 24 / 13; the error keeps 100 minus their contributions.
      {"PooledAsMarked",
       {1, 4, 5, 6, 7, 8},
       12,
       13,
       12.0 / 13,
       100 - (108 - 24.0 / 13) / 1.32 - (12 - 24.0 / 13) / 1.32,
       {{2, 58.5, std::pow(10.0, -6.5), kF213, 108 - 24.0 / 13, (108 - 24.0 / 13) / 1.32, true},
        {3, 6.5, std::pow(2.0, -6.5), kF213, 12 - 24.0 / 13, (12 - 24.0 / 13) / 1.32, true}}},
      // Everything pooled: the whole of TOTSUMSQ on 17 degrees of freedom, no factor left.
      {"AllPooled", {1, 2, 3, 4, 5, 6, 7, 8}, 132, 17, 132.0 / 17, 100, {}},
  };
}

class PooledAnovaCase : public testing::TestWithParam<PoolingCase> {};

TEST_P(PooledAnovaCase, WorkedByHand) {
  const PoolingCase& c = GetParam();
  const RunState st = test::pooling(test::worked_example(), c.pooled);
  const StatisticsInput input(st);
  const std::optional<PooledAnova> anova = pooled_anova(input, double_anova(input));
  ASSERT_TRUE(anova.has_value());

  EXPECT_EQ(anova->pooled, c.pooled);
  EXPECT_DOUBLE_EQ(anova->error.ss, c.error_ss);
  EXPECT_DOUBLE_EQ(anova->error.dof, c.error_dof);
  EXPECT_DOUBLE_EQ(anova->error.ms, c.error_ms);
  EXPECT_NEAR(anova->error.contribution_percent, c.error_contribution, 1e-9);
  EXPECT_EQ(has_tested_factors(*anova), !c.rows.empty());

  ASSERT_EQ(anova->factors.size(), c.rows.size());
  for (std::size_t k = 0; k < c.rows.size(); ++k) {
    const Row& want = c.rows[k];
    const PooledFactor& got = anova->factors[k];
    SCOPED_TRACE("factor " + std::to_string(want.slot));
    EXPECT_EQ(got.slot, want.slot);
    EXPECT_DOUBLE_EQ(got.ss, input.factor[want.slot].FACTSQ);  // exact in the worked example
    EXPECT_DOUBLE_EQ(got.dof, input.factor[want.slot].DOF);
    EXPECT_DOUBLE_EQ(got.ms, input.factor[want.slot].MEANSQ);
    ASSERT_TRUE(got.f && got.p && got.f_critical_95);
    EXPECT_NEAR(*got.f, want.f, 1e-12);
    EXPECT_NEAR(*got.p, want.p, 1e-9 * want.p + 1e-15);
    EXPECT_NEAR(*got.f_critical_95, want.critical, 1e-3);
    EXPECT_NEAR(got.pure_ss, want.pure_ss, 1e-12);
    EXPECT_NEAR(got.contribution_percent, want.contribution, 1e-9);
    EXPECT_EQ(got.significant, want.significant);
  }
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, PooledAnovaCase, testing::ValuesIn(pooling_cases()),
                         [](const testing::TestParamInfo<PoolingCase>& info) {
                           return std::string(info.param.name);
                         });

// The error and the factors' sums of squares come from the double-precision sums, whatever
// the reports' single-precision figures say.
TEST(PooledAnova, BuiltFromTheDoubleSumsNotFromTheReports) {
  RunState st = test::pooling(test::worked_example(), {3});
  const StatisticsInput input(st);
  st.anova.ERRSQ = -1.5f;
  st.anova.TOTSUMSQ = 120.5f;
  st.anova.row[2].FACTSQ = 130;
  st.anova.row[2].MEANSQ = 65;
  const std::optional<PooledAnova> anova = pooled_anova(input, double_anova(input));
  ASSERT_TRUE(anova.has_value());
  EXPECT_DOUBLE_EQ(anova->error.ss, 24);  // 12 + factor 3's 12
  EXPECT_DOUBLE_EQ(anova->factors[1].ss, 108);
  EXPECT_DOUBLE_EQ(anova->factors[1].ms, 54);
  EXPECT_NEAR(anova->factors[1].contribution_percent, 9600.0 / 132, 1e-9);
}

// A zero error (every effect explained) leaves the F ratios and p-values undefined; the
// critical values and the pure sums of squares remain.
TEST(PooledAnova, ZeroErrorHasNoFRatio) {
  RunState st = test::pooling(test::worked_example(), {});
  const StatisticsInput input(st);
  DoubleAnova sums = double_anova(input);
  sums.error_ss = 0;
  const std::optional<PooledAnova> anova = pooled_anova(input, sums);
  ASSERT_TRUE(anova.has_value());
  EXPECT_DOUBLE_EQ(anova->error.ms, 0);
  const PooledFactor& second = anova->factors[1];
  EXPECT_FALSE(second.f);
  EXPECT_FALSE(second.p);
  EXPECT_FALSE(second.significant);
  ASSERT_TRUE(second.f_critical_95);
  EXPECT_NEAR(*second.f_critical_95, 19.0, 1e-9);
  EXPECT_DOUBLE_EQ(second.pure_ss, 108);
}

// Inputs no run produces give no analysis rather than a division by zero.
TEST(PooledAnova, NoErrorDegreesOfFreedomOrNoTotalGiveNothing) {
  RunState st = test::pooling(test::worked_example(), {});
  const StatisticsInput input(st);  // views st as it changes
  const DoubleAnova sums = double_anova(input);
  st.anova.DOFERR = 0;
  EXPECT_FALSE(pooled_anova(input, sums));
  st = test::pooling(test::worked_example(), {});
  DoubleAnova no_total = sums;
  no_total.total_ss = 0;
  EXPECT_FALSE(pooled_anova(input, no_total));
  no_total.total_ss = std::nan("");
  EXPECT_FALSE(pooled_anova(input, no_total));
  // Refused even where pooling would add degrees of freedom: a run has ended before.
  st = test::pooling(test::worked_example(), {1});
  st.anova.DOFERR = 0;
  EXPECT_FALSE(pooled_anova(input, sums));
}

}  // namespace
}  // namespace robust
