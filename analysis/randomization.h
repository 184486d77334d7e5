// A randomization (permutation) test of every factor on the 18 S/N ratios, which needs no
// pooling and no error degrees of freedom, so its level holds whatever the data: the verdict
// on the S/N ratio when the observations give no replicate error (effect_test.h).
//
// The statistic of a factor is its sum of squares (double_anova.h), that of the A x B
// interaction, where the array estimates it, its SS_AB (interaction.h). The 18 S/N ratios are
// shuffled P times; an effect's p = (1 + the number of shuffles whose sum of squares is at
// least the observed one) / (1 + P), "at least" with a relative tolerance of 1e-9, so that
// arrangements the balanced design makes equal count as ties whatever the rounding. Holm's
// adjustment (holm.h) runs over the factors of the run and the interaction; an effect is
// significant when its adjusted p is below 0.05.
//
// Its power is good when few factors act, the usual case in screening. When many act at once
// on the nearly saturated L18, the other factors' real effects widen the permutation
// distribution of each one, and the test finds little.
//
// The shuffles come from std::mt19937_64, whose output the standard fixes, with the bounded
// draw and the Fisher-Yates shuffle written here (the standard's distributions and
// std::shuffle differ between libraries): the same input gives the same p-values on every
// machine and compiler.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "analysis/statistics_input.h"

namespace robust {

inline constexpr int kPermutations = 9999;
inline constexpr std::uint64_t kRandomizationSeed = 20181818;

struct RandomizedFactor {
  int slot = 0;  // 0 for the A x B interaction
  double ss = 0.0;  // the observed sum of squares
  double p = 1.0;
  double p_holm = 1.0;
  bool significant = false;  // p_holm below 0.05
};

struct RandomizationTest {
  int permutations = 0;
  std::uint64_t seed = 0;
  std::vector<RandomizedFactor> factors;  // 1..nf, ascending slot
  std::optional<RandomizedFactor> interaction;  // where the array estimates it
  bool any_significant = false;  // a factor or the interaction
};

// Uniform draws from 0..n-1 (n >= 1), unbiased, from std::mt19937_64: each 64-bit number of
// the engine gives two 32-bit ones, its high half first; the few 32-bit numbers that would
// favour some results are drawn again.
class BoundedDraws {
 public:
  explicit BoundedDraws(std::uint64_t seed) : engine_(seed) {}

  std::uint32_t below(std::uint32_t n) {
    // A 32-bit x gives x * n / 2^32, the high half of the product. Each result then stands
    // for 2^32 / n values of x, rounded up or down; the 2^32 mod n lowest low halves make the
    // difference and are drawn again (Lemire's method, a division only when a low half falls
    // below n).
    std::uint64_t product = std::uint64_t{next()} * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
      const std::uint32_t rejected = (0u - n) % n;
      while (low < rejected) {
        product = std::uint64_t{next()} * n;
        low = static_cast<std::uint32_t>(product);
      }
    }
    return static_cast<std::uint32_t>(product >> 32);
  }

 private:
  std::uint32_t next() {
    if (has_spare_) {
      has_spare_ = false;
      return spare_;
    }
    const std::uint64_t draw = engine_();
    spare_ = static_cast<std::uint32_t>(draw);
    has_spare_ = true;
    return static_cast<std::uint32_t>(draw >> 32);
  }

  std::mt19937_64 engine_;
  std::uint32_t spare_ = 0;
  bool has_spare_ = false;
};

// The test of every factor of `input` with `permutations` shuffles from `seed`.
RandomizationTest randomization_test(const StatisticsInput& input,
                                     int permutations = kPermutations,
                                     std::uint64_t seed = kRandomizationSeed);

}  // namespace robust
