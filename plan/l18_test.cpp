#include "plan/l18.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace robust {
namespace {

// Any mistyped entry of the array breaks its balance or the orthogonality of some pair of
// columns: column 1 holds each level 9 times, columns 2 to 8 each level 6 times; a pair of
// three-level columns holds each of the 9 level pairs twice, column 1 with any other column
// each of its 6 pairs 3 times.
TEST(L18, EveryColumnIsBalancedAndEveryPairOrthogonal) {
  for (int c = 1; c <= kColumns; ++c) {
    // Comparing whole maps also catches a stray level: a 4 would add a key.
    std::map<int, int> count;
    for (int j = 1; j <= kExperiments; ++j) ++count[kL18[j][c]];
    if (c == 1) {
      EXPECT_EQ(count, (std::map<int, int>{{1, 9}, {2, 9}})) << "column " << c;
    } else {
      EXPECT_EQ(count, (std::map<int, int>{{1, 6}, {2, 6}, {3, 6}})) << "column " << c;
    }
  }
  for (int a = 1; a <= kColumns; ++a) {
    for (int b = a + 1; b <= kColumns; ++b) {
      std::map<std::pair<int, int>, int> pairs;
      for (int j = 1; j <= kExperiments; ++j) ++pairs[{kL18[j][a], kL18[j][b]}];
      const int expected = a == 1 ? 3 : 2;
      // A level pair that never occurs has no entry, so the loop below would miss it; the size
      // reveals it.
      EXPECT_EQ(pairs.size(), a == 1 ? 6u : 9u) << "columns " << a << ", " << b;
      for (const auto& [levels, n] : pairs) EXPECT_EQ(n, expected) << "columns " << a << ", " << b;
    }
  }
}

// Swapping levels 1 and 3 throughout a three-level column keeps the array balanced and orthogonal,
// so written-out rows are needed to fix the labels.
TEST(L18, RowsAsListed) {
  const std::array<int, kColumns + 1> row1{0, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<int, kColumns + 1> row7{0, 1, 3, 1, 2, 1, 3, 2, 3};
  const std::array<int, kColumns + 1> row10{0, 2, 1, 1, 3, 3, 2, 2, 1};
  const std::array<int, kColumns + 1> row18{0, 2, 3, 3, 2, 1, 2, 3, 1};
  EXPECT_EQ(kL18[1], row1);
  EXPECT_EQ(kL18[7], row7);
  EXPECT_EQ(kL18[10], row10);
  EXPECT_EQ(kL18[18], row18);
}

std::vector<int> numbers(const ExperimentList& list) {
  // The two spans view the same array, so begin and end belong together; entries beyond count are
  // left out.
  return {list.numbers().begin(), list.numbers().end()};
}

// The experiment lists of the level averages, in the order they are summed: the experiments
// whose column has that level in the array. (Lists that put experiment 17 at level 2 of column
// 8 and 16 at level 3 would break that column's balance against column 3.)
TEST(L18, ColumnListsInExperimentOrder) {
  const std::vector<int> expected[kColumns + 1][4] = {
      {},
      {{}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}, {}},
      {{}, {1, 2, 3, 10, 11, 12}, {4, 5, 6, 13, 14, 15}, {7, 8, 9, 16, 17, 18}},
      {{}, {1, 4, 7, 10, 13, 16}, {2, 5, 8, 11, 14, 17}, {3, 6, 9, 12, 15, 18}},
      {{}, {1, 4, 9, 11, 15, 17}, {2, 5, 7, 12, 13, 18}, {3, 6, 8, 10, 14, 16}},
      {{}, {1, 6, 7, 11, 14, 18}, {2, 4, 8, 12, 15, 16}, {3, 5, 9, 10, 13, 17}},
      {{}, {1, 6, 8, 12, 13, 17}, {2, 4, 9, 10, 14, 18}, {3, 5, 7, 11, 15, 16}},
      {{}, {1, 5, 9, 12, 14, 16}, {2, 6, 7, 10, 15, 17}, {3, 4, 8, 11, 13, 18}},
      {{}, {1, 5, 8, 10, 15, 18}, {2, 6, 9, 11, 13, 16}, {3, 4, 7, 12, 14, 17}},
  };
  // Level 3 is asked of column 1 too, where the list must be empty. Vector equality checks order
  // as well as membership.
  for (int c = 1; c <= kColumns; ++c)
    for (int l = 1; l <= 3; ++l)
      EXPECT_EQ(numbers(kColumnLists[c][l]), expected[c][l]) << "column " << c << " level " << l;
}

TEST(L18, CellListsOfColumnsOneAndTwo) {
  const std::vector<int> expected[3][4] = {
      {},
      {{}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
      {{}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}},
  };
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 3; ++b)
      EXPECT_EQ(numbers(kCellLists[a][b]), expected[a][b]) << "cell " << a << ", " << b;
}

// Slots beyond nf keep the FactorRecord defaults. Factor 1 gets a third text even when it has two
// levels, so that its blanking by set_up_plan can be seen.
FactorSet factor_set(int nf, bool two_level_first) {
  FactorSet set;
  set.NF = nf;
  for (int f = 1; f <= nf; ++f) {
    set.factor[f].FLETTER = std::string(1, static_cast<char>('A' + f - 1));
    set.factor[f].NLEV = 3;
    set.factor[f].LTEXT = {"", "LOW   ", "MID   ", "HIGH  "};
  }
  if (two_level_first) set.factor[1].NLEV = 2;
  return set;
}

// LNUM comes from LCODE, so matching the array shows that coding and decoding cancel out.
TEST(L18, CodedLevelsAndLevelNumbers) {
  FactorSet set = factor_set(8, true);
  PlanCoding plan;
  set_up_plan(set, plan);
  for (int j = 1; j <= kExperiments; ++j) {
    EXPECT_EQ(plan.LCODE[j][1], j <= 9 ? -1 : 0) << "experiment " << j;
    for (int c = 1; c <= kColumns; ++c) {
      EXPECT_EQ(plan.LCODE[j][c], kL18[j][c] - 2) << j << ", " << c;
      EXPECT_EQ(plan.LNUM[j][c], kL18[j][c]) << j << ", " << c;
    }
  }
}

TEST(L18, TwoLevelFirstFactorTakesColumnOne) {
  FactorSet set = factor_set(8, true);
  PlanCoding plan;
  set_up_plan(set, plan);
  for (int f = 1; f <= kFactorSlots; ++f) EXPECT_EQ(set.factor[f].FCOL, f);
  EXPECT_EQ(set.factor[1].DOF, 1);
  EXPECT_EQ(set.factor[1].NPL, 9);
  for (int f = 2; f <= kFactorSlots; ++f) {
    EXPECT_EQ(set.factor[f].DOF, 2);
    EXPECT_EQ(set.factor[f].NPL, 6);
  }
  EXPECT_EQ(set.factor[1].LTEXT[3], "      ");  // only two levels: the third text is blank
  EXPECT_EQ(set.factor[1].LTEXT[2], "MID   ");
  EXPECT_EQ(level_of(set, plan, 8, 10), 1);  // row 10: 2 1 1 3 3 2 2 1
  EXPECT_EQ(level_of(set, plan, 1, 10), 2);
  EXPECT_EQ(level_of(set, plan, 4, 10), 3);
}

// Experiment 4 starts 1 2 1, and factor 1 now reads its second column, giving 2. Factor 8 would
// fall on column 9 and gets none.
TEST(L18, ThreeLevelFirstFactorLeavesColumnOneEmpty) {
  FactorSet set = factor_set(7, false);
  PlanCoding plan;
  set_up_plan(set, plan);
  for (int f = 1; f <= 7; ++f) EXPECT_EQ(set.factor[f].FCOL, f + 1);
  EXPECT_EQ(set.factor[8].FCOL, 0);
  for (int f = 1; f <= kFactorSlots; ++f) {
    EXPECT_EQ(set.factor[f].DOF, 2);
    EXPECT_EQ(set.factor[f].NPL, 6);
  }
  EXPECT_EQ(set.factor[1].LTEXT[3], "HIGH  ");
  EXPECT_EQ(level_of(set, plan, 1, 4), 2);   // LNUM(4, 2)
  EXPECT_EQ(level_of(set, plan, 7, 18), 1);  // LNUM(18, 8)
  for (int j = 1; j <= kExperiments; ++j) EXPECT_EQ(level_of(set, plan, 8, j), 0);
}

// Columns go to slots 7 and 8 although NF is 6; the blank letter and text come from the defaults,
// as factor_set touches neither slot.
TEST(L18, DefaultFactorsKeepTheirColumns) {
  FactorSet set = factor_set(6, true);
  PlanCoding plan;
  set_up_plan(set, plan);
  EXPECT_EQ(set.factor[7].FCOL, 7);
  EXPECT_EQ(set.factor[8].FCOL, 8);
  EXPECT_EQ(set.factor[7].FLETTER, " ");
  EXPECT_EQ(set.factor[8].LTEXT[1], "      ");
  EXPECT_EQ(level_of(set, plan, 7, 2), 2);  // row 2: 1 1 2 2 2 2 2 2
}

}  // namespace
}  // namespace robust
