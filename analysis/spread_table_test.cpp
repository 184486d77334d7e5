#include "analysis/spread_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/statistics_test_fixture.h"
#include "plan/l18.h"

namespace robust {
namespace {

// Two observations ybar - c and ybar + c, c = 1, 2, 3 by the level of factor 3: the standard
// deviation is sqrt(2 c^2 / 1) = c sqrt(2), so factor 3's averages are sqrt(2), 2 sqrt(2) and
// 3 sqrt(2), delta 2 sqrt(2), rank 1; every other column is balanced against it and
// averages 2 sqrt(2) at each level, delta 0 (to rounding).
TEST(SpreadTable, StandardDeviationsByHand) {
  RunState st = test::worked_example();
  const StatisticsInput input(st);
  st.response.NOBS = 2;
  for (int i = 1; i <= kExperiments; ++i) {
    const float ybar = static_cast<float>(test::worked_mean(i));
    const float c = static_cast<float>(input.experiment[i].level[3]);
    st.obs.y[i] = {0, ybar - c, ybar + c};
  }
  const ExperimentValues sd = experiment_standard_deviations(input);
  for (int i = 1; i <= kExperiments; ++i)
    EXPECT_DOUBLE_EQ(sd[i], input.experiment[i].level[3] * std::sqrt(2.0)) << i;
  const std::optional<ResponseTable> table = response_table_sd(input);
  ASSERT_TRUE(table);
  const double r = std::sqrt(2.0);
  EXPECT_NEAR(table->grand_mean, 2 * r, 1e-12);
  for (int l = 1; l <= 3; ++l) EXPECT_NEAR(table->factor[3].average[l], l * r, 1e-12);
  EXPECT_NEAR(table->factor[3].delta, 2 * r, 1e-12);
  EXPECT_EQ(table->factor[3].rank, 1);
  for (int f = 1; f <= 8; ++f) {
    if (f == 3) continue;
    for (int l = 1; l <= table->factor[f].NLEV; ++l)
      EXPECT_NEAR(table->factor[f].average[l], 2 * r, 1e-12) << f;
    EXPECT_NEAR(table->factor[f].delta, 0, 1e-12) << f;
  }
}

TEST(SpreadTable, NoneWithOneObservation) {
  RunState st = test::worked_example();
  const StatisticsInput input(st);
  st.response.NOBS = 1;
  EXPECT_FALSE(response_table_sd(input));
}

}  // namespace
}  // namespace robust
