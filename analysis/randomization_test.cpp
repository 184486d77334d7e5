#include "analysis/randomization_test.h"

#include <algorithm>
#include <array>
#include <utility>

#include "analysis/holm.h"

namespace robust {
namespace {

constexpr double kTieTolerance = 1e-9;  // relative
constexpr double kSignificanceLevel = 0.05;

using Values = std::array<double, kExperiments + 1>;  // experiments 1..18

// The levels of the factors, the way the shuffles read them: experiment by experiment.
struct Design {
  int nf = 0;
  std::array<std::array<int, kFactorSlots + 1>, kExperiments + 1> level{};
  std::array<std::array<int, 4>, kFactorSlots + 1> count{};  // experiments per level
};

Design design_of(const StatisticsInput& input) {
  Design design;
  design.nf = std::clamp(input.nf, 0, kFactorSlots);
  for (int i = 1; i <= kExperiments; ++i) {
    for (int f = 1; f <= design.nf; ++f) {
      int l = input.experiment[i].level[f];
      if (l < 1 || l > 3) l = 0;  // outside the levels: counted nowhere
      design.level[i][f] = l;
      ++design.count[f][l];
    }
  }
  return design;
}

// Every factor's sum of squares of the centred `value`: sum over levels of (level sum)^2 / n.
std::array<double, kFactorSlots + 1> sums_of_squares(const Design& design, const Values& value) {
  std::array<std::array<double, 4>, kFactorSlots + 1> sum{};
  for (int i = 1; i <= kExperiments; ++i)
    for (int f = 1; f <= design.nf; ++f) sum[f][design.level[i][f]] += value[i];
  std::array<double, kFactorSlots + 1> ss{};
  for (int f = 1; f <= design.nf; ++f)
    for (int l = 1; l <= 3; ++l)
      if (design.count[f][l] > 0) ss[f] += sum[f][l] * sum[f][l] / design.count[f][l];
  return ss;
}

// Fisher-Yates: position k takes one of the positions 1..k at random, from the last down.
void shuffle(Values& value, std::mt19937_64& engine) {
  for (int k = kExperiments; k > 1; --k) {
    const int j = 1 + static_cast<int>(uniform_below(engine, static_cast<std::uint64_t>(k)));
    std::swap(value[k], value[j]);
  }
}

}  // namespace

std::uint64_t uniform_below(std::mt19937_64& engine, std::uint64_t n) {
  // 2^64 mod n, the count of the draws at the top that would favour the low results.
  const std::uint64_t excess = (0 - n) % n;
  std::uint64_t draw = engine();
  while (draw < excess) draw = engine();
  return draw % n;
}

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
  for (int i = 1; i <= kExperiments; ++i) value[i] = input.experiment[i].SNVAL - mean;

  const std::array<double, kFactorSlots + 1> observed = sums_of_squares(design, value);
  std::array<double, kFactorSlots + 1> threshold{};
  for (int f = 1; f <= design.nf; ++f) threshold[f] = observed[f] * (1.0 - kTieTolerance);
  std::array<int, kFactorSlots + 1> at_least{};
  std::mt19937_64 engine(seed);
  for (int n = 0; n < test.permutations; ++n) {
    shuffle(value, engine);
    const std::array<double, kFactorSlots + 1> ss = sums_of_squares(design, value);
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
