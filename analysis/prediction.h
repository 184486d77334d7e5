// The prediction at a setting of the factors from the factors that were not pooled, with the
// 95 % confidence half-widths of the expected S/N ratio and of one confirmation experiment.
// The pooled error is chosen after looking at the effects, so these intervals are optimistic;
// the predictions from the effects found (model_prediction.h) are the ones that hold.
//
// With the factors used U (not pooled, level not 0):
//   S/N   = OVMEAN + sum over U of (MFCT(f, level) - OVMEAN)
//   mean  = Ybar + sum over U of (mean level average - Ybar), Ybar the grand mean of ybar
//   n_eff = 18 / (1 + sum over U of DOF)
//   half-width of the expected S/N       sqrt(F0.95(1, dfe') * Ve' / n_eff)
//   half-width of a confirmation run     sqrt(F0.95(1, dfe') * Ve' * (1 / n_eff + 1))
// Double precision; the prediction of the reports (all eight slots, binary32) is apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/pooled_anova.h"
#include "analysis/response_table.h"
#include "analysis/statistics_input.h"

namespace robust {

// A level per factor slot 1..8, 0 leaving the factor out; slots above nf are not read.
// The same type as the levels of the settings comparison and OPTLEVEL.
using FactorLevels = std::array<std::int16_t, kFactorSlots + 1>;

// Every level of factors 1..nf within 0..NLEV.
bool levels_in_range(const StatisticsInput& input, const FactorLevels& levels);

// What the additive model of the means cannot know: the predicted mean lies outside the
// range of the 18 experiment means; or every observation as read is >= 0 and the predicted
// mean is below 0.
struct MeanFlags {
  bool mean_outside_observed = false;
  bool mean_below_zero_for_positive_data = false;
};

MeanFlags flag_the_mean(const StatisticsInput& input, double mean);

struct Prediction {
  double sn = 0.0;
  double mean = 0.0;
  double n_eff = 0.0;
  // Absent when every factor was pooled.
  std::optional<double> sn_ci95;
  std::optional<double> sn_ci95_confirmation;
  std::vector<int> factors_used;  // slots, ascending
  // What the additive model of the means cannot know: the predicted mean lies outside the
  // range of the 18 experiment means; or every observation as read is >= 0 and the predicted
  // mean is below 0.
  bool mean_outside_observed = false;
  bool mean_below_zero_for_positive_data = false;
};

// The prediction at `levels`, from the mean response table and the pooled analysis of the
// same input. nullopt when a level of a factor 1..nf lies outside 0..NLEV.
std::optional<Prediction> predict(const StatisticsInput& input, const ResponseTable& means,
                                  const PooledAnova& anova, const FactorLevels& levels);

}  // namespace robust
