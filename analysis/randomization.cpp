#include "analysis/randomization.h"

#include <algorithm>
#include <array>
#include <utility>

#include "analysis/holm.h"
#include "analysis/interaction.h"

namespace robust {
namespace {

constexpr double kTieTolerance = 1e-9;  // relative
constexpr double kSignificanceLevel = 0.05;

using Values = std::array<double, kExperiments + 1>;  // experiments 1..18

// The experiments at each level of each factor, in experiment order, the way the shuffles
// read them.
struct Design {
  int nf = 0;
  struct Level {
    int count = 0;
    double inverse = 0.0;  // 1 / count
    std::array<int, kExperiments> experiment{};
  };
  std::array<std::array<Level, 4>, kFactorSlots + 1> level{};  // factors 1..nf, levels 1..3
  // The factor's last level with experiments, when its levels hold all 18: its sum is then the
  // total less the others'. 0 otherwise.
  std::array<int, kFactorSlots + 1> derived{};
  // The cell (a - 1, b - 1) of factors 1 and 2 of each experiment, when the interaction is
  // estimable.
  bool interaction = false;
  std::array<std::array<int, 2>, kExperiments + 1> cell{};
};

// The sums of squares of one arrangement: the factors 1..nf, and the interaction.
struct Sums {
  std::array<double, kFactorSlots + 1> factor{};
  double interaction = 0.0;
};

Design design_of(const StatisticsInput& input) {
  Design design;
  design.nf = std::clamp(input.nf, 0, kFactorSlots);
  for (int i = 1; i <= kExperiments; ++i) {
    for (int f = 1; f <= design.nf; ++f) {
      const int l = input.experiment[i].level[f];
      if (l < 1 || l > 3) continue;  // outside the levels: counted nowhere
      Design::Level& at = design.level[f][l];
      at.experiment[static_cast<std::size_t>(at.count++)] = i;
      at.inverse = 1.0 / at.count;
    }
  }
  for (int f = 1; f <= design.nf; ++f) {
    int held = 0;
    for (int l = 1; l <= 3; ++l) {
      held += design.level[f][l].count;
      if (design.level[f][l].count > 0) design.derived[f] = l;
    }
    if (held != kExperiments) design.derived[f] = 0;
  }
  design.interaction = interaction_estimable(input);
  for (int i = 1; i <= kExperiments && design.interaction; ++i) {
    const int a = input.experiment[i].level[1];
    const int b = input.experiment[i].level[2];
    if (a < 1 || a > 2 || b < 1 || b > 3) design.interaction = false;
    design.cell[i] = {a - 1, b - 1};
  }
  return design;
}

// Every factor's sum of squares of the centred `value`, whose sum is `total`: sum over levels
// of (level sum)^2 / n; and the interaction's.
Sums sums_of_squares(const Design& design, const Values& value, double total) {
  Sums sums;
  std::array<double, kFactorSlots + 1>& ss = sums.factor;
  for (int f = 1; f <= design.nf; ++f) {
    double rest = total;
    for (int l = 1; l <= 3; ++l) {
      const Design::Level& at = design.level[f][l];
      if (at.count == 0) continue;
      double sum = rest;
      if (l != design.derived[f]) {
        sum = 0.0;
        for (int k = 0; k < at.count; ++k)
          sum += value[at.experiment[static_cast<std::size_t>(k)]];
        rest -= sum;
      }
      ss[f] += sum * sum * at.inverse;
    }
  }
  if (design.interaction) {
    CellSums cells{};
    for (int i = 1; i <= kExperiments; ++i) {
      const auto a = static_cast<std::size_t>(design.cell[i][0]);
      const auto b = static_cast<std::size_t>(design.cell[i][1]);
      cells[a][b] += value[i];
    }
    sums.interaction = interaction_sum_of_squares(cells);
  }
  return sums;
}

// Fisher-Yates: position k takes one of the positions 1..k at random, from the last down.
void shuffle(Values& value, BoundedDraws& draws) {
  for (int k = kExperiments; k > 1; --k) {
    const int j = 1 + static_cast<int>(draws.below(static_cast<std::uint32_t>(k)));
    std::swap(value[k], value[j]);
  }
}

}  // namespace

RandomizationTest randomization_test(const StatisticsInput& input, int permutations,
                                     std::uint64_t seed) {
  RandomizationTest test;
  test.permutations = std::max(permutations, 0);
  test.seed = seed;
  const Design design = design_of(input);
  Values value{};
  double mean = 0.0;
  for (int i = 1; i <= kExperiments; ++i) mean += input.experiment[i].SNVAL;
  mean /= kExperiments;
  double total = 0.0;
  for (int i = 1; i <= kExperiments; ++i) {
    value[i] = input.experiment[i].SNVAL - mean;
    total += value[i];
  }

  const Sums observed = sums_of_squares(design, value, total);
  std::array<double, kFactorSlots + 1> threshold{};
  for (int f = 1; f <= design.nf; ++f) threshold[f] = observed.factor[f] * (1.0 - kTieTolerance);
  const double interaction_threshold = observed.interaction * (1.0 - kTieTolerance);
  std::array<int, kFactorSlots + 1> at_least{};
  int interaction_at_least = 0;
  BoundedDraws draws(seed);
  for (int n = 0; n < test.permutations; ++n) {
    shuffle(value, draws);
    const Sums ss = sums_of_squares(design, value, total);
    for (int f = 1; f <= design.nf; ++f)
      if (ss.factor[f] >= threshold[f]) ++at_least[f];
    if (design.interaction && ss.interaction >= interaction_threshold) ++interaction_at_least;
  }

  const auto tested = [&](int slot, double ss, int count) {
    RandomizedFactor factor;
    factor.slot = slot;
    factor.ss = ss;
    factor.p = (1.0 + count) / (1.0 + test.permutations);
    return factor;
  };
  for (int f = 1; f <= design.nf; ++f)
    test.factors.push_back(tested(f, observed.factor[f], at_least[f]));
  if (design.interaction) test.interaction = tested(0, observed.interaction, interaction_at_least);

  // Holm over the family: the factors, then the interaction.
  std::vector<RandomizedFactor*> family;
  for (RandomizedFactor& factor : test.factors) family.push_back(&factor);
  if (test.interaction) family.push_back(&*test.interaction);
  std::vector<double> p;
  for (const RandomizedFactor* effect : family) p.push_back(effect->p);
  const std::vector<double> adjusted = holm_adjusted(p);
  for (std::size_t k = 0; k < family.size(); ++k) {
    family[k]->p_holm = adjusted[k];
    family[k]->significant = family[k]->p_holm < kSignificanceLevel;
    test.any_significant = test.any_significant || family[k]->significant;
  }
  return test;
}

}  // namespace robust
