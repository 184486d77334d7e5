/*
 * Averages a per-experiment value at each level of each factor and ranks the factors by the spread
 * of those averages. The S/N and the mean table differ only in the 18 values they pass to
 * response_table. That function fills the rows of slots 1 to nf first and ranks them last, because
 * ranking compares finished deltas.
 */
#include "analysis/response_table.h"

#include <algorithm>
#include <numeric>

namespace robust {
namespace {

// The input comes from a run; the clamps only keep a malformed one inside the arrays.
int factor_count(const StatisticsInput& input) { return std::clamp(input.nf, 0, kFactorSlots); }
int level_count(const FactorInput& factor) { return std::clamp<int>(factor.NLEV, 0, 3); }

FactorResponse factor_response(const StatisticsInput& input, const ExperimentValues& value, int f) {
  FactorResponse response;
  response.NLEV = level_count(input.factor[f]);
  std::array<double, 4> sum{};
  std::array<int, 4> count{};
  for (int i = 1; i <= kExperiments; ++i) {
    const int l = input.experiment[i].level[f];
    // Keeps a level outside 1..NLEV from indexing the sums; such an experiment still counts in the
    // grand mean.
    if (l < 1 || l > response.NLEV) continue;
    sum[l] += value[i];
    ++count[l];
  }
  for (int l = 1; l <= response.NLEV; ++l) response.average[l] = sum[l] / count[l];
  if (response.NLEV > 0) {
    // Element 0 is unused and stays 0, so the range starts at 1: averages 13, 10, 7 give a delta
    // of 6, not 13.
    const auto first = response.average.begin() + 1;
    const auto last = first + response.NLEV;
    response.delta = *std::max_element(first, last) - *std::min_element(first, last);
  }
  return response;
}

// Sorts slot numbers, not rows, so each row stays at its slot. Deltas 2, 5, 5 sort the slots to 2,
// 3, 1 and give slots 1 to 3 the ranks 3, 1, 2; the stable sort settles the tie.
void rank_by_delta(ResponseTable& table) {
  std::array<int, kFactorSlots> slots{};
  const auto end = slots.begin() + table.nf;
  std::iota(slots.begin(), end, 1);
  std::stable_sort(slots.begin(), end,
                   [&](int a, int b) { return table.factor[a].delta > table.factor[b].delta; });
  for (int r = 0; r < table.nf; ++r) table.factor[slots[r]].rank = r + 1;
}

}  // namespace

ExperimentValues experiment_means(const StatisticsInput& input) {
  const int nobs = std::clamp(input.NOBS, 0, kMaxObservations);
  ExperimentValues mean{};
  for (int i = 1; i <= kExperiments; ++i) {
    double sum = 0.0;
    for (int k = 1; k <= nobs; ++k) sum += input.experiment[i].observation[k];
    mean[i] = sum / nobs;
  }
  return mean;
}

ResponseTable response_table(const StatisticsInput& input, const ExperimentValues& value) {
  ResponseTable table;
  table.nf = factor_count(input);
  double sum = 0.0;
  for (int i = 1; i <= kExperiments; ++i) sum += value[i];
  table.grand_mean = sum / kExperiments;
  for (int f = 1; f <= table.nf; ++f) table.factor[f] = factor_response(input, value, f);
  rank_by_delta(table);
  return table;
}

ResponseTable response_table_sn(const StatisticsInput& input) {
  ExperimentValues sn{};
  for (int i = 1; i <= kExperiments; ++i) sn[i] = input.experiment[i].SNVAL;
  return response_table(input, sn);
}

ResponseTable response_table_mean(const StatisticsInput& input) {
  return response_table(input, experiment_means(input));
}

}  // namespace robust
