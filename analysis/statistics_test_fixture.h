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

inline StatisticsInput worked_example() {
  StatisticsInput input;
  input.nf = 8;
  input.NOBS = 3;
  for (int i = 1; i <= kExperiments; ++i) {
    ExperimentInput& experiment = input.experiment[i];
    for (int f = 1; f <= 8; ++f) experiment.level[f] = kL18[i][f];
    experiment.SNVAL = kWorkedSn[i];
    const float ybar = static_cast<float>(worked_mean(i));
    experiment.observation = {0, ybar - 0.25f, ybar + 0.75f, ybar - 0.5f};
  }
  for (int f = 1; f <= 8; ++f) {
    FactorInput& factor = input.factor[f];
    factor.NLEV = 3;
    factor.DOF = 2;
    factor.MFCT = {10, 10, 10, 10};
  }
  input.factor[1].NLEV = 2;
  input.factor[1].DOF = 1;
  input.factor[1].MFCT = {10, 10, 10, 0};
  input.factor[2].MFCT = {10, 13, 10, 7};
  input.factor[2].FACTSQ = 108;
  input.factor[2].MEANSQ = 54;
  input.factor[3].MFCT = {10, 11, 10, 9};
  input.factor[3].FACTSQ = 12;
  input.factor[3].MEANSQ = 6;
  input.ERRSQ = 12;
  input.DOFERR = 2;
  input.TOTSUMSQ = 132;
  input.OVMEAN = 10;
  return input;
}

// The same input with POOLABLE set for exactly the listed slots.
inline StatisticsInput pooling(StatisticsInput input, const std::vector<int>& slots) {
  for (int f = 1; f <= kFactorSlots; ++f) input.factor[f].POOLABLE = false;
  for (int f : slots) input.factor[f].POOLABLE = true;
  return input;
}

}  // namespace robust::test
