// The run order: the draw and the shuffle on outputs chosen by hand, and the seeded order.
#include "results/run_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace robust {
namespace {

// A generator that gives these outputs in turn.
std::function<std::uint64_t()> outputs(std::vector<std::uint64_t> values) {
  auto at = std::make_shared<std::size_t>(0);
  return [values = std::move(values), at] { return values.at((*at)++); };
}

struct DrawCase {
  const char* name;
  std::uint64_t n;
  std::vector<std::uint64_t> outputs;
  std::uint64_t expected;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class Draw : public testing::TestWithParam<DrawCase> {};

TEST_P(Draw, TakesTheFirstOutputOutsideTheIncompleteBlock) {
  const DrawCase& c = GetParam();
  EXPECT_EQ(draw_below(c.n, outputs(c.outputs)), c.expected);
}

// 2^64 mod 3 = 1 (2 = -1 mod 3, squared 32 times), so 0 is drawn again; 2^64 mod 18 = 16
// (even, and 7 mod 9 by the digit sum 88 of 18446744073709551616), so 0 to 15 are.
INSTANTIATE_TEST_SUITE_P(
    Outputs, Draw,
    testing::Values(DrawCase{"OneValueAlwaysZero", 1, {12345}, 0},
                    DrawCase{"TwoNothingRejected", 2, {0}, 0},
                    DrawCase{"ThreeRejectsZero", 3, {0, 0, 7}, 1},
                    DrawCase{"ThreeTakesOne", 3, {1}, 1},
                    DrawCase{"ThreeTakesTheLargest", 3, {UINT64_MAX}, 0},
                    DrawCase{"EighteenRejectsBelowSixteen", 18, {15, 0, 16}, 16},
                    DrawCase{"EighteenTakesSeventeen", 18, {17}, 17},
                    DrawCase{"EighteenWrapsAtThirtyFour", 18, {34}, 16}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// Fisher-Yates on 1, 2, 3: i = 2 draws below 3, i = 1 below 2.
TEST(RunOrder, ShufflesFromTheLastPlaceDown) {
  // 0 is drawn again; 4 mod 3 = 1: places 2 and 1 change (1 3 2); 7 mod 2 = 1: no change.
  EXPECT_EQ(shuffled(3, outputs({0, 4, 7})), (std::vector<int>{1, 3, 2}));
  // 3 mod 3 = 0: places 2 and 0 (3 2 1); 2 mod 2 = 0: places 1 and 0 (2 3 1).
  EXPECT_EQ(shuffled(3, outputs({3, 2})), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(shuffled(1, outputs({})), (std::vector<int>{1}));
}

// The generator is the one the language fixes: its 10000th output from the default seed.
TEST(RunOrder, TheGeneratorIsTheStandardOne) {
  std::mt19937_64 generator;
  generator.discard(9999);
  EXPECT_EQ(generator(), 9981545732273789042ULL);
}

TEST(RunOrder, ASeedGivesAPermutationAndTheSameOneAgain) {
  for (const std::uint64_t seed : std::vector<std::uint64_t>{0, 1, 1234, 999999, UINT64_MAX}) {
    const std::vector<int> order = run_sequence(seed);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(18);
    for (int k = 0; k < 18; ++k) all[static_cast<std::size_t>(k)] = k + 1;
    EXPECT_EQ(sorted, all) << seed;
    EXPECT_EQ(run_sequence(seed), order) << seed;
  }
  EXPECT_NE(run_sequence(1), run_sequence(2));
}

TEST(RunOrder, PlacesInvertTheSequence) {
  const std::array<int, 19> places = run_places({3, 1, 2});
  EXPECT_EQ(places[3], 1);
  EXPECT_EQ(places[1], 2);
  EXPECT_EQ(places[2], 3);
}

}  // namespace
}  // namespace robust
