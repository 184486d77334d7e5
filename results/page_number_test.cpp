/*
 * Pins the exact strings and decimal counts of the number formatting, with zero, negative zero,
 * values that are not finite and exponents beside ordinary figures. Each test calls the functions
 * directly and shares no state with the others.
 */
#include "results/page_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace robust {
namespace {

TEST(PageNumber, FixedDecimalsWithoutANegativeZero) {
  EXPECT_EQ(fixed_text(13.8249, 2), "13.82");
  EXPECT_EQ(fixed_text(-0.0398, 4), "-0.0398");
  EXPECT_EQ(fixed_text(-0.004, 2), "0.00");
  EXPECT_EQ(fixed_text(-0.0, 0), "0");
  EXPECT_EQ(fixed_text(2.5, 0), "2");  // to even, as printf rounds the binary value
  EXPECT_EQ(fixed_text(NAN, 2), "n/a");
  EXPECT_EQ(fixed_text(-INFINITY, 2), "n/a");
}

TEST(PageNumber, DecimalsForTheLargestMagnitude) {
  EXPECT_EQ(decimals_for(std::vector<double>{0.3485, 0.1165}, 4), 4);
  EXPECT_EQ(decimals_for(std::vector<double>{9.15, 18.65}, 4), 2);
  // The magnitude counts, not the sign: 254.7 has three digits before the point, which leaves one
  // decimal.
  EXPECT_EQ(decimals_for(std::vector<double>{-254.7, 1.2}, 4), 1);
  EXPECT_EQ(decimals_for(std::vector<double>{5050, 370}, 4), 0);
  EXPECT_EQ(decimals_for(std::vector<double>{123456}, 4), 0);
  EXPECT_EQ(decimals_for(std::vector<double>{0.000012}, 4), 6);  // at most 6
  // NAN is skipped and the largest stays 0, so the result is 4 - 1.
  EXPECT_EQ(decimals_for(std::vector<double>{0, NAN}, 4), 3);
}

TEST(PageNumber, SinglesAsReadLineUp) {
  EXPECT_EQ(single_text(0.248f), "0.248");
  EXPECT_EQ(single_text(12.0f), "12");
  EXPECT_EQ(singles_text(std::vector<float>{0.152f, 0.16f, 0.2f}),
            (std::vector<std::string>{"0.152", "0.160", "0.200"}));
  EXPECT_EQ(singles_text(std::vector<float>{12.0f, 0.5f}),
            (std::vector<std::string>{"12.0", "0.5"}));
  // The exponent form neither widens the column nor gets padded.
  EXPECT_EQ(singles_text(std::vector<float>{1e20f, 1.5f, NAN}),
            (std::vector<std::string>{"1e+20", "1.5", "n/a"}));
}

}  // namespace
}  // namespace robust
