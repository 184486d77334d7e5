/*
 * Checks number scanning and the two conversions with tables of fields, then with separate tests
 * for single rounding, the sign of zero and very long input. A table row runs through one shared
 * body, which scans its field once and hands the same prefix to both conversions, so the row fixes
 * the length taken together with both results. Floats are compared exactly, without a tolerance.
 * The prefix holds a view into the scanned text, so that text has to outlive the conversions.
 */
#include "input/number_syntax.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "tests/param_name.h"

namespace robust {
namespace {

// Typed empty optionals, so an expected overflow has the same type as the conversion's result and
// cannot be confused with a value of 0.
constexpr std::optional<float> kSingleOverflow = std::nullopt;
constexpr std::optional<std::int16_t> kIntOverflow = std::nullopt;

// One table row. Rows are brace-initialised by position, so the field order here matters. Where
// found is false, length is 0 and both conversions give 0, not nullopt.
struct ScanCase {
  std::string field;
  bool found;
  std::size_t length;
  std::optional<float> single;         // nullopt: overflow
  std::optional<std::int16_t> integer;  // nullopt: overflow
};

class ScanTest : public ::testing::TestWithParam<ScanCase> {};

// GoogleTest wants unique names of letters, digits and underscores within a suite, while the
// fields hold blanks, signs and punctuation or are empty, so the text has to be converted.
std::string field_name(const ::testing::TestParamInfo<ScanCase>& info) {
  return text_param_name(info.param.field);
}

// Radix and text are not compared directly; a wrong one shows up through the converted values. The
// conversions also run when nothing was found, which pins their result of 0 for that case.
TEST_P(ScanTest, PrefixAndConversions) {
  const ScanCase& c = GetParam();
  const NumberPrefix n = scan_number(c.field);
  EXPECT_EQ(n.found, c.found);
  EXPECT_EQ(n.length, c.length);
  EXPECT_EQ(number_to_single(n), c.single);
  EXPECT_EQ(number_to_int16(n), c.integer);
}

// Length stays 0 even for a field of blanks, because a failed scan returns a fresh prefix. A sign
// selects the decimal scan, so "-&H10" fails at the '&', and "&9" fails because 9 is not an octal
// digit.
INSTANTIATE_TEST_SUITE_P(
    NoNumber, ScanTest,
    ::testing::Values(ScanCase{"", false, 0, 0.0f, 0}, ScanCase{"   ", false, 0, 0.0f, 0},
                      ScanCase{"XYZ", false, 0, 0.0f, 0}, ScanCase{"-", false, 0, 0.0f, 0},
                      ScanCase{"+.", false, 0, 0.0f, 0}, ScanCase{".", false, 0, 0.0f, 0},
                      ScanCase{"- 5", false, 0, 0.0f, 0}, ScanCase{"E5", false, 0, 0.0f, 0},
                      ScanCase{"&", false, 0, 0.0f, 0}, ScanCase{"&H", false, 0, 0.0f, 0},
                      ScanCase{"&O", false, 0, 0.0f, 0}, ScanCase{"&HG", false, 0, 0.0f, 0},
                      ScanCase{"&9", false, 0, 0.0f, 0}, ScanCase{"-&H10", false, 0, 0.0f, 0}),
    field_name);

// Length counts skipped blanks: " \t\n5" takes 4 characters. Scanning stops at the first character
// that cannot continue the number, so "5 6" and "1,2" yield only their first number.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ScanTest,
    ::testing::Values(ScanCase{"5", true, 1, 5.0f, 5}, ScanCase{" \t\n5", true, 4, 5.0f, 5},
                      ScanCase{"5XYZ", true, 1, 5.0f, 5}, ScanCase{"-12", true, 3, -12.0f, -12},
                      ScanCase{"+7", true, 2, 7.0f, 7}, ScanCase{".5", true, 2, 0.5f, 0},
                      ScanCase{"5.", true, 2, 5.0f, 5}, ScanCase{"-.25", true, 4, -0.25f, 0},
                      ScanCase{"15.25", true, 5, 15.25f, 15}, ScanCase{"1.0", true, 3, 1.0f, 1},
                      ScanCase{"0.1", true, 3, 0.1f, 0}, ScanCase{"5 6", true, 1, 5.0f, 5},
                      ScanCase{"1,2", true, 1, 1.0f, 1}),
    field_name);

// D and E give the same value, since both become 'e' before conversion. For "1E+" the scan falls
// back to the end of the mantissa, giving length 1.
INSTANTIATE_TEST_SUITE_P(
    Exponent, ScanTest,
    ::testing::Values(ScanCase{"1E3", true, 3, 1000.0f, 1000},
                      ScanCase{"1e3", true, 3, 1000.0f, 1000},
                      ScanCase{"1D3", true, 3, 1000.0f, 1000},
                      ScanCase{"1d-2", true, 4, 0.01f, 0},
                      ScanCase{"2.5E+1", true, 6, 25.0f, 25},
                      ScanCase{"-1.5e2", true, 6, -150.0f, -150},
                      ScanCase{".5D1", true, 4, 5.0f, 5},
                      // An exponent letter without digits is not part of the number.
                      ScanCase{"1E", true, 1, 1.0f, 1}, ScanCase{"1E+", true, 1, 1.0f, 1},
                      ScanCase{"1EX", true, 1, 1.0f, 1}),
    field_name);

// At most one type character is taken, so "5%%" has length 2. It adds to the length but leaves the
// value alone: "2.5#X" still gives 2.5 as a single.
INSTANTIATE_TEST_SUITE_P(
    TypeCharacter, ScanTest,
    ::testing::Values(ScanCase{"5%", true, 2, 5.0f, 5}, ScanCase{"5!", true, 2, 5.0f, 5},
                      ScanCase{"5#", true, 2, 5.0f, 5}, ScanCase{"5&", true, 2, 5.0f, 5},
                      ScanCase{"5%%", true, 2, 5.0f, 5}, ScanCase{"2.5#X", true, 4, 2.5f, 2},
                      ScanCase{"1E2!", true, 4, 100.0f, 100}, ScanCase{"&H10%", true, 5, 16.0f, 16}),
    field_name);

// Without a letter after '&' the digits are octal: "&17" is 1 * 8 + 7 = 15, and "&18" stops before
// the 8 with value 1.
INSTANTIATE_TEST_SUITE_P(
    HexAndOctal, ScanTest,
    ::testing::Values(ScanCase{"&H1F", true, 4, 31.0f, 31}, ScanCase{"&h1f", true, 4, 31.0f, 31},
                      ScanCase{"&HFFZ", true, 4, 255.0f, 255}, ScanCase{"&O17", true, 4, 15.0f, 15},
                      ScanCase{"&o17", true, 4, 15.0f, 15}, ScanCase{"&17", true, 3, 15.0f, 15},
                      ScanCase{"&18", true, 2, 1.0f, 1}, ScanCase{"  &H0", true, 5, 0.0f, 0},
                      ScanCase{"&H7FFF", true, 6, 32767.0f, 32767},
                      ScanCase{"&O77777", true, 7, 32767.0f, 32767},
                      // The plain value: no 16-bit wrap to negative numbers.
                      ScanCase{"&H8000", true, 6, 32768.0f, kIntOverflow},
                      ScanCase{"&HFFFF", true, 6, 65535.0f, kIntOverflow},
                      ScanCase{"&O100000", true, 8, 32768.0f, kIntOverflow}),
    field_name);

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; 2.51 is no tie and gives 3.
INSTANTIATE_TEST_SUITE_P(
    IntegerRounding, ScanTest,
    ::testing::Values(ScanCase{"2.5", true, 3, 2.5f, 2}, ScanCase{"3.5", true, 3, 3.5f, 4},
                      ScanCase{"0.5", true, 3, 0.5f, 0}, ScanCase{"1.5", true, 3, 1.5f, 2},
                      ScanCase{"-2.5", true, 4, -2.5f, -2}, ScanCase{"-3.5", true, 4, -3.5f, -4},
                      ScanCase{"2.51", true, 4, 2.51f, 3}, ScanCase{"-0.4", true, 4, -0.4f, 0}),
    field_name);

// The range check follows rounding, which makes the limits uneven: 32767.5 rounds to 32768 and
// overflows, while -32768.5 rounds to the even -32768 and fits. The exponents of 400 exceed even a
// double, so there the size of the number decides between overflow and 0.
INSTANTIATE_TEST_SUITE_P(
    IntegerRange, ScanTest,
    ::testing::Values(ScanCase{"32767", true, 5, 32767.0f, 32767},
                      ScanCase{"-32768", true, 6, -32768.0f, -32768},
                      ScanCase{"32768", true, 5, 32768.0f, kIntOverflow},
                      ScanCase{"-32769", true, 6, -32769.0f, kIntOverflow},
                      ScanCase{"32767.49", true, 8, 32767.49f, 32767},
                      ScanCase{"32767.5", true, 7, 32767.5f, kIntOverflow},
                      ScanCase{"-32768.5", true, 8, -32768.5f, -32768},
                      ScanCase{"-32768.51", true, 9, -32768.51f, kIntOverflow},
                      ScanCase{"99999", true, 5, 99999.0f, kIntOverflow},
                      ScanCase{"40000", true, 5, 40000.0f, kIntOverflow},
                      ScanCase{"1E5", true, 3, 100000.0f, kIntOverflow},
                      ScanCase{"1D400", true, 5, kSingleOverflow, kIntOverflow},
                      ScanCase{"1E-400", true, 6, 0.0f, 0}),
    field_name);

// Mantissa and exponent must be weighed together: "0.0001E43" has its first significant digit at
// 10^-4, and -4 + 43 = 39 means overflow, while ".00001E-50" gives -5 - 50 = -55 and becomes zero.
// The twenty-digit exponents check that counting them saturates instead of overflowing.
INSTANTIATE_TEST_SUITE_P(
    SingleRange, ScanTest,
    ::testing::Values(ScanCase{"3.4028235E38", true, 12, FLT_MAX, kIntOverflow},
                      // Still rounds down to the largest single.
                      ScanCase{"3.40282356E38", true, 13, FLT_MAX, kIntOverflow},
                      ScanCase{"3.4028236E38", true, 12, kSingleOverflow, kIntOverflow},
                      ScanCase{"1E39", true, 4, kSingleOverflow, kIntOverflow},
                      ScanCase{"-1E39", true, 5, kSingleOverflow, kIntOverflow},
                      ScanCase{"1000000E33", true, 10, kSingleOverflow, kIntOverflow},
                      ScanCase{"0.0001E43", true, 9, kSingleOverflow, kIntOverflow},
                      ScanCase{"100000E33", true, 9, 1E38f, kIntOverflow},
                      ScanCase{"1E99999999999999999999", true, 22, kSingleOverflow, kIntOverflow},
                      // Too small for a single: zero, not an overflow.
                      ScanCase{"1E-50", true, 5, 0.0f, 0},
                      ScanCase{".00001E-50", true, 10, 0.0f, 0},
                      ScanCase{"1E-99999999999999999999", true, 23, 0.0f, 0},
                      ScanCase{"0E99999999999999999999", true, 22, 0.0f, 0}),
    field_name);

TEST(NumberToSingle, RoundsTheDecimalTextOnceNotThroughDouble) {
  // Just above the midpoint between 1 and the next single: the double nearest to it is the
  // midpoint itself, which would then round to even (1).
  const NumberPrefix n = scan_number("1.0000000596046447753906251");
  // The expected value is 1 + 2^-23. The text exceeds the midpoint 1 + 2^-24 only in its last
  // digit, far below the spacing of doubles near 1.
  EXPECT_EQ(number_to_single(n), std::nextafter(1.0f, 2.0f));
}

TEST(NumberToSingle, NegativeUnderflowKeepsItsSign) {
  const std::optional<float> v = number_to_single(scan_number("-1E-50"));
  ASSERT_TRUE(v.has_value());
  // Passes for either zero, since -0.0f == 0.0f; only the signbit check tells them apart.
  EXPECT_EQ(*v, 0.0f);
  EXPECT_TRUE(std::signbit(*v));
}

TEST(NumberToSingle, WideHexAndOctalRoundToSingle) {
  // 2^80 - 1 and 2^90 - 1 round up to the powers of two.
  EXPECT_EQ(number_to_single(scan_number("&H" + std::string(20, 'F'))), std::ldexp(1.0f, 80));
  // 30 octal digits make 90 bits, padded with two zeros to 92, so the regrouped text is a 3
  // followed by 22 f digits.
  EXPECT_EQ(number_to_single(scan_number("&O" + std::string(30, '7'))), std::ldexp(1.0f, 90));
  // 2^128 is beyond the single range; so is a long run of digits.
  EXPECT_EQ(number_to_single(scan_number("&H1" + std::string(32, '0'))), kSingleOverflow);
  // The integer loop stops as soon as the value passes 32767, here at the fifth digit (65536), so
  // its 32-bit accumulator cannot overflow however many digits follow.
  EXPECT_EQ(number_to_int16(scan_number("&H1" + std::string(32, '0'))), kIntOverflow);
  // Leading zeros do not count.
  EXPECT_EQ(number_to_int16(scan_number("&H" + std::string(40, '0') + "7")), 7);
}

// Scanning is a plain loop, so ten million digits cost time but no stack depth; a recursive
// matcher could fail here.
TEST(ScanNumber, VeryLongMantissa) {
  // Kept in a named string because the prefix is used over several statements and its text points
  // into this buffer.
  const std::string field = std::string(10'000'000, '0') + "12.5";
  const NumberPrefix n = scan_number(field);
  EXPECT_EQ(n.length, field.size());
  EXPECT_EQ(number_to_single(n), 12.5f);
  EXPECT_EQ(number_to_int16(n), 12);
}

}  // namespace
}  // namespace robust
