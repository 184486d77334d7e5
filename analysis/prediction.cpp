/*
 * Predicts the S/N ratio and the mean at a chosen setting by adding, to each overall average, the
 * deviations of the tested factors' levels. The degrees of freedom of the factors used then set
 * the effective number of experiments, on which the interval half-widths depend. Last, the
 * predicted mean is compared with the data.
 */
#include "analysis/prediction.h"

#include <algorithm>
#include <cmath>

#include "analysis/f_distribution.h"

namespace robust {
namespace {

// Needs n_eff already set. With dfe' = 4 and Ve' = 6, F is about 7.71 and the variance 46.25;
// n_eff = 6 then gives half-widths of 2.78 and, with one experiment's own error added, 7.35.
void add_intervals(const PooledAnova& anova, Prediction& prediction) {
  if (!has_tested_factors(anova)) return;
  const std::optional<double> f = f_critical_95(1.0, anova.error.dof);
  if (!f) return;
  const double variance = *f * anova.error.ms;
  prediction.sn_ci95 = std::sqrt(variance / prediction.n_eff);
  prediction.sn_ci95_confirmation = std::sqrt(variance * (1.0 / prediction.n_eff + 1.0));
}

}  // namespace

bool levels_in_range(const StatisticsInput& input, const FactorLevels& levels) {
  const int nf = std::clamp(input.nf, 0, kFactorSlots);
  for (int f = 1; f <= nf; ++f)
    if (levels[f] < 0 || levels[f] > input.factor[f].NLEV) return false;
  return true;
}

MeanFlags flag_the_mean(const StatisticsInput& input, double predicted) {
  MeanFlags flags;
  const ExperimentValues mean = experiment_means(input);
  // Element 0 is skipped because experiments count from 1.
  const auto [low, high] = std::minmax_element(mean.begin() + 1, mean.end());
  flags.mean_outside_observed = predicted < *low || predicted > *high;
  const int nobs = std::clamp(input.NOBS, 0, kMaxObservations);
  // Zero counts as positive here, and a single negative observation clears the flag.
  bool positive = true;
  for (int i = 1; i <= kExperiments; ++i)
    for (int k = 1; k <= nobs; ++k) positive = positive && input.experiment[i].observation[k] >= 0;
  flags.mean_below_zero_for_positive_data = positive && predicted < 0.0;
  return flags;
}

std::optional<Prediction> predict(const StatisticsInput& input, const ResponseTable& means,
                                  const PooledAnova& anova, const FactorLevels& levels) {
  const int nf = std::clamp(input.nf, 0, kFactorSlots);
  // Checked before the loop, since the levels index the average tables there.
  if (!levels_in_range(input, levels)) return std::nullopt;
  const double overall = input.OVMEAN;
  Prediction prediction;
  prediction.sn = overall;
  prediction.mean = means.grand_mean;
  double dof_used = 0.0;
  for (const PooledFactor& tested : anova.factors) {
    const int f = tested.slot;
    if (f < 1 || f > nf || levels[f] == 0) continue;
    const int level = levels[f];
    prediction.factors_used.push_back(f);
    prediction.sn += input.factor[f].MFCT[level] - overall;
    prediction.mean += means.factor[f].average[level] - means.grand_mean;
    dof_used += input.factor[f].DOF;
  }
  // Two three-level factors use 4 degrees of freedom, giving 18 / 5 = 3.6; with no factor used it
  // is 18 and both predictions stay at the overall averages.
  prediction.n_eff = kExperiments / (1.0 + dof_used);
  add_intervals(anova, prediction);
  const MeanFlags flags = flag_the_mean(input, prediction.mean);
  prediction.mean_outside_observed = flags.mean_outside_observed;
  prediction.mean_below_zero_for_positive_data = flags.mean_below_zero_for_positive_data;
  return prediction;
}

}  // namespace robust
