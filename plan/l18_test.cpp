#include "plan/l18.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace robust {
namespace {

// Any mistyped entry of the array breaks its balance or the orthogonality of some pair of
// columns: column 1 holds each level 9 times, columns 2 to 8 each level 6 times; a pair of
// three-level columns holds each of the 9 level pairs twice, column 1 with any other column
// each of its 6 pairs 3 times.
TEST(L18, EveryColumnIsBalancedAndEveryPairOrthogonal) {
  for (int c = 1; c <= kColumns; ++c) {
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
      EXPECT_EQ(pairs.size(), a == 1 ? 6u : 9u) << "columns " << a << ", " << b;
      for (const auto& [levels, n] : pairs) EXPECT_EQ(n, expected) << "columns " << a << ", " << b;
    }
  }
}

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

FactorSet factor_set(int nf, bool two_level_first) {
  FactorSet set;
  set.NF = static_cast<float>(nf);
  for (int f = 1; f <= nf; ++f) {
    set.factor[f].FLETTER = std::string(1, static_cast<char>('A' + f - 1));
    set.factor[f].NLEV = 3;
    set.factor[f].LTEXT = {"", "LOW   ", "MID   ", "HIGH  "};
  }
  if (two_level_first) set.factor[1].NLEV = 2;
  return set;
}

TEST(L18, CodedLevelsAndLevelNumbers) {
  FactorSet set = factor_set(8, true);
  PlanCoding plan;
  set_up_plan(set, plan);
  for (int j = 1; j <= kExperiments; ++j) {
    EXPECT_EQ(plan.LCODE[j][1], j <= 9 ? -1.0f : 0.0f) << "experiment " << j;
    for (int c = 1; c <= kColumns; ++c) {
      EXPECT_EQ(plan.LCODE[j][c], static_cast<float>(kL18[j][c] - 2)) << j << ", " << c;
      EXPECT_EQ(plan.LNUM[j][c], static_cast<float>(kL18[j][c])) << j << ", " << c;
    }
  }
}

TEST(L18, TwoLevelFirstFactorTakesColumnOne) {
  FactorSet set = factor_set(8, true);
  PlanCoding plan;
  set_up_plan(set, plan);
  for (int f = 1; f <= kFactorSlots; ++f) EXPECT_EQ(set.factor[f].FCOL, f);
  EXPECT_EQ(set.factor[1].DOF, 1.0f);
  EXPECT_EQ(set.factor[1].NPL, 9.0f);
  for (int f = 2; f <= kFactorSlots; ++f) {
    EXPECT_EQ(set.factor[f].DOF, 2.0f);
    EXPECT_EQ(set.factor[f].NPL, 6.0f);
  }
  EXPECT_EQ(set.factor[1].LTEXT[3], "      ");  // only two levels: the third text is blank
  EXPECT_EQ(set.factor[1].LTEXT[2], "MID   ");
  EXPECT_EQ(level_of(set, plan, 8, 10), 1);  // row 10: 2 1 1 3 3 2 2 1
  EXPECT_EQ(level_of(set, plan, 1, 10), 2);
  EXPECT_EQ(level_of(set, plan, 4, 10), 3);
}

TEST(L18, ThreeLevelFirstFactorLeavesColumnOneEmpty) {
  FactorSet set = factor_set(7, false);
  PlanCoding plan;
  set_up_plan(set, plan);
  for (int f = 1; f <= 7; ++f) EXPECT_EQ(set.factor[f].FCOL, f + 1);
  EXPECT_EQ(set.factor[8].FCOL, 0);
  for (int f = 1; f <= kFactorSlots; ++f) {
    EXPECT_EQ(set.factor[f].DOF, 2.0f);
    EXPECT_EQ(set.factor[f].NPL, 6.0f);
  }
  EXPECT_EQ(set.factor[1].LTEXT[3], "HIGH  ");
  EXPECT_EQ(level_of(set, plan, 1, 4), 2);   // LNUM(4, 2)
  EXPECT_EQ(level_of(set, plan, 7, 18), 1);  // LNUM(18, 8)
  for (int j = 1; j <= kExperiments; ++j) EXPECT_EQ(level_of(set, plan, 8, j), 0);
}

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
