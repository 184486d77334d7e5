// The analysis of variance of the observations as read, with the pure error: the variation
// between the observations of the same experiment. It tests the factors' effects on the
// mean of the response, and needs NOBS >= 2.
//
//   ybar(i) the mean of experiment i, Ybar the grand mean,
//   SS_f = NOBS * sum over levels of n_level * (average of ybar at the level - Ybar)^2,
//   SS_pure = sum over i and k of (y(i, k) - ybar(i))^2 on 18 * (NOBS - 1) degrees of freedom,
//   F = (SS_f / DOF_f) / MS_pure, p = P(F(DOF_f, 18 (NOBS - 1)) > F),
// Holm's adjustment over the factors (holm.h), significant when the adjusted p is below 0.05.
//
// The observations of an experiment are usually taken at its noise conditions, so the pure
// error holds the noise factors' effects too: the test is conservative.
#pragma once

#include <optional>
#include <vector>

#include "analysis/statistics_input.h"

namespace robust {

struct ObservationFactor {
  int slot = 0;
  double ss = 0.0;
  double dof = 0.0;
  double ms = 0.0;
  // Absent when the pure error is 0 (every experiment's observations equal).
  std::optional<double> f;
  std::optional<double> p;
  std::optional<double> p_holm;
  bool significant = false;
};

struct ObservationError {
  double ss = 0.0;
  double dof = 0.0;
  double ms = 0.0;
};

struct ObservationAnova {
  ObservationError error;
  std::vector<ObservationFactor> factors;  // 1..nf, ascending slot
};

// nullopt when NOBS is below 2: there is no pure error.
std::optional<ObservationAnova> observation_anova(const StatisticsInput& input);

}  // namespace robust
