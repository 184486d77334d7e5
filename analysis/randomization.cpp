#include "analysis/randomization.h"

#include <algorithm>
#include <array>
#include <utility>

#include "analysis/holm.h"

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
  return design;
}

// Every factor's sum of squares of the centred `value`, whose sum is `total`: sum over levels
// of (level sum)^2 / n.
std::array<double, kFactorSlots + 1> sums_of_squares(const Design& design, const Values& value,
                                                      double total) {
  std::array<double, kFactorSlots + 1> ss{};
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
  return ss;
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

  const std::array<double, kFactorSlots + 1> observed = sums_of_squares(design, value, total);
  std::array<double, kFactorSlots + 1> threshold{};
  for (int f = 1; f <= design.nf; ++f) threshold[f] = observed[f] * (1.0 - kTieTolerance);
  std::array<int, kFactorSlots + 1> at_least{};
  BoundedDraws draws(seed);
  for (int n = 0; n < test.permutations; ++n) {
    shuffle(value, draws);
    const std::array<double, kFactorSlots + 1> ss = sums_of_squares(design, value, total);
    for (int f = 1; f <= design.nf; ++f)
      if (ss[f] >= threshold[f]) ++at_least[f];
  }

  std::vector<double> p;
  for (int f = 1; f <= design.nf; ++f) {
    RandomizedFactor factor;
    factor.slot = f;
    factor.ss = observed[f];
    factor.p = (1.0 + at_least[f]) / (1.0 + test.permutations);
    p.push_back(factor.p);
    test.factors.push_back(factor);
  }
  const std::vector<double> adjusted = holm_adjusted(p);
  for (std::size_t k = 0; k < test.factors.size(); ++k) {
    RandomizedFactor& factor = test.factors[k];
    factor.p_holm = adjusted[k];
    factor.significant = factor.p_holm < kSignificanceLevel;
    test.any_significant = test.any_significant || factor.significant;
  }
  return test;
}

}  // namespace robust
