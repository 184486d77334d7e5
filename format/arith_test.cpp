/*
 * Compares the numeric helpers with exact expected values, and checks that input they refuse ends
 * in the right fatal error. Values are compared with EXPECT_EQ and no tolerance, because the
 * rounding at each step is part of the result. Failing calls are wrapped in a lambda and handed to
 * expect_fatal, which catches the FatalError and compares its kind, message and site.
 */
#include "format/arith.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "core/run_end.h"

namespace robust {
namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The error of `kind`, with the message the error report shows for it.
void expect_fatal(const std::function<void()>& f, ErrorKind kind, const std::string& message,
                  const std::string& site) {
  // Reaching the line after f() means that nothing was thrown, which is itself a test failure. An
  // exception of another type is not caught here.
  try {
    f();
    ADD_FAILURE() << "no fatal error, expected " << message;
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind, kind) << message;
    EXPECT_EQ(e.message, message);
    EXPECT_EQ(e.site, site);
  }
}

// The site every helper is given, and reports when it ends the run.
constexpr Site kSite = "5000:00AB";

TEST(IndexListAverage, SumsInListOrderThenDivides) {
  // Slot 0 is a filler, since indices start at 1: slots 1, 3 and 4 give 10 + 30 + 40 = 80.
  const float A[] = {0, 10, 20, 30, 40};
  const int list[] = {1, 3, 4};
  EXPECT_EQ(index_list_average(A, list, kSite), 80.0f / 3.0f);
  EXPECT_EQ(index_list_average(A, std::span(list).first(2), kSite), 20.0f);
}

TEST(IndexListAverage, EachStepIsRoundedToSingle) {
  // Slots 1..3 hold 1E8, -1E8 and 1; 1E8 + 1 is 1E8 again in single precision.
  const float A[] = {0, 1e8f, -1e8f, 1.0f};
  // Both ones are absorbed by 1E8 before -1E8 brings the sum to 0, so 0 / 4 is 0.
  const int absorbed[] = {1, 3, 3, 2};
  EXPECT_EQ(index_list_average(A, absorbed, kSite), 0.0f);
  // Here the large pair cancels first and both ones survive: 2 / 4 is 0.5.
  const int cancelled_first[] = {1, 2, 3, 3};
  EXPECT_EQ(index_list_average(A, cancelled_first, kSite), 0.5f);
}

TEST(IndexListAverage, EmptyListIsADivisionByZero) {
  const float A[] = {0, 10};
  // The sum and the length are both 0, so divide must refuse 0 / 0 and not return a NaN.
  expect_fatal([&] { index_list_average(A, {}, kSite); }, ErrorKind::kDivisionByZero,
               "Division by zero", kSite);
}

TEST(Log10Single, NaturalLogarithmInSingleOverLnTen) {
  struct Case {
    float x;
    float log;
  };
  const Case cases[] = {
      {10.0f, 1.0f},
      {100.0f, 2.0f},
      {1000.0f, 3.0f},
      {1e-5f, -5.0f},
      {2.0f, 0.30103001f},
      {0.5f, -0.30103001f},
      // ln(2.96) rounded to single first: 0.47129169..., where log10 in one step gives
      // 0.47129172...
      {2.96f, 0.47129169f},
      {7.4f, 0.86923176f},
  };
  for (const auto& c : cases) EXPECT_EQ(log10_single(c.x, kSite), c.log) << c.x;
}

TEST(Log10Single, NotPositiveIsAnIllegalFunctionCall) {
  for (float x : {0.0f, -0.0f, -1.0f, -kInf, kNaN}) {
    expect_fatal([&] { log10_single(x, kSite); }, ErrorKind::kIllegalFunctionCall,
                 "Illegal function call", kSite);
  }
}

TEST(MinInt, SmallerOfTheTwo) {
  EXPECT_EQ(min_int(3, 5), 3.0f);
  EXPECT_EQ(min_int(5, 3), 3.0f);
  EXPECT_EQ(min_int(-2, -2), -2.0f);
  EXPECT_EQ(min_int(-32768, 32767), -32768.0f);
}

TEST(Divide, QuotientInSingle) {
  EXPECT_EQ(divide(1.0f, 3.0f, kSite), 1.0f / 3.0f);
  EXPECT_EQ(divide(-6.0f, 4.0f, kSite), -1.5f);
  EXPECT_EQ(divide(0.0f, 5.0f, kSite), 0.0f);
}

TEST(Divide, ZeroDivisorIsFatal) {
  for (float a : {1.0f, 0.0f, -2.0f}) {
    // -0.0 compares equal to 0.0, so a zero divisor of either sign is refused.
    for (float b : {0.0f, -0.0f}) {
      expect_fatal([&] { divide(a, b, kSite); }, ErrorKind::kDivisionByZero,
                   "Division by zero", kSite);
    }
  }
}

TEST(RoundToInt16, HalfToEvenWithinRange) {
  struct Case {
    float x;
    std::int16_t r;
  };
  // The range applies after rounding: 32767.4 becomes 32767 and the tie -32768.5 goes to the even
  // -32768, so both pass.
  const Case cases[] = {
      {2.5f, 2},          {3.5f, 4},          {-2.5f, -2},       {-3.5f, -4},
      {2.4999998f, 2},    {0.5f, 0},          {-0.5f, 0},        {1.5f, 2},
      {32767.4f, 32767},  {-32768.5f, -32768}, {-32768.0f, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(round_to_int16(c.x, kSite), c.r) << c.x;
}

TEST(RoundToInt16, OutsideTheRangeIsAnOverflow) {
  // The tie 32767.5 goes to the even 32768 and -32768.6 rounds to -32769, each one step outside.
  for (float x : {32767.5f, 32768.0f, -32769.0f, -32768.6f, 1e10f, kInf, -kInf, kNaN}) {
    expect_fatal([&] { round_to_int16(x, kSite); }, ErrorKind::kOverflow, "Overflow", kSite);
  }
}

TEST(RoundToInt32, HalfToEvenWithinRange) {
  EXPECT_EQ(round_to_int32(2.5f, kSite), 2);
  EXPECT_EQ(round_to_int32(-7.5f, kSite), -8);
  EXPECT_EQ(round_to_int32(100000.5f, kSite), 100000);
  EXPECT_EQ(round_to_int32(2147483520.0f, kSite), 2147483520);
  EXPECT_EQ(round_to_int32(-2147483648.0f, kSite), -2147483647 - 1);
}

TEST(RoundToInt32, OutsideTheRangeIsAnOverflow) {
  // The first two are the nearest singles outside the range on either side; singles are 256 apart
  // beyond 2^31.
  for (float x : {2147483648.0f, -2147483904.0f, 1e30f, kInf, kNaN}) {
    expect_fatal([&] { round_to_int32(x, kSite); }, ErrorKind::kOverflow, "Overflow", kSite);
  }
}

TEST(Checked, PassesFiniteValuesAndStopsTheRest) {
  EXPECT_EQ(checked(1.5f, kSite), 1.5f);
  EXPECT_EQ(checked(std::numeric_limits<float>::max(), kSite), std::numeric_limits<float>::max());
  // This cannot tell the sign of zero, as -0.0 equals 0.0.
  EXPECT_EQ(checked(-0.0f, kSite), 0.0f);
  for (float x : {kInf, -kInf, kNaN}) {
    expect_fatal([&] { checked(x, kSite); }, ErrorKind::kOverflow, "Overflow", kSite);
  }
}

}  // namespace
}  // namespace robust
