#include "analysis/randomization.h"

#include <gtest/gtest.h>

#include <random>

#include "analysis/double_anova.h"
#include "analysis/statistics_test_fixture.h"
#include "plan/l18.h"

namespace robust {
namespace {

RunState with_sn(const std::array<float, kExperiments + 1>& sn) {
  RunState st = test::worked_example();
  for (int i = 1; i <= kExperiments; ++i) st.sn.SNVAL[i] = sn[i];
  return st;
}

// The S/N ratios 1 to 18 laid out so that factor 2 has 1..6 at its level 1, 7..12 at level 2
// and 13..18 at level 3: no arrangement gives a larger sum of squares for it, and only the
// 6 * (6!)^3 of the 18! arrangements that keep the three groups of six (a chance of 3.5e-7
// per shuffle) give as much. So no shuffle counts, and p = 1 / (1 + P).
TEST(RandomizationTest, TheLargestArrangementHasTheSmallestP) {
  std::array<float, kExperiments + 1> sn{};
  std::array<int, 4> next = {0, 1, 7, 13};
  for (int i = 1; i <= kExperiments; ++i) sn[i] = static_cast<float>(next[kL18[i][2]]++);
  const RunState st = with_sn(sn);
  const StatisticsInput input(st);
  for (int permutations : {99, kPermutations}) {
    const RandomizationTest test = randomization_test(input, permutations);
    ASSERT_EQ(test.factors.size(), 8u);
    EXPECT_EQ(test.factors[1].slot, 2);
    EXPECT_EQ(test.factors[1].p, 1.0 / (1 + permutations)) << permutations;
    // level sums 21, 57, 93, about the mean 9.5 of six values each -36, 0, 36: 2 * 36^2 / 6
    EXPECT_NEAR(test.factors[1].ss, 432, 1e-9);
    EXPECT_EQ(test.permutations, permutations);
    EXPECT_EQ(test.seed, kRandomizationSeed);
  }
  // With 9999 shuffles, eight factors and the interaction Holm multiplies the smallest p by 9.
  const RandomizationTest test = randomization_test(input);
  EXPECT_DOUBLE_EQ(test.factors[1].p_holm, 9.0 / 10000);
  EXPECT_TRUE(test.factors[1].significant);
  EXPECT_TRUE(test.any_significant);
}

// Seventeen equal S/N ratios and one other: every arrangement has, for every factor, the same
// sum of squares (the odd value at some level of six, or of nine), but the sums run in
// another order and may differ in their last bits. The tolerance counts them all as ties:
// p = 1, as the exact test gives.
TEST(RandomizationTest, TiesThatRoundingSplitsStillCount) {
  std::array<float, kExperiments + 1> sn{};
  sn.fill(0.1f);
  sn[5] = 0.7f;
  const RandomizationTest test = randomization_test(StatisticsInput(with_sn(sn)));
  for (const RandomizedFactor& factor : test.factors) {
    EXPECT_EQ(factor.p, 1.0) << factor.slot;
    EXPECT_EQ(factor.p_holm, 1.0) << factor.slot;
    EXPECT_FALSE(factor.significant);
  }
  EXPECT_FALSE(test.any_significant);
  // All equal: every sum of squares is 0, every shuffle ties.
  sn.fill(39.5f);
  const RunState equal = with_sn(sn);
  for (const RandomizedFactor& factor : randomization_test(StatisticsInput(equal), 99).factors)
    EXPECT_EQ(factor.p, 1.0);
}

// The statistic is the double-precision sum of squares of the analysis; the interaction's its
// SS_AB, 12 in the worked example (interaction_test.cpp), and none with a three-level factor 1.
TEST(RandomizationTest, TheStatisticIsTheSumOfSquares) {
  RunState st = test::worked_example();
  const StatisticsInput input(st);
  const RandomizationTest test = randomization_test(input, 99);
  const DoubleAnova sums = double_anova(input);
  for (const RandomizedFactor& factor : test.factors)
    EXPECT_NEAR(factor.ss, sums.ss[factor.slot], 1e-12) << factor.slot;
  ASSERT_TRUE(test.interaction);
  EXPECT_EQ(test.interaction->slot, 0);
  EXPECT_NEAR(test.interaction->ss, 12, 1e-12);
  st.factors.factor[1].NLEV = 3;
  EXPECT_FALSE(randomization_test(input, 99).interaction);
}

// The same input and seed give the same figures; another seed other shuffles.
TEST(RandomizationTest, TheSeedFixesTheFigures) {
  const RunState st = test::worked_example();
  const StatisticsInput input(st);
  const RandomizationTest a = randomization_test(input, 999);
  const RandomizationTest b = randomization_test(input, 999);
  const RandomizationTest c = randomization_test(input, 999, kRandomizationSeed + 1);
  bool differs = false;
  for (std::size_t k = 0; k < a.factors.size(); ++k) {
    EXPECT_EQ(a.factors[k].p, b.factors[k].p);
    differs = differs || a.factors[k].p != c.factors[k].p;
  }
  EXPECT_TRUE(differs);
}

// The engine's output is fixed by the standard (its 10000th number from the default seed);
// the bounded draw stays below its bound and takes every value.
TEST(RandomizationTest, TheDrawIsPortableAndBounded) {
  std::mt19937_64 engine;
  engine.discard(9999);
  EXPECT_EQ(engine(), 9981545732273789042ull);
  BoundedDraws draws(kRandomizationSeed);
  std::array<int, 18> seen{};
  for (int n = 0; n < 18000; ++n) {
    const std::uint32_t k = draws.below(18);
    ASSERT_LT(k, 18u);
    ++seen[k];
  }
  // 1000 expected each, standard deviation about 31
  for (int count : seen) EXPECT_NEAR(count, 1000, 160);
  EXPECT_EQ(draws.below(1), 0u);
  // The halves of the engine's numbers in turn: x * n / 2^32 of each, high half first.
  std::mt19937_64 seven(7);
  BoundedDraws halves(7);
  for (int n = 0; n < 4; ++n) {
    const std::uint64_t x = seven();
    EXPECT_EQ(halves.below(1000), (x >> 32) * 1000 >> 32);
    EXPECT_EQ(halves.below(1000), (x & 0xFFFFFFFFu) * 1000 >> 32);
  }
}

}  // namespace
}  // namespace robust
