/*
 * Reduces each confirmation experiment to an S/N ratio and a mean, averages them, and sets an
 * average against the interval around a prediction. Measuring stops at the first experiment whose
 * ratio cannot be formed, so `failure` has to be checked before averaging: the averages divide by
 * the number of experiments, and an empty list gives NaN.
 */
#include "analysis/confirmation_check.h"

#include <cmath>

#include "analysis/sn_ratio.h"
#include "core/run_end.h"

namespace robust {

ConfirmationMeasure measure_confirmation(SnType type, float YIDEAL,
                                         const std::vector<std::vector<float>>& experiments) {
  ConfirmationMeasure measure;
  for (std::size_t i = 0; i < experiments.size(); ++i) {
    const std::vector<float>& y = experiments[i];
    const int nobs = static_cast<int>(y.size());
    ObservationRow d{};
    double sum = 0.0;
    for (int k = 1; k <= nobs; ++k) {
      // Distances fill `d` from index 1 while `y` starts at 0. With the ideal 10, observations 11
      // and 7 give d[1] = 1 and d[2] = 3, but the sum takes them as read, for a mean of 9.
      d[k] = std::fabs(YIDEAL - y[k - 1]);
      sum += y[k - 1];
    }
    ConfirmationExperiment experiment{y, 0.0f, sum / nobs};
    try {
      experiment.sn = experiment_sn(type, d, nobs).SNVAL;
    } catch (const FatalError& error) {
      // An overflow has no reason of its own: the error's message says it.
      std::string reason = sn_failure_reason(type, d, nobs);
      if (reason.empty()) reason = error.message;
      // Experiments already measured are dropped, so a result never mixes a partial list with a
      // failure.
      measure.experiments.clear();
      measure.failure = ConfirmationFailure{static_cast<int>(i) + 1, std::move(reason)};
      return measure;
    }
    measure.experiments.push_back(std::move(experiment));
  }
  return measure;
}

double average_sn(const std::vector<ConfirmationExperiment>& experiments) {
  double sum = 0.0;
  for (const ConfirmationExperiment& e : experiments) sum += e.sn;
  return sum / static_cast<double>(experiments.size());
}

double average_mean(const std::vector<ConfirmationExperiment>& experiments) {
  double sum = 0.0;
  for (const ConfirmationExperiment& e : experiments) sum += e.mean;
  return sum / static_cast<double>(experiments.size());
}

std::optional<ConfirmationInterval> confirmation_interval(const PredictedValue& predicted,
                                                          int runs) {
  const std::optional<double> half = predicted.confirmation_half_width(runs);
  // No half-width comes back for a model without an error or for 0 runs.
  if (!half) return std::nullopt;
  return ConfirmationInterval{predicted.value - *half, predicted.value + *half};
}

bool within(const ConfirmationInterval& interval, double measured) {
  return interval.low <= measured && measured <= interval.high;
}

}  // namespace robust
