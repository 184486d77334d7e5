/*
 * Tests the factors, and the interaction of factors 1 and 2 where estimable, on the experiment
 * means against the scatter within experiments. The error and every row must be in place before
 * test_against_error, which judges them together.
 */
#include "analysis/observation_anova.h"

#include <algorithm>

#include "analysis/double_anova.h"
#include "analysis/interaction.h"
#include "analysis/response_table.h"

namespace robust {
namespace {

EffectError pure_error(const StatisticsInput& input, int nobs, const ExperimentValues& mean) {
  EffectError error;
  for (int i = 1; i <= kExperiments; ++i) {
    for (int k = 1; k <= nobs; ++k) {
      const double d = input.experiment[i].observation[k] - mean[i];
      error.ss += d * d;
    }
  }
  // At least 18, because the caller returns early below two observations; the division relies on
  // it.
  error.dof = kExperiments * (nobs - 1);
  error.variance = error.ss / error.dof;
  return error;
}

}  // namespace

std::optional<EffectTest> observation_anova(const StatisticsInput& input) {
  if (input.NOBS < 2) return std::nullopt;
  const int nobs = std::min(input.NOBS, kMaxObservations);
  const int nf = std::clamp(input.nf, 0, kFactorSlots);
  const ExperimentValues mean = experiment_means(input);
  double grand = 0.0;
  for (int i = 1; i <= kExperiments; ++i) grand += mean[i];
  grand /= kExperiments;

  EffectTest test;
  test.method = EffectMethod::kReplicate;
  test.error = pure_error(input, nobs, mean);
  for (int f = 1; f <= nf; ++f) {
    // Each mean stands for nobs observations: with three, a sum of 48 over the means becomes 144,
    // comparable with the pure error.
    const double ss = nobs * factor_sum_of_squares(input, f, mean, grand);
    test.factors.push_back(effect_row(f, ss, input.factor[f].DOF));
  }
  if (interaction_estimable(input))
    test.interaction =
        effect_row(0, nobs * interaction_sum_of_squares(input, mean), kInteractionDof);
  test_against_error(test);
  return test;
}

}  // namespace robust
