/*
 * Scales the spread around each mean from experiment_means to a standard deviation, then hands the
 * 18 values to response_table.
 */
#include "analysis/spread_table.h"

#include <algorithm>
#include <cmath>

namespace robust {

ExperimentValues experiment_standard_deviations(const StatisticsInput& input) {
  // The clamp keeps k inside the observation array, whose last index is kMaxObservations.
  const int nobs = std::clamp(input.NOBS, 0, kMaxObservations);
  const ExperimentValues mean = experiment_means(input);
  ExperimentValues sd{};
  // The divisor nobs - 1 needs two observations; with fewer, every entry stays 0.
  if (nobs < 2) return sd;
  for (int i = 1; i <= kExperiments; ++i) {
    double sum = 0.0;
    for (int k = 1; k <= nobs; ++k) {
      const double d = input.experiment[i].observation[k] - mean[i];
      sum += d * d;
    }
    sd[i] = std::sqrt(sum / (nobs - 1));
  }
  return sd;
}

std::optional<ResponseTable> response_table_sd(const StatisticsInput& input) {
  if (input.NOBS < 2) return std::nullopt;
  return response_table(input, experiment_standard_deviations(input));
}

}  // namespace robust
