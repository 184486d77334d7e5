#include "analysis/confirmation_check.h"

#include <gtest/gtest.h>

#include <cmath>

namespace robust {
namespace {

PredictedValue predicted(double value, double n_eff, double variance, double f,
                         double values_per_run) {
  PredictedValue p;
  p.value = value;
  p.n_eff = n_eff;
  p.error = ModelError{ModelError::Source::kReplicate, variance, 10.0, f};
  p.values_per_run = values_per_run;
  return p;
}

// By hand: the S/N ratio, F 4, Ve 1, n_eff 2, two experiments of one value each:
// 4 * 1 * (1/2 + 1/2) = 4, half-width 2. The mean, F 4, Ve 0.75, n_eff 1.5, three
// experiments of four observations: 4 * 0.75 * (1/1.5 + 1/12) = 2.25, half-width 1.5. One
// experiment of the S/N ratio: 4 * (1/2 + 1) = 6.
TEST(ConfirmationInterval, ForRExperimentsByHand) {
  const std::optional<ConfirmationInterval> sn =
      confirmation_interval(predicted(20.0, 2.0, 1.0, 4.0, 1.0), 2);
  ASSERT_TRUE(sn);
  EXPECT_DOUBLE_EQ(sn->low, 18.0);
  EXPECT_DOUBLE_EQ(sn->high, 22.0);
  const std::optional<ConfirmationInterval> mean =
      confirmation_interval(predicted(0.5, 1.5, 0.75, 4.0, 4.0), 3);
  ASSERT_TRUE(mean);
  EXPECT_DOUBLE_EQ(mean->low, -1.0);
  EXPECT_DOUBLE_EQ(mean->high, 2.0);
  const std::optional<ConfirmationInterval> one =
      confirmation_interval(predicted(20.0, 2.0, 1.0, 4.0, 1.0), 1);
  ASSERT_TRUE(one);
  EXPECT_DOUBLE_EQ(one->high - 20.0, std::sqrt(6.0));
}

// A model with no error, or no experiment, makes no interval.
TEST(ConfirmationInterval, NoneWithoutAnError) {
  PredictedValue p = predicted(20.0, 2.0, 1.0, 4.0, 1.0);
  EXPECT_FALSE(confirmation_interval(p, 0));
  p.error.reset();
  EXPECT_FALSE(confirmation_interval(p, 3));
}

// The verdict on either side of a bound: a bound itself is within.
TEST(ConfirmationInterval, WithinItsBoundsIncluded) {
  const ConfirmationInterval interval{18.0, 22.0};
  EXPECT_TRUE(within(interval, 18.0));
  EXPECT_TRUE(within(interval, 22.0));
  EXPECT_TRUE(within(interval, 20.0));
  EXPECT_FALSE(within(interval, std::nextafter(18.0, 0.0)));
  EXPECT_FALSE(within(interval, std::nextafter(22.0, 30.0)));
}

// The S/N forms of the study, by hand: smaller-the-better from the ideal value 10, 11 and 7
// are the distances 1 and 3, MSD 5, -10 log10 5 = -6.9897 dB, the mean as read 9;
// larger-the-better 1 and 2, MSI 0.625, 2.0412 dB; nominal-the-best 9 and 11, mean 10,
// V 2, 10 log10 50 = 16.9897 dB.
TEST(MeasureConfirmation, EachExperimentByTheStudysForm) {
  const ConfirmationMeasure smaller =
      measure_confirmation(SnType::kSmallerTheBetter, 10.0f, {{11.0f, 7.0f}, {10.0f, 12.0f}});
  ASSERT_FALSE(smaller.failure);
  ASSERT_EQ(smaller.experiments.size(), 2u);
  EXPECT_NEAR(smaller.experiments[0].sn, -6.9897, 1e-4);
  EXPECT_DOUBLE_EQ(smaller.experiments[0].mean, 9.0);
  EXPECT_EQ(smaller.experiments[0].observations, (std::vector<float>{11.0f, 7.0f}));
  EXPECT_NEAR(smaller.experiments[1].sn, -3.0103, 1e-4);  // MSD (0 + 4) / 2 = 2
  EXPECT_NEAR(average_sn(smaller.experiments), (-6.9897 - 3.0103) / 2, 1e-4);
  EXPECT_DOUBLE_EQ(average_mean(smaller.experiments), 10.0);
  EXPECT_NEAR(measure_confirmation(SnType::kLargerTheBetter, 0.0f, {{1.0f, 2.0f}})
                  .experiments[0].sn,
              2.0412, 1e-4);
  EXPECT_NEAR(measure_confirmation(SnType::kNominalTheBest, 0.0f, {{9.0f, 11.0f}})
                  .experiments[0].sn,
              16.9897, 1e-4);
}

// An experiment whose form is undefined: which, and why, as the data checks say it.
TEST(MeasureConfirmation, AnUndefinedSnRatioSaysWhy) {
  const ConfirmationMeasure equal =
      measure_confirmation(SnType::kNominalTheBest, 0.0f, {{9.0f, 11.0f}, {5.0f, 5.0f}});
  ASSERT_TRUE(equal.failure);
  EXPECT_TRUE(equal.experiments.empty());
  EXPECT_EQ(equal.failure->experiment, 2);
  EXPECT_EQ(equal.failure->reason, "ALL ITS OBSERVATIONS ARE EQUAL");
  const ConfirmationMeasure zero =
      measure_confirmation(SnType::kLargerTheBetter, 0.0f, {{1.0f, 0.0f}});
  ASSERT_TRUE(zero.failure);
  EXPECT_EQ(zero.failure->reason, "OBSERVATION 2 IS 0");
}

}  // namespace
}  // namespace robust
