/*
 * Checks axis_scale() on a table of value sets, each with the range, step and decimals it must
 * give, then the label texts of one scale. Beyond those figures, each row must keep to 7 ticks or
 * fewer and have its finite values strictly inside the range.
 */
#include "results/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace robust {
namespace {

struct ScaleCase {
  const char* name;
  std::vector<double> values;
  double low, high, step;
  int decimals;
};

const ScaleCase kScaleCases[] = {
    // The KADO8 level averages with one standard error: 10.0 to 17.5, room 0.3 either side.
    {"DecibelsInSteps", {10.02, 17.46, 13.82}, 8, 18, 2, 0},
    {"SmallMeansInTenths", {0.1458, 0.3088}, 0.1, 0.35, 0.05, 2},
    {"QuarterSteps", {1.1, 2.3}, 1, 2.5, 0.25, 2},
    {"Negative", {-31.5, -20.2}, -32.5, -17.5, 2.5, 1},
    {"AcrossZero", {-3, 4}, -4, 6, 2, 0},
    {"LargeValues", {370, 5050}, 0, 6000, 1000, 0},
    // Equal values get a range of a fifth of their size around them.
    {"AllEqual", {10, 10}, 9, 11, 0.5, 1},
    {"OneZero", {0}, -0.1, 0.1, 0.05, 2},
    {"NotFiniteIgnored", {NAN, 2, INFINITY, 4}, 1.5, 4.5, 0.5, 1},
    {"NothingFinite", {NAN}, 0, 1, 1, 0},
};

class AxisScaleCase : public testing::TestWithParam<ScaleCase> {};

TEST_P(AxisScaleCase, RoundTicksAroundTheValues) {
  const ScaleCase& c = GetParam();
  const AxisScale scale = axis_scale(c.values);
  EXPECT_NEAR(scale.low, c.low, 1e-9);
  EXPECT_NEAR(scale.high, c.high, 1e-9);
  EXPECT_NEAR(scale.step, c.step, 1e-12);
  EXPECT_EQ(scale.decimals, c.decimals);
  EXPECT_LE(scale.ticks(), 7);
  for (const double v : c.values) {
    // A NaN fails both comparisons below and an infinity fails one, though the scale rightly
    // leaves them out.
    if (!std::isfinite(v)) continue;
    EXPECT_LT(scale.low, v);
    EXPECT_GT(scale.high, v);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, AxisScaleCase, testing::ValuesIn(kScaleCases),
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(AxisScale, LabelsShowTheStepExactly) {
  const std::vector<double> values = {1.1, 2.3};
  const AxisScale scale = axis_scale(values);
  ASSERT_EQ(scale.ticks(), 7);
  const char* labels[] = {"1.00", "1.25", "1.50", "1.75", "2.00", "2.25", "2.50"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(scale.label(k), labels[k]);
}

}  // namespace
}  // namespace robust
