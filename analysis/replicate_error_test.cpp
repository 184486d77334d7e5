#include "analysis/replicate_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/statistics_test_fixture.h"

namespace robust {
namespace {

// The jackknife on the distances 1, 2, 3, by hand (10 log10 x of the leave-one-out forms):
//   smaller-the-better  MSD of 2,3 / 1,3 / 1,2: 6.5, 5, 2.5 -> -8.12913, -6.98970, -3.97940;
//   larger-the-better   MSI 0.180556, 0.555556, 0.625        ->  7.43389,  2.55273,  2.04120;
//   fourth form         mean 2.5, 2, 1.5                     ->  3.97940,  3.01030,  1.76091;
// each variance 2/3 of the sum of the squared deviations from their mean (-6.36608, 4.00927,
// 2.91687): 6.12900, 11.81524, 1.64929. Nominal-the-best by the normal-theory form, on 9, 10,
// 11 (mean 10, s^2 1, n 3): (10 / ln 10)^2 * (4 / 300 + psi'(1) = pi^2 / 6) = 18.86117 *
// 1.65827 = 31.27686; on 9.5, 10.5 (s^2 0.5, n 2): 18.86117 * (0.01 + pi^2 / 2) = 93.26475.
struct VarianceCase {
  const char* name;
  SnType type;
  std::vector<double> d;
  double variance;
};

class SnSamplingVariance : public testing::TestWithParam<VarianceCase> {};

TEST_P(SnSamplingVariance, WorkedByHand) {
  const VarianceCase& c = GetParam();
  const std::optional<double> variance = sn_sampling_variance(c.type, c.d);
  ASSERT_TRUE(variance);
  EXPECT_NEAR(*variance, c.variance, 2e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SnSamplingVariance,
    testing::Values(VarianceCase{"SmallerTheBetter", SnType::kSmallerTheBetter, {1, 2, 3}, 6.12900},
                    VarianceCase{"LargerTheBetter", SnType::kLargerTheBetter, {1, 2, 3}, 11.81524},
                    VarianceCase{"FourthForm", SnType::kFourth, {1, 2, 3}, 1.64929},
                    VarianceCase{"NominalTheBest", SnType::kNominalTheBest, {9, 10, 11}, 31.27686},
                    VarianceCase{"NominalTheBestOfTwo", SnType::kNominalTheBest, {9.5, 10.5},
                                 93.26475}),
    [](const testing::TestParamInfo<VarianceCase>& info) { return std::string(info.param.name); });

// The forms themselves, on the distances the run's own tests use: 1, 2, 3 smaller-the-better
// -10 log10(14 / 3) = -6.69007; 1, 2, 4 larger-the-better -10 log10(0.4375) = 3.59022; 9, 10,
// 11 nominal-the-best 10 log10(100 / 1) = 20; the fourth form 10 log10(10) = 10.
TEST(SnOfDistances, TheFormsOfTheReports) {
  EXPECT_NEAR(*sn_of_distances(SnType::kSmallerTheBetter, std::vector<double>{1, 2, 3}), -6.69007,
              1e-5);
  EXPECT_NEAR(*sn_of_distances(SnType::kLargerTheBetter, std::vector<double>{1, 2, 4}), 3.59022,
              1e-5);
  EXPECT_NEAR(*sn_of_distances(SnType::kNominalTheBest, std::vector<double>{9, 10, 11}), 20, 1e-12);
  EXPECT_NEAR(*sn_of_distances(SnType::kFourth, std::vector<double>{9, 10, 11}), 10, 1e-12);
  // undefined: a logarithm of 0, a distance of 0, a single or equal observations
  EXPECT_FALSE(sn_of_distances(SnType::kSmallerTheBetter, std::vector<double>{0, 0}));
  EXPECT_FALSE(sn_of_distances(SnType::kLargerTheBetter, std::vector<double>{1, 0}));
  EXPECT_FALSE(sn_of_distances(SnType::kNominalTheBest, std::vector<double>{5}));
  EXPECT_FALSE(sn_of_distances(SnType::kNominalTheBest, std::vector<double>{5, 5}));
  EXPECT_FALSE(sn_of_distances(SnType::kFourth, std::vector<double>{0, 0}));
}

// The logarithm behind the forms is the program's own (the same on every system): the fourth
// form of a single distance x is 10 log10 x, to within a few units of the last place, from
// the smallest to the largest doubles and around 1, where it is 0.
TEST(SnOfDistances, TheLogarithmAcrossTheDoubles) {
  for (double x = 1e-300; x < 1e300; x *= 1.37) {
    const double want = 10 * std::log10(x);
    EXPECT_NEAR(*sn_of_distances(SnType::kFourth, std::vector<double>{x}), want,
                1e-15 * std::max(1.0, std::fabs(want)) * 8)
        << x;
  }
  for (const double x : {1.0, 0.7071067811865476, 0.7071067811865475, 1.4142135623730951, 2.0,
                         0.5, 1 + 1e-15, 1 - 1e-16, 4.9e-324, 1.7976931348623157e308})
    EXPECT_NEAR(*sn_of_distances(SnType::kFourth, std::vector<double>{x}), 10 * std::log10(x),
                1e-14 * std::max(1.0, std::fabs(10 * std::log10(x))))
        << x;
  EXPECT_EQ(*sn_of_distances(SnType::kFourth, std::vector<double>{1.0}), 0.0);
}

// Smaller-the-better on 0, 0, 3: left without the 3, the S/N ratio of 0, 0 is undefined.
TEST(SnSamplingVariance, AnUndefinedLeaveOneOutRatioGivesNone) {
  EXPECT_FALSE(sn_sampling_variance(SnType::kSmallerTheBetter, std::vector<double>{0, 0, 3}));
  EXPECT_FALSE(sn_sampling_variance(SnType::kFourth, std::vector<double>{0, 3}));
  EXPECT_FALSE(sn_sampling_variance(SnType::kSmallerTheBetter, std::vector<double>{3}));
}

RunState with_observations(SnType type, float ideal, const std::vector<float>& y) {
  RunState st = test::worked_example();
  st.sn_type = type;
  st.obs.YIDEAL = ideal;
  st.response.NOBS = static_cast<int>(y.size());
  for (int i = 1; i <= kExperiments; ++i)
    for (std::size_t k = 0; k < y.size(); ++k) st.obs.y[i][k + 1] = y[k];
  return st;
}

// Every experiment with the same observations: the average is that experiment's variance, on
// 18 * (3 - 1) = 36 degrees of freedom. Smaller-the-better takes the distances from the ideal
// value: 11, 12, 13 from 10 are 1, 2, 3; so are -1, -2, -3 from 0 for larger-the-better.
TEST(ReplicateError, TheAverageOverTheExperiments) {
  const struct {
    SnType type;
    float ideal;
    std::vector<float> y;
    double variance;
  } cases[] = {{SnType::kSmallerTheBetter, 10, {11, 12, 13}, 6.12900},
               {SnType::kLargerTheBetter, 0, {-1, -2, -3}, 11.81524},
               {SnType::kNominalTheBest, 0, {9, 10, 11}, 31.27686}};
  for (const auto& c : cases) {
    const RunState st = with_observations(c.type, c.ideal, c.y);
    const std::optional<ReplicateError> error = replicate_error(StatisticsInput(st));
    ASSERT_TRUE(error) << static_cast<int>(c.type);
    EXPECT_NEAR(error->variance, c.variance, 2e-5);
    EXPECT_EQ(error->dof, 36);
  }
}

// One observation per experiment has no replicates; equal observations a variance of 0.
TEST(ReplicateError, NoneWithoutReplicates) {
  for (const std::vector<float>& y : {std::vector<float>{2}, {2, 2, 2}, {0, 0, 3}}) {
    const RunState st = with_observations(SnType::kSmallerTheBetter, 0, y);
    EXPECT_FALSE(replicate_error(StatisticsInput(st))) << y.size() << " observations";
  }
}

}  // namespace
}  // namespace robust
