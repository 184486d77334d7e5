/*
 * Splits the spread of the S/N ratios in double precision, working with deviations from the mean
 * throughout. double_anova forms the mean and the total first, has factor_sum_of_squares work out
 * each factor's part, and takes the remainder as the error.
 */
#include "analysis/double_anova.h"

#include <algorithm>

namespace robust {

double factor_sum_of_squares(const StatisticsInput& input, int f, const ExperimentValues& value,
                             double mean) {
  std::array<double, 4> sum{};
  std::array<int, 4> count{};
  for (int i = 1; i <= kExperiments; ++i) {
    const int l = input.experiment[i].level[f];
    // An experiment without a valid level for this factor is left out of its sums.
    if (l < 1 || l > 3) continue;
    sum[l] += value[i] - mean;
    ++count[l];
  }
  // n * (sum / n - 0)^2 of the centred values, as sum^2 / n.
  double ss = 0.0;
  // Skipping an empty level avoids 0 / 0, which would turn the sum into NaN.
  for (int l = 1; l <= 3; ++l)
    if (count[l] > 0) ss += sum[l] * sum[l] / count[l];
  return ss;
}

DoubleAnova double_anova(const StatisticsInput& input) {
  DoubleAnova anova;
  ExperimentValues sn{};
  for (int i = 1; i <= kExperiments; ++i) sn[i] = input.experiment[i].SNVAL;
  double sum = 0.0;
  for (int i = 1; i <= kExperiments; ++i) sum += sn[i];
  anova.mean = sum / kExperiments;
  for (int i = 1; i <= kExperiments; ++i) {
    const double d = sn[i] - anova.mean;
    anova.total_ss += d * d;
  }
  // Keeps f within the arrays.
  const int nf = std::clamp(input.nf, 0, kFactorSlots);
  double factors = 0.0;
  for (int f = 1; f <= nf; ++f) {
    anova.ss[f] = factor_sum_of_squares(input, f, sn, anova.mean);
    factors += anova.ss[f];
  }
  anova.error_ss = std::max(0.0, anova.total_ss - factors);
  if (anova.total_ss > 0.0)
    for (int f = 1; f <= nf; ++f)
      anova.contribution_percent[f] = 100.0 * anova.ss[f] / anova.total_ss;
  return anova;
}

}  // namespace robust
