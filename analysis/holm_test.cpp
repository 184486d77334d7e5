#include "analysis/holm.h"

#include <gtest/gtest.h>

#include <vector>

namespace robust {
namespace {

struct HolmCase {
  const char* name;
  std::vector<double> p, adjusted;
};

class Holm : public testing::TestWithParam<HolmCase> {};

TEST_P(Holm, WorkedByHand) {
  const HolmCase& c = GetParam();
  const std::vector<double> got = holm_adjusted(c.p);
  ASSERT_EQ(got.size(), c.adjusted.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.adjusted[k], 1e-15) << k;
}

// In ascending order, the k-th (from 1) of m is multiplied by m - k + 1, capped at 1, and
// never below the adjusted value before it.
INSTANTIATE_TEST_SUITE_P(
    Table, Holm,
    testing::Values(
        // 0.005 * 4 = 0.02; 0.01 * 3 = 0.03; 0.03 * 2 = 0.06; 0.04 * 1 = 0.04, raised to 0.06
        HolmCase{"FourInMixedOrder", {0.01, 0.04, 0.03, 0.005}, {0.03, 0.06, 0.06, 0.02}},
        // 0.3 * 3 = 0.9; 0.6 * 2 = 1.2, capped at 1; 0.9, raised to 1
        HolmCase{"CappedAtOne", {0.3, 0.6, 0.9}, {0.9, 1, 1}},
        // 0.4 * 2 = 0.8; 0.5 * 1, raised to 0.8
        HolmCase{"RaisedToTheOneBefore", {0.5, 0.4}, {0.8, 0.8}},
        // equal p-values: 0.02 * 2 = 0.04, then 0.02, raised to 0.04
        HolmCase{"Ties", {0.02, 0.02}, {0.04, 0.04}},
        HolmCase{"One", {0.03}, {0.03}},
        HolmCase{"None", {}, {}}),
    [](const testing::TestParamInfo<HolmCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robust
