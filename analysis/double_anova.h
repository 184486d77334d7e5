// The sums of squares of the analysis of variance in double precision, for the further
// statistics (the results file and the page).
//
// The reports form TOTSUMSQ as (sum of SNVAL^2) - 18 * OVMEAN^2 in single precision, which
// loses the error when the S/N ratios spread little around a large mean: 39.5 +- 0.1 dB leaves
// two correct digits, and the error sum of squares can even come out negative. Here every sum
// is centred first: each factor's sum of squares from its level averages,
//   SS_f = sum over levels of n_level * (level average - mean)^2,
// the total as sum over experiments of (SNVAL - mean)^2, and the error as the total minus the
// factors, 0 when rounding takes it below 0. The S/N ratios are the run's singles; the
// level averages and the mean are formed from them in double.
#pragma once

#include <array>

#include "analysis/response_table.h"
#include "analysis/statistics_input.h"

namespace robust {

struct DoubleAnova {
  double mean = 0.0;      // the average of the 18 S/N ratios
  double total_ss = 0.0;  // sum of (SNVAL - mean)^2
  double error_ss = 0.0;  // total_ss - sum of ss, at least 0
  std::array<double, kFactorSlots + 1> ss{};                    // factors 1..nf
  std::array<double, kFactorSlots + 1> contribution_percent{};  // 100 * ss / total_ss; 0
                                                                // when total_ss is 0
};

// The centred sum of squares of factor f over `value`, about `mean`.
double factor_sum_of_squares(const StatisticsInput& input, int f, const ExperimentValues& value,
                             double mean);

// The analysis of the S/N ratios of `input`.
DoubleAnova double_anova(const StatisticsInput& input);

}  // namespace robust
