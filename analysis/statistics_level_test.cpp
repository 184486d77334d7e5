// The level and the power of the two significance tests on generated data: pure noise
// (no factor has any effect) must rarely give any factor significant, a planted strong
// effect must nearly always be found. Eight factors on the L18, factor 1 with two levels.
// The data come from their own std::mt19937_64 with a fixed seed, so the rates are the same
// on every run; the sums of squares are formed from the 18 values directly. The
// randomization test runs with 1999 shuffles instead of the 9999 of a run, to keep the 300
// tests quick under the sanitizer: its level holds for any number of shuffles, and 1999
// still resolve the 0.05 / 8 that Holm asks of the strongest factor.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/observation_anova.h"
#include "analysis/randomization.h"
#include "analysis/statistics_test_fixture.h"
#include "plan/l18.h"

namespace robust {
namespace {

constexpr int kNoiseSets = 200;
constexpr int kPlantedSets = 100;
constexpr int kShuffles = 1999;

// Uniform in [0, 1) from the top 53 bits.
double uniform(std::mt19937_64& engine) { return static_cast<double>(engine() >> 11) * 0x1p-53; }
// Mean 0, standard deviation 1: uniform on [-sqrt 3, sqrt 3).
double noise(std::mt19937_64& engine) { return std::sqrt(3.0) * (2 * uniform(engine) - 1); }
// Nearly normal, mean 0 and standard deviation 1: the sum of twelve uniforms less 6.
double normal(std::mt19937_64& engine) {
  double sum = 0;
  for (int k = 0; k < 12; ++k) sum += uniform(engine);
  return sum - 6;
}

// The factor that a planted set shifts, in turn 1..8, and the level it shifts (the last).
int planted_factor(int set) { return 1 + set % 8; }
int shifted_level(int f) { return f == 1 ? 2 : 3; }

RunState sn_set(std::mt19937_64& engine, int planted, double shift) {
  RunState st = test::worked_example();
  for (int i = 1; i <= kExperiments; ++i) {
    double sn = 40 + noise(engine);
    const int level = level_of(st.factors, st.plan, planted, i);
    if (planted > 0 && level == shifted_level(planted)) sn += shift;
    st.sn.SNVAL[i] = static_cast<float>(sn);
  }
  return st;
}

RunState observation_set(std::mt19937_64& engine, int planted, double shift) {
  RunState st = test::worked_example();
  st.response.NOBS = 3;
  for (int i = 1; i <= kExperiments; ++i) {
    for (int k = 1; k <= st.response.NOBS; ++k) {
      double y = 500 + 10 * normal(engine);
      const int level = level_of(st.factors, st.plan, planted, i);
      if (planted > 0 && level == shifted_level(planted)) y += shift;
      st.obs.y[i][k] = static_cast<float>(y);
    }
  }
  return st;
}

bool significant(const EffectTest& anova, int f) { return anova.factors[f - 1].significant; }

// Nominal 5 % family-wise; at most 10 % of 200 sets.
TEST(StatisticsLevel, PureNoiseIsRarelySignificant) {
  std::mt19937_64 engine(2024);
  int randomization = 0;
  int observations = 0;
  for (int set = 0; set < kNoiseSets; ++set) {
    const RunState sn = sn_set(engine, 0, 0);
    if (randomization_test(StatisticsInput(sn), kShuffles).any_significant) ++randomization;
    const RunState y = observation_set(engine, 0, 0);
    if (observation_anova(StatisticsInput(y))->any_significant()) ++observations;
  }
  EXPECT_LE(randomization, kNoiseSets / 10);
  EXPECT_LE(observations, kNoiseSets / 10);
}

// A level shifted by three noise standard deviations (the S/N ratios), or by two standard
// deviations of the observations: found in at least 90 of 100 sets.
TEST(StatisticsLevel, APlantedStrongEffectIsFound) {
  std::mt19937_64 engine(2025);
  int randomization = 0;
  int observations = 0;
  for (int set = 0; set < kPlantedSets; ++set) {
    const int f = planted_factor(set);
    const RunState sn = sn_set(engine, f, 3.0);
    const RandomizationTest test = randomization_test(StatisticsInput(sn), kShuffles);
    if (test.factors[f - 1].significant) ++randomization;
    const RunState y = observation_set(engine, f, 2 * 10.0);
    if (significant(*observation_anova(StatisticsInput(y)), f)) ++observations;
  }
  EXPECT_GE(randomization, kPlantedSets * 9 / 10);
  EXPECT_GE(observations, kPlantedSets * 9 / 10);
}

}  // namespace
}  // namespace robust
