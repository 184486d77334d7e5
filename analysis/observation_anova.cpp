/*
 * Turns the raw observations into one F test per factor. The spread inside the experiments gives
 * the error mean square, each factor's level averages give its own, and their ratio goes to
 * f_upper_tail. The p-values are corrected last, in one pass, since Holm's method needs the whole
 * family at once.
 */
#include "analysis/observation_anova.h"

#include <algorithm>

#include "analysis/double_anova.h"
#include "analysis/f_distribution.h"
#include "analysis/holm.h"
#include "analysis/response_table.h"

namespace robust {
namespace {

constexpr double kSignificanceLevel = 0.05;

ObservationError pure_error(const StatisticsInput& input, int nobs, const ExperimentValues& mean) {
  ObservationError error;
  for (int i = 1; i <= kExperiments; ++i) {
    for (int k = 1; k <= nobs; ++k) {
      const double d = input.experiment[i].observation[k] - mean[i];
      error.ss += d * d;
    }
  }
  error.dof = kExperiments * (nobs - 1);
  error.ms = error.ss / error.dof;
  return error;
}

void adjust(ObservationAnova& anova) {
  // Factors without a p-value stay out of the family, so k counts only the others and both loops
  // must skip the same ones.
  std::vector<double> p;
  for (const ObservationFactor& factor : anova.factors)
    if (factor.p) p.push_back(*factor.p);
  const std::vector<double> adjusted = holm_adjusted(p);
  std::size_t k = 0;
  for (ObservationFactor& factor : anova.factors) {
    if (!factor.p) continue;
    factor.p_holm = adjusted[k++];
    factor.significant = *factor.p_holm < kSignificanceLevel;
  }
}

}  // namespace

std::optional<ObservationAnova> observation_anova(const StatisticsInput& input) {
  if (input.NOBS < 2) return std::nullopt;
  const int nobs = std::min(input.NOBS, kMaxObservations);
  const int nf = std::clamp(input.nf, 0, kFactorSlots);
  const ExperimentValues mean = experiment_means(input);
  double grand = 0.0;
  for (int i = 1; i <= kExperiments; ++i) grand += mean[i];
  grand /= kExperiments;

  ObservationAnova anova;
  anova.error = pure_error(input, nobs, mean);
  for (int f = 1; f <= nf; ++f) {
    ObservationFactor factor;
    factor.slot = f;
    // Each experiment mean stands for nobs observations, hence the multiplier that puts this on
    // the error's scale.
    factor.ss = nobs * factor_sum_of_squares(input, f, mean, grand);
    factor.dof = input.factor[f].DOF;
    if (factor.dof > 0.0) factor.ms = factor.ss / factor.dof;
    // With dof 0, f is 0 but f_upper_tail returns nullopt, so the factor has no p-value.
    if (anova.error.ms > 0.0) {
      factor.f = factor.ms / anova.error.ms;
      factor.p = f_upper_tail(*factor.f, factor.dof, anova.error.dof);
    }
    anova.factors.push_back(factor);
  }
  adjust(anova);
  return anova;
}

}  // namespace robust
