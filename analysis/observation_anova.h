// The analysis of variance of the observations as read, with the pure error: the variation
// between the observations of the same experiment. It tests the factors' effects on the
// mean of the response (effect_test.h), and needs NOBS >= 2.
//
//   ybar(i) the mean of experiment i, Ybar the grand mean,
//   SS_f = NOBS * sum over levels of n_level * (average of ybar at the level - Ybar)^2,
//   SS_AB = NOBS * the SS_AB of the ybar (interaction.h), where the array estimates it,
//   SS_pure = sum over i and k of (y(i, k) - ybar(i))^2 on 18 * (NOBS - 1) degrees of freedom,
//   F = (SS / DOF) / MS_pure, p = P(F(DOF, 18 (NOBS - 1)) > F),
// Holm's adjustment over the factors and the interaction (holm.h), significant when the
// adjusted p is below 0.05.
//
// The observations of an experiment are usually taken at its noise conditions, so the pure
// error holds the noise factors' effects too: the test is conservative.
#pragma once

#include <optional>

#include "analysis/effect_test.h"
#include "analysis/statistics_input.h"

namespace robust {

// nullopt when NOBS is below 2: there is no pure error. The rows have no F, p or Holm p when
// the pure error is 0 (every experiment's observations equal).
std::optional<EffectTest> observation_anova(const StatisticsInput& input);

}  // namespace robust
