// Response tables: the average of a per-experiment value at each level of each factor, with
// each factor's delta and rank. One table is formed from the S/N ratios, one from the
// experiment means of the observations as read.
//
// The averages run over the same experiment lists as the level averages of the reports (the
// experiments at that level, in experiment order), in double precision; the S/N table thus
// equals MFCT to within binary32 rounding.
#pragma once

#include <array>

#include "analysis/statistics_input.h"

namespace robust {

using ExperimentValues = std::array<double, kExperiments + 1>;  // experiments 1..18

struct FactorResponse {
  int NLEV = 0;
  std::array<double, 4> average{};  // levels 1..NLEV
  double delta = 0.0;               // largest minus smallest level average
  int rank = 0;                     // 1 for the largest delta
};

struct ResponseTable {
  int nf = 0;
  double grand_mean = 0.0;                                // the average over all 18 experiments
  std::array<FactorResponse, kFactorSlots + 1> factor{};  // slots 1..nf
};

// ybar(i) = (sum of the NOBS observations as read) / NOBS, for i = 1..18.
ExperimentValues experiment_means(const StatisticsInput& input);

// The table of `value` over the factors of `input`. Ranks run 1..nf without gaps; among
// equal deltas the lower factor slot takes the lower rank.
ResponseTable response_table(const StatisticsInput& input, const ExperimentValues& value);

// The table of SNVAL, and the table of the experiment means.
ResponseTable response_table_sn(const StatisticsInput& input);
ResponseTable response_table_mean(const StatisticsInput& input);

}  // namespace robust
