/*
 * Moves the sum of squares and degrees of freedom of the factors marked POOLABLE into the error
 * term, then tests the remaining factors against that enlarged error. pooled_anova refuses
 * unusable input first, then has pooled_error finish the error before any tested_factor call,
 * since each row reads its mean square and degrees of freedom. The error's percentage comes last
 * because it is what the tested rows leave over.
 */
#include "analysis/pooled_anova.h"

#include <algorithm>
#include <cmath>

#include "analysis/f_distribution.h"

namespace robust {
namespace {

constexpr double kSignificanceLevel = 0.05;

PooledError pooled_error(const StatisticsInput& input, const DoubleAnova& sums, int nf,
                         std::vector<int>& pooled) {
  PooledError error;
  error.ss = sums.error_ss;
  error.dof = input.DOFERR;
  for (int f = 1; f <= nf; ++f) {
    const FactorInput& factor = input.factor[f];
    if (!factor.POOLABLE) continue;
    pooled.push_back(f);
    error.ss += sums.ss[f];
    error.dof += factor.DOF;
  }
  if (error.dof > 0.0) error.ms = error.ss / error.dof;
  return error;
}

PooledFactor tested_factor(const StatisticsInput& input, const DoubleAnova& sums, int f,
                           const PooledError& error) {
  const FactorInput& factor = input.factor[f];
  PooledFactor row;
  row.slot = f;
  row.ss = sums.ss[f];
  row.dof = factor.DOF;
  row.ms = row.dof > 0.0 ? row.ss / row.dof : 0.0;
  // A zero error mean square leaves f and p empty, which also keeps significant false; the
  // critical value needs only the degrees of freedom.
  if (error.ms > 0.0) {
    row.f = row.ms / error.ms;
    row.p = f_upper_tail(*row.f, row.dof, error.dof);
  }
  row.f_critical_95 = f_critical_95(row.dof, error.dof);
  row.significant = row.p && *row.p < kSignificanceLevel;
  // For example, SS 50 on 2 degrees of freedom with an error mean square of 5 gives 40, or 20 % of
  // a total of 200.
  row.pure_ss = row.ss - row.dof * error.ms;
  row.contribution_percent = 100.0 * row.pure_ss / sums.total_ss;
  return row;
}

}  // namespace

std::optional<PooledAnova> pooled_anova(const StatisticsInput& input, const DoubleAnova& sums) {
  const double total = sums.total_ss;
  // DOFERR is tested before pooling, so pooled factors cannot stand in for a missing error term.
  if (input.DOFERR < 1 || !std::isfinite(total) || !(total > 0.0)) return std::nullopt;
  const int nf = std::clamp(input.nf, 0, kFactorSlots);
  PooledAnova anova;
  anova.error = pooled_error(input, sums, nf, anova.pooled);
  if (!(anova.error.dof > 0.0)) return std::nullopt;  // only with malformed degrees of freedom
  double others = 0.0;
  for (int f = 1; f <= nf; ++f) {
    if (input.factor[f].POOLABLE) continue;
    anova.factors.push_back(tested_factor(input, sums, f, anova.error));
    others += anova.factors.back().contribution_percent;
  }
  // Negative pure sums can push this above 100: others of -10 give 110.
  anova.error.contribution_percent = 100.0 - others;
  return anova;
}

bool has_tested_factors(const PooledAnova& anova) { return !anova.factors.empty(); }

}  // namespace robust
