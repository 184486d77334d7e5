/*
 * Builds the table of effects on the S/N ratio and marks the significant ones. With a replicate
 * error, rows made from the sums of squares get F and p from that error, then Holm's adjustment
 * sets the flags. Without one, the rows take p, adjusted p and flag from the randomization test as
 * they stand.
 */
#include "analysis/effect_test.h"

#include <algorithm>

#include "analysis/f_distribution.h"
#include "analysis/holm.h"
#include "analysis/interaction.h"

namespace robust {
namespace {

// The rows of the family, factors first, then the interaction.
std::vector<EffectRow*> family_of(EffectTest& test) {
  // The pointers lead into `test` itself, so callers write results through them; adding a row to
  // `factors` while they are held could leave them dangling.
  std::vector<EffectRow*> family;
  for (EffectRow& row : test.factors) family.push_back(&row);
  if (test.interaction) family.push_back(&*test.interaction);
  return family;
}

EffectRow randomized_row(const RandomizedFactor& factor, double dof) {
  EffectRow row = effect_row(factor.slot, factor.ss, dof);
  row.p = factor.p;
  row.p_holm = factor.p_holm;
  row.significant = factor.significant;
  return row;
}

EffectTest randomization_verdict(const StatisticsInput& input, const RandomizationTest& test) {
  EffectTest verdict;
  verdict.method = EffectMethod::kRandomization;
  for (const RandomizedFactor& factor : test.factors)
    verdict.factors.push_back(randomized_row(factor, input.factor[factor.slot].DOF));
  if (test.interaction) verdict.interaction = randomized_row(*test.interaction, kInteractionDof);
  return verdict;
}

EffectTest replicate_verdict(const StatisticsInput& input, const DoubleAnova& sums,
                             const ReplicateError& replicate) {
  EffectTest test;
  test.method = EffectMethod::kReplicate;
  // The sum of squares is rebuilt from the variance: 2 on 36 degrees of freedom gives 72.
  test.error = EffectError{replicate.variance * replicate.dof, replicate.dof, replicate.variance};
  // The clamp keeps f within the kFactorSlots + 1 entries of `sums.ss`.
  const int nf = std::clamp(input.nf, 0, kFactorSlots);
  for (int f = 1; f <= nf; ++f)
    test.factors.push_back(effect_row(f, sums.ss[f], input.factor[f].DOF));
  if (interaction_estimable(input)) {
    ExperimentValues sn{};
    for (int i = 1; i <= kExperiments; ++i) sn[i] = input.experiment[i].SNVAL;
    test.interaction = effect_row(0, interaction_sum_of_squares(input, sn), kInteractionDof);
  }
  // Runs once the interaction's row is in, because Holm's factors depend on the family's size:
  // with nine rows the smallest p is multiplied by 9.
  test_against_error(test);
  return test;
}

}  // namespace

bool EffectTest::any_significant() const {
  for (const EffectRow& row : factors)
    if (row.significant) return true;
  return interaction && interaction->significant;
}

bool EffectTest::tested() const {
  // The method is asked first, since a randomization verdict carries no error.
  return method == EffectMethod::kRandomization || (error && error->variance > 0.0);
}

const EffectRow* EffectTest::factor(int slot) const {
  for (const EffectRow& row : factors)
    if (row.slot == slot) return &row;
  return nullptr;
}

EffectRow effect_row(int slot, double ss, double dof) {
  EffectRow row;
  row.slot = slot;
  row.ss = ss;
  row.dof = dof;
  // With 0 degrees of freedom ms stays 0 instead of dividing by zero.
  if (dof > 0.0) row.ms = ss / dof;
  return row;
}

void test_against_error(EffectTest& test) {
  // With no positive variance every f and p stays empty, and the adjustment below then finds
  // nothing to flag.
  if (test.error && test.error->variance > 0.0) {
    for (EffectRow* row : family_of(test)) {
      row->f = row->ms / test.error->variance;
      row->p = f_upper_tail(*row->f, row->dof, test.error->dof);
    }
  }
  adjust_over_family(test);
}

void adjust_over_family(EffectTest& test) {
  std::vector<EffectRow*> tested;
  std::vector<double> p;
  for (EffectRow* row : family_of(test)) {
    // Rows without a p do not count towards the family's size; `tested` and `p` grow together, so
    // index k means the same row in both.
    if (!row->p) continue;
    tested.push_back(row);
    p.push_back(*row->p);
  }
  const std::vector<double> adjusted = holm_adjusted(p);
  for (std::size_t k = 0; k < tested.size(); ++k) {
    tested[k]->p_holm = adjusted[k];
    tested[k]->significant = adjusted[k] < kEffectLevel;
  }
}

SnEffects sn_effects(const StatisticsInput& input, const DoubleAnova& sums,
                     const std::optional<ReplicateError>& replicate, int permutations) {
  SnEffects effects;
  if (replicate) {
    effects.test = replicate_verdict(input, sums, *replicate);
  } else {
    // Stored before the verdict is read from it, and kept for the caller.
    effects.randomization = randomization_test(input, permutations);
    effects.test = randomization_verdict(input, *effects.randomization);
  }
  return effects;
}

}  // namespace robust
