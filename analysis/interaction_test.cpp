#include "analysis/interaction.h"

#include <gtest/gtest.h>

#include "analysis/statistics_test_fixture.h"
#include "plan/l18.h"

namespace robust {
namespace {

// Cells (a, b) of factors 1 and 2: 10 12 14 at a = 1, 16 12 8 at a = 2, each cell's three
// experiments the cell + 1, + 0, - 1. By hand: row averages 12 12, column averages 13 12 11,
// the mean 12; the residuals cell - row - column + mean -3 0 3 / 3 0 -3, SS_AB = 3 * 36 = 108;
// the cells' own sum of squares 3 * (4 + 0 + 4 + 16 + 0 + 16) = 120 = SS_1 (0) + SS_2
// (6 * (1 + 0 + 1) = 12) + SS_AB.
TEST(Interaction, SixCellsWorkedByHand) {
  const double cell[3][4] = {{}, {0, 10, 12, 14}, {0, 16, 12, 8}};
  const RunState st = test::worked_example();
  const StatisticsInput input(st);
  ExperimentValues value{};
  int seen[3][4] = {};
  for (int i = 1; i <= kExperiments; ++i) {
    const int a = kL18[i][1];
    const int b = kL18[i][2];
    value[i] = cell[a][b] + 1 - seen[a][b]++;
  }
  ASSERT_TRUE(interaction_estimable(input));
  const InteractionCells cells = interaction_cells(input, value);
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 3; ++b) EXPECT_DOUBLE_EQ(cells[a][b], cell[a][b]) << a << b;
  EXPECT_NEAR(interaction_sum_of_squares(input, value), 108, 1e-12);
}

// The worked example's S/N ratios: cells 14 9 7 / 12 11 7, rows 10 10, columns 13 10 7;
// residuals 1 -1 0 / -1 1 0, SS_AB = 3 * 4 = 12. A shift of every value changes nothing.
TEST(Interaction, TheWorkedExample) {
  const RunState st = test::worked_example();
  const StatisticsInput input(st);
  ExperimentValues sn{};
  ExperimentValues shifted{};
  for (int i = 1; i <= kExperiments; ++i) {
    sn[i] = test::kWorkedSn[i];
    shifted[i] = sn[i] + 1000;
  }
  EXPECT_NEAR(interaction_sum_of_squares(input, sn), 12, 1e-12);
  EXPECT_NEAR(interaction_sum_of_squares(input, shifted), 12, 1e-9);
  EXPECT_DOUBLE_EQ(interaction_cells(input, sn)[1][2], 9);
}

// A three-level factor 1 runs on column 2: there is no interaction of columns 1 and 2.
TEST(Interaction, NotEstimableWithAThreeLevelFirstFactor) {
  RunState st = test::worked_example();
  const StatisticsInput input(st);
  st.factors.factor[1].NLEV = 3;
  ExperimentValues sn{};
  for (int i = 1; i <= kExperiments; ++i) sn[i] = test::kWorkedSn[i];
  EXPECT_FALSE(interaction_estimable(input));
  EXPECT_EQ(interaction_sum_of_squares(input, sn), 0);
}

}  // namespace
}  // namespace robust
