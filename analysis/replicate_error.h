// The replicate error of the S/N ratios: how far an experiment's S/N ratio would move if the
// experiment were run again, as its own observations tell it. Against it the factors' effects
// on the S/N ratio are tested (effect_test.h), with no pooling and no choice made after
// looking at the effects.
//
// Each experiment's S/N ratio is a statistic of its n = NOBS observations, taken as their
// distances d = |YIDEAL - y| as the S/N forms take them (sn_ratio.h). Its sampling variance:
//   smaller-the-better, larger-the-better and the fourth form: the jackknife. With S(k) the
//     S/N ratio of the observations without observation k and S(.) the mean of the n,
//     (n - 1) / n * sum over k of (S(k) - S(.))^2;
//   nominal-the-best: the normal-theory form
//     (10 / ln 10)^2 * (4 s^2 / (n dbar^2) + psi'((n - 1) / 2)),
//     dbar and s^2 the mean and the sample variance of the distances, psi' the trigamma
//     function: the delta method for ln dbar^2, and the exact variance of ln s^2 for normal
//     observations, which the jackknife, leaving one of two observations, cannot give.
// The replicate variance is their average over the 18 experiments, on 18 (NOBS - 1) degrees
// of freedom. Everything in double precision; the S/N forms as the reports have them, with
// ln x * 10 / ln 10 for 10 log10 x.
#pragma once

#include <optional>
#include <span>

#include "analysis/statistics_input.h"

namespace robust {

struct ReplicateError {
  double variance = 0.0;
  double dof = 0.0;
};

// The S/N ratio of the distances `d` by the form of `type`, in dB; nullopt where the form is
// undefined (a logarithm of 0, a distance of 0 with larger-the-better, fewer than two
// observations or equal ones with nominal-the-best).
std::optional<double> sn_of_distances(SnType type, std::span<const double> d);

// The sampling variance of the S/N ratio of one experiment's distances `d` (at least two);
// nullopt where it cannot be formed: a leave-one-out S/N ratio undefined (every other
// distance 0 with smaller-the-better or the fourth form), or a mean or variance of 0 with
// nominal-the-best.
std::optional<double> sn_sampling_variance(SnType type, std::span<const double> d);

// The replicate variance of the run's S/N ratios. nullopt with one observation per
// experiment, or when it is not a positive finite number: every experiment's observations
// equal, or one experiment's variance that cannot be formed.
std::optional<ReplicateError> replicate_error(const StatisticsInput& input);

}  // namespace robust
