// A worked example for the statistics tests, every figure of it computed by hand.
//
// Eight factors, factor 1 with two levels, so factor f runs on L18 column f. The S/N ratios
// of experiments 1..18 are 15 14 13 10 9 8 8 7 6 13 12 11 12 11 10 8 7 6, which give the
// level averages factor 2: 13 10 7, factor 3: 11 10 9, every other factor 10 at each level,
// OVMEAN 10; sums of squares FACTSQ = NPL * sum (average - 10)^2: factor 2 6 * (9 + 0 + 9)
// = 108, factor 3 6 * (1 + 0 + 1) = 12, the others 0; TOTSUMSQ = sum SNVAL^2 - 18 * 100
// = 1932 - 1800 = 132; ERRSQ = 132 - 120 = 12 on DOFERR = 18 - (1 + 1 + 7 * 2) = 2.
//
// The experiment means follow an additive rule: ybar(i) = 50 + e2 + e5 + e7 with the
// effects of the levels of columns 2, 5 and 7
//   e2 = +2, 0, -2    e5 = 0, -2, +2    e7 = +3, -1, -2.
// The columns of the L18 array are balanced against one another, so each column's level
// averages are 50 plus its own effects: factor 2 52 50 48, factor 5 50 48 52, factor 7
// 53 49 48, every other factor 50. The three observations of an experiment are ybar - 0.25,
// ybar + 0.75 and ybar - 0.5, whose mean is ybar exactly.
#pragma once

#include <array>
#include <vector>

#include "analysis/statistics_input.h"
#include "plan/l18.h"

namespace robust::test {

inline constexpr std::array<float, kExperiments + 1> kWorkedSn = {
    0, 15, 14, 13, 10, 9, 8, 8, 7, 6, 13, 12, 11, 12, 11, 10, 8, 7, 6};

inline double worked_mean(int i) {
  constexpr double e2[] = {0, 2, 0, -2};
  constexpr double e5[] = {0, 0, -2, 2};
  constexpr double e7[] = {0, 3, -1, -2};
  return 50 + e2[kL18[i][2]] + e5[kL18[i][5]] + e7[kL18[i][7]];
}

// The run state of the worked example, as far as the statistics read it; a StatisticsInput
// views it.
inline RunState worked_example() {
  RunState st;
  st.factors.NF = 8;
  st.response.NOBS = 3;
  for (int i = 1; i <= kExperiments; ++i) {
    for (int c = 1; c <= kColumns; ++c) st.plan.LNUM[i][c] = kL18[i][c];
    st.sn.SNVAL[i] = kWorkedSn[i];
    const float ybar = static_cast<float>(worked_mean(i));
    st.obs.y[i] = {0, ybar - 0.25f, ybar + 0.75f, ybar - 0.5f};
  }
  for (int f = 1; f <= 8; ++f) {
    st.factors.factor[f].FCOL = f;
    st.factors.factor[f].NLEV = 3;
    st.anova.row[f].DOF = 2;
    st.anova.MFCT[f] = {10, 10, 10, 10};
  }
  st.factors.factor[1].NLEV = 2;
  st.anova.row[1].DOF = 1;
  st.anova.MFCT[1] = {10, 10, 10, 0};
  st.anova.MFCT[2] = {10, 13, 10, 7};
  st.anova.row[2].FACTSQ = 108;
  st.anova.row[2].MEANSQ = 54;
  st.anova.MFCT[3] = {10, 11, 10, 9};
  st.anova.row[3].FACTSQ = 12;
  st.anova.row[3].MEANSQ = 6;
  st.anova.ERRSQ = 12;
  st.anova.DOFERR = 2;
  st.anova.TOTSUMSQ = 132;
  st.anova.OVMEAN = 10;
  return st;
}

// The same run with POOLABLE set for exactly the listed slots.
inline RunState pooling(RunState st, const std::vector<int>& slots) {
  st.pooling.POOLABLE = {};
  for (int f : slots) st.pooling.POOLABLE[f] = true;
  return st;
}

}  // namespace robust::test
