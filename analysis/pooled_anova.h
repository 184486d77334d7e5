// The analysis of variance with the poolable factors pooled into the error.
//
// The factors marked POOLABLE join the error term, with the sums of squares SS in double
// precision (double_anova.h):
//   SSe' = SSe + sum of their SS,  dfe' = DOFERR + sum of their DOF,  Ve' = SSe' / dfe'.
// Each other factor is tested against it: F = (SS / DOF) / Ve', p = P(F(DOF, dfe') > F), the
// critical value the 0.95 quantile of F(DOF, dfe'), significant when p < 0.05; its pure sum
// of squares is SS - DOF * Ve' and its contribution 100 * pure SS / total SS. The error's
// contribution is 100 minus the sum of the others. With nothing poolable the error term is the
// unpooled one; with every factor poolable no factor is left to test.
//
// The factors pooled are those whose contributions came out smallest in the same data, so the
// pooled error is too small and the p-values are optimistic, far beyond their nominal level
// on pure noise: the randomization test (randomization.h) is the one that holds it. The
// reports never pool.
#pragma once

#include <optional>
#include <vector>

#include "analysis/double_anova.h"
#include "analysis/statistics_input.h"

namespace robust {

struct PooledFactor {
  int slot = 0;
  double ss = 0.0;   // SS in double
  double dof = 0.0;  // DOF
  double ms = 0.0;   // SS / DOF
  // Absent when the pooled error mean square is 0 (a run with no error ends before this).
  std::optional<double> f;
  std::optional<double> p;
  std::optional<double> f_critical_95;
  double pure_ss = 0.0;  // may be negative for a factor with a small effect
  double contribution_percent = 0.0;
  bool significant = false;  // p present and below 0.05
};

struct PooledError {
  double ss = 0.0;   // SSe'
  double dof = 0.0;  // dfe'
  double ms = 0.0;   // Ve'
  double contribution_percent = 0.0;
};

struct PooledAnova {
  std::vector<int> pooled;            // slots of the factors pooled, ascending
  std::vector<PooledFactor> factors;  // every other factor, ascending slot; empty when all
                                      // factors are pooled (then no F ratio exists)
  PooledError error;
};

// The pooled analysis of `input` from its sums of squares `sums`. nullopt when the error has
// no degrees of freedom (DOFERR < 1) or the total sum of squares is not a positive finite
// number: a run never gets here then, as its own analysis of variance has already ended it.
// dfe' = 0 never reaches the F distribution.
std::optional<PooledAnova> pooled_anova(const StatisticsInput& input, const DoubleAnova& sums);

// True when at least one factor was tested, so that F ratios and prediction intervals exist.
bool has_tested_factors(const PooledAnova& anova);

}  // namespace robust
