// One verdict per effect: the tests of the factors' effects on the S/N ratio and on the mean
// that the factors' roles (factor_roles.h) and the predictions (model_prediction.h) are
// built on.
//
// A test holds a row per factor and, where the array estimates it (interaction.h), one for
// the A x B interaction; they are one family: Holm's adjustment (holm.h) runs over all of
// them, and an effect is significant when its adjusted p is below 0.05.
//
// On the S/N ratio, with a replicate error (replicate_error.h): F = (SS / DOF) / replicate
// variance, p = P(F(DOF, 18 (NOBS - 1)) > F), SS the double sums of squares (double_anova.h,
// interaction.h). Without one (one observation per experiment, or observations that leave no
// replicate variance) the randomization test (randomization.h) is the verdict, and only then is
// it run: its 9999 shuffles are the dearest figure of the results, and beside a replicate
// error it would be a second, weaker opinion on the same question.
//
// On the mean: the analysis of variance of the observations against their pure error
// (observation_anova.h), which is the replicate error of the observations.
#pragma once

#include <optional>
#include <vector>

#include "analysis/double_anova.h"
#include "analysis/randomization.h"
#include "analysis/replicate_error.h"
#include "analysis/statistics_input.h"

namespace robust {

inline constexpr double kEffectLevel = 0.05;  // family-wise, after Holm

enum class EffectMethod { kReplicate, kRandomization };

struct EffectRow {
  int slot = 0;  // the factor, 1..nf; 0 for the A x B interaction
  double ss = 0.0;
  double dof = 0.0;
  double ms = 0.0;  // ss / dof
  // F and p against the error; with the randomization test no F, its own p. Absent when the
  // error is 0.
  std::optional<double> f;
  std::optional<double> p;
  std::optional<double> p_holm;
  bool significant = false;
};

struct EffectError {
  double ss = 0.0;  // variance * dof
  double dof = 0.0;
  double variance = 0.0;
};

struct EffectTest {
  EffectMethod method = EffectMethod::kReplicate;
  std::optional<EffectError> error;  // absent with the randomization test
  std::vector<EffectRow> factors;    // 1..nf, ascending slot
  std::optional<EffectRow> interaction;

  bool any_significant() const;
  // Its rows have their p-values: false when its error is 0 (every experiment's observations
  // equal), which leaves the effects untested.
  bool tested() const;
  // The row of factor `slot`, or nullptr.
  const EffectRow* factor(int slot) const;
};

// The row of an effect with `ss` on `dof` degrees of freedom, not yet tested.
EffectRow effect_row(int slot, double ss, double dof);

// F and p of every row of `test` against its error, then Holm over the family.
void test_against_error(EffectTest& test);

// Holm over the family of `test`, from the p of its rows; rows without a p stay not
// significant.
void adjust_over_family(EffectTest& test);

// The effects on the S/N ratio, and the randomization test when it was the verdict.
struct SnEffects {
  EffectTest test;
  std::optional<RandomizationTest> randomization;
};

SnEffects sn_effects(const StatisticsInput& input, const DoubleAnova& sums,
                     const std::optional<ReplicateError>& replicate,
                     int permutations = kPermutations);

}  // namespace robust
