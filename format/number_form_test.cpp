#include "format/number_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace robust {
namespace {

struct IntCase {
  std::int32_t v;
  const char* text;
};

TEST(FreeFormInteger, SignCharacterThenDigits) {
  const IntCase cases[] = {
      {5, " 5"},         {-12, "-12"},       {0, " 0"},
      {32767, " 32767"}, {-32768, "-32768"}, {2147483647, " 2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(free_form(c.v), c.text) << c.v;
}

struct FloatCase {
  float x;
  const char* text;
};

TEST(FreeFormSingle, WorkedExamplesAndEdges) {
  const FloatCase cases[] = {
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {3.14159265f, " 3.141593"},
      {15.25f, " 15.25"},
      {1200.0f, " 1200"},
      {1234567.0f, " 1234567"},
      {1000000.0f, " 1000000"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {2.0f / 3.0f, " .6666667"},
      {0.0123f, " .0123"},
      {0.01234567f, " 1.234567E-02"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.00000001f, " 1E-08"},
      {8.0f, " 8"},
      // zero, also negative zero, has a blank for its sign
      {0.0f, " 0"},
      {-0.0f, " 0"},
      // 0.1 is held as 0.100000001490...: the 8th digit is 0
      {0.1f, " .1"},
      // 9999999.5 cannot be held; 9999999 is seven digits, 99999999 rounds to 1E+08
      {9999999.0f, " 9999999"},
      {99999999.0f, " 1E+08"},
      // the carry through all nines raises the exponent: 9.999999523... -> 10
      {9.9999996f, " 10"},
      {-1.5e-7f, "-1.5E-07"},
      // the largest single, 3.4028234663852886E+38
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {-std::numeric_limits<float>::max(), "-3.402823E+38"},
      // the smallest subnormal, 1.401298464324817E-45
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(free_form(c.x), c.text) << c.x;
}

TEST(FreeFormSingle, LooksOnlyAtTheEighthDigit) {
  // 1.0000005 is held as 1.000000476837158: 8th digit 4, rounds down.
  EXPECT_EQ(free_form(1.0000005f), " 1");
  // 1.0000006 is held as 1.000000596046448: 8th digit 5, rounds up.
  EXPECT_EQ(free_form(1.0000006f), " 1.000001");
}

TEST(FreeFormSingle, NonFiniteValuesPrintAWord) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(free_form(inf), " INF");
  EXPECT_EQ(free_form(-inf), "-INF");
  EXPECT_EQ(free_form(std::numeric_limits<float>::quiet_NaN()), " NAN");
}

struct DoubleCase {
  double x;
  const char* text;
};

TEST(FreeFormDouble, SixteenDigitsAndDExponent) {
  const DoubleCase cases[] = {
      {12.3457, " 12.3457"},
      {1e20, " 1D+20"},
      {0.0, " 0"},
      {-0.5, "-.5"},
      {1e16, " 1D+16"},
      {1234567890123456.0, " 1234567890123456"},
      {0.0000000000000001, " .0000000000000001"},
      {0.00000000000000015, " 1.5D-16"},
      {1e100, " 1D+100"},
      {-1.25e-300, "-1.25D-300"},
      {2.0 / 3.0, " .6666666666666666"},  // 0.66666666666666663
      {0.1, " .1"},
      {std::numeric_limits<double>::infinity(), " INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(free_form_double(c.x), c.text) << c.x;
}

struct PatternCase {
  float x;
  Pattern p;
  const char* text;
};

TEST(PatternForm, WorkedExamplesAndEdges) {
  const PatternCase cases[] = {
      {0.125f, Pattern::k5_2, "    0.13"},
      {2.675f, Pattern::k5_2, "    2.67"},  // held as 2.67499995...
      {0.5f, Pattern::k5_2, "    0.50"},
      {-0.5f, Pattern::k5_2, "   -0.50"},
      {3.14159f, Pattern::k5_2, "    3.14"},
      {12345.67f, Pattern::k5_2, "12345.67"},
      {-1234.5f, Pattern::k5_2, "-1234.50"},
      {0.0316228f, Pattern::k3_6, "  0.031623"},
      {3.98107f, Pattern::k3_4, "  3.9811"},
      {-0.004f, Pattern::k5_2, "   -0.00"},
      {0.004f, Pattern::k5_2, "    0.00"},
      {0.0f, Pattern::k5_2, "    0.00"},
      {-0.0f, Pattern::k5_2, "    0.00"},
      {0.005f, Pattern::k5_2, "    0.00"},  // held as 0.00499999988...
      {0.025f, Pattern::k5_2, "    0.03"},  // held as 0.02500000037...
      {-0.375f, Pattern::k5_2, "   -0.38"},  // an exact half goes away from zero
      {99999.996f, Pattern::k5_2, "99999.99"},  // held as 99999.9921875
      {99999.999f, Pattern::k5_2, "%100000.00"},
      {123456.789f, Pattern::k5_2, "%123456.79"},
      {-12345.6f, Pattern::k5_2, "%-12345.60"},
      {1234567890.0f, Pattern::k5_2, "% 1234.57E+06"},  // held as 1234567936
      {-1234567890.0f, Pattern::k5_2, "%-1234.57E+06"},
      // four positions too many is the last plain overflow, five the first exponent form
      {123456789.0f, Pattern::k5_2, "%123456792.00"},  // held as 123456792
      {-12345678.0f, Pattern::k5_2, "%-12345678.00"},
      {-123456792.0f, Pattern::k5_2, "%-1234.57E+05"},
      // the mantissa's rounding carries into a fifth digit: 9999.998976E+06 -> 1000.00E+07
      {9999998976.0f, Pattern::k5_2, "% 1000.00E+07"},
      {999.9999f, Pattern::k3_4, "999.9999"},
      {-99.99995f, Pattern::k3_4, "-99.9999"},  // held as -99.99994659...
      {-999.5f, Pattern::k3_4, "%-999.5000"},
      {1234567.0f, Pattern::k3_6, "%1234567.000000"},
      {12345678.0f, Pattern::k3_6, "% 12.345678E+06"},
      {1.0f, Pattern::k3_6, "  1.000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(pattern_form(c.x, c.p), c.text) << c.x;
}

TEST(PatternForm, NonFiniteIsAnOverflowField) {
  EXPECT_EQ(pattern_form(std::numeric_limits<float>::infinity(), Pattern::k5_2), "% INF");
  EXPECT_EQ(pattern_form(-std::numeric_limits<float>::infinity(), Pattern::k3_4), "%-INF");
  EXPECT_EQ(pattern_form(std::numeric_limits<float>::quiet_NaN(), Pattern::k3_6), "% NAN");
}

TEST(SixCharForm, WorkedExamplesAndEdges) {
  const FloatCase cases[] = {
      // above 10^6
      {1000001.0f, " 1.0E+06"},
      {1234567.0f, " 1.2E+06"},
      {2.5e6f, " 2.5E+06"},
      {2.5e7f, " 25 E+06"},
      {-3e6f, "-3  E+06"},
      {999999936.0f, " 999E+06"},  // the largest single below 10^9
      // above 0.1, up to 10^6
      {12.34567f, " 12.34"},
      {-12.34567f, "-12.34"},
      {0.5f, " .5   "},
      {1.5f, " 1.5  "},
      {-3.75f, "-3.75 "},
      {123.4567f, " 123.4"},
      {99999.4f, " 99999"},
      {0.1000001f, " .1   "},
      // 0.1 and below
      {0.1f, " .1   "},
      {0.05f, " .05  "},
      {-0.075f, "-.075 "},
      {0.0123456f, " .0123"},
      {0.0004f, " .0004"},
      {0.0000006f, " .0000"},
      {0.0000001f, " 0    "},
      {0.0f, " 0    "},
      {-0.0000001f, " 0    "},  // rounds to zero, which has no sign
      // an exact half of the fourth decimal goes to the even neighbour
      {0.15625f, " .1562"},
      {0.34375f, " .3438"},
      {0.25f, " .25  "},
      {-0.1f, "-.1   "},
  };
  for (const auto& c : cases) EXPECT_EQ(six_char_form(c.x), c.text) << c.x;
}

TEST(SixCharForm, ShowsTheRoundedDecimalExactly) {
  // 81922 / 10^6 in binary is 0.08192199999999999..., whose 16-digit text is an exponent
  // form; the rounded value itself is .081922.
  const FloatCase cases[] = {
      {0.0819222f, " .0819"},
      {0.000065f, " .0000"},
      {-0.0819222f, "-.0819"},
      {0.5983f, " .5983"},
      {8.0758f, " 8.075"},
      {0.9017f, " .9017"},   // 9017 / 10^4 reads .9016999999999999 in binary
      {-0.9017f, "-.9017"},
      {8.8625f, " 8.862"},   // 88625 / 10^4 reads 8.862500000000001 in binary
      {-8.8625f, "-8.862"},
  };
  for (const auto& c : cases) EXPECT_EQ(six_char_form(c.x), c.text) << c.x;
}

TEST(SixCharForm, HundredThousandsKeepSixCharacters) {
  const FloatCase cases[] = {
      {123456.7f, " 1.2E5"},
      {-123456.7f, "-1.2E5"},
      {100000.0f, " 1.0E5"},
      {99999.99995f, " 1.0E5"},  // held as 100000
      {149999.0f, " 1.5E5"},
      {999999.0f, " 1.0E6"},
      {1000000.0f, " 1.0E6"},
      {-1000000.0f, "-1.0E6"},
      {500000.25f, " 5.0E5"},
  };
  for (const auto& c : cases) EXPECT_EQ(six_char_form(c.x), c.text) << c.x;
}

TEST(SixCharForm, BillionsAndUpKeepTheExponent) {
  const FloatCase cases[] = {
      {1e9f, " 1  E+09"},
      {-2.5e12f, "-2.5E+12"},
      {std::numeric_limits<float>::max(), " 3.4E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(six_char_form(c.x), c.text) << c.x;
}

TEST(EightCharForm, WorkedExamplesAndEdges) {
  const FloatCase cases[] = {
      {0.0f, "0      "},
      {-0.0f, "0      "},
      // above 1, up to 10^6
      {12.34567f, " 12.3457"},
      {123.45f, " 123.45 "},
      {2.0f, " 2      "},
      {999999.0f, " 999999 "},
      {1000000.0f, " 1000000"},
      {-1000000.0f, "-1000000"},
      {-12.34567f, "-12.3457"},
      {500000.25f, " 500000."},  // 5000002500 does not fit 32 bits
      // above 10^-4, up to 1
      {1.0f, " 1      "},
      {0.5f, " .5     "},
      {0.123456789f, " .123456"},
      {0.00012f, " .00012 "},  // held as 0.000119999..., shown as .00012
      {-0.5f, "-.5     "},
      {-0.123456789f, "-.123457"},  // cut towards minus infinity
      // above 10^-6, up to 10^-4
      {0.000055f, " 5500E-8"},
      {0.00001234567f, " 1234E-8"},
      {0.0001f, " 9999E-8"},
      {-0.00001234567f, "-1234E-8"},
      // above 0, up to 10^-6
      {4.7683716e-7f, " 4.7E-07"},
      {-4.7683716e-7f, "-4.7E-07"},
  };
  for (const auto& c : cases) EXPECT_EQ(eight_char_form(c.x), c.text) << c.x;
}

TEST(EightCharForm, ShowsTheRoundedOrCutDecimalExactly) {
  const FloatCase cases[] = {
      {8.0758f, " 8.0758 "},    // 80758 / 10^4 reads 8.075799999999999 in binary
      {-8.0758f, "-8.0758 "},
      {8.8625f, " 8.8625 "},    // 88625 / 10^4 reads 8.862500000000001 in binary
      {-8.8625f, "-8.8625 "},
      {0.9017f, " .9017  "},
      {-0.9017f, "-.9017  "},
      {0.000986f, " .000986"},  // 986 / 10^6 in single reads 9.860001E-04
  };
  for (const auto& c : cases) EXPECT_EQ(eight_char_form(c.x), c.text) << c.x;
}

TEST(EightCharForm, CutsTheValueAsItsFreeFormShowsIt) {
  const float above_limit = std::nextafter(1e-4f, 1.0f);  // 1.0000000656...E-04
  const FloatCase cases[] = {
      // a value typed with up to six decimals shows as typed, though the single is below it
      {0.248f, " .248   "},     // held as 0.24799999594...
      {-0.248f, "-.248   "},
      {0.00012f, " .00012 "},   // held as 0.00011999999...
      {-0.00012f, "-.00012 "},
      {0.35f, " .35    "},      // held as 0.34999999403...
      {-0.35f, "-.35    "},
      {0.1f, " .1     "},       // held as 0.10000000149...
      {-0.1f, "-.1     "},      // cutting the single itself would give -.100001
      {0.0007f, " .0007  "},    // held as 0.00069999997...
      {-0.0007f, "-.0007  "},
      {0.654321f, " .654321"},
      {-0.654321f, "-.654321"},
      // more than six decimals: the seven-digit decimal is cut towards minus infinity
      {0.123456789f, " .123456"},   // shown as .1234568
      {-0.123456789f, "-.123457"},
      {0.000986995f, " .000986"},   // shown as 9.869949E-04
      {-0.000986995f, "-.000987"},
      {0.0001234567f, " .000123"},  // shown as 1.234567E-04
      {-0.0001234567f, "-.000124"},
      {0.0009999999f, " .000999"},  // shown as 9.999999E-04
      {-0.0009999999f, "-.001   "},  // the cut carries through every digit
      {0.9999999f, " .999999"},     // held as 0.99999988..., shown as .9999999
      {-0.9999999f, "-1      "},
      // Near 10^-3 a single is off its decimal by more than half a unit of the seventh digit,
      // and the cell follows the free form the console shows for the same observation.
      {0.000987f, " .000986"},   // shown as 9.869999E-04
      {-0.000986f, "-.000987"},  // shown as -9.860001E-04
      // the limits: 1 belongs here, 10^-4 below
      {1.0f, " 1      "},
      {-1.0f, "-1      "},
      {std::nextafter(1.0f, 2.0f), " 1      "},  // above 1: rounded to four decimals
      {above_limit, " .0001  "},
      {-above_limit, "-.0001  "},
      {1e-4f, " 9999E-8"},
      {-1e-4f, "-9999E-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(eight_char_form(c.x), c.text) << c.x;
}

TEST(EightCharForm, TinyValuesAlwaysShowAnExponentForm) {
  const FloatCase cases[] = {
      {7e-8f, " 7  E-08"},
      {1e-7f, " 1  E-07"},
      {1e-6f, " 1  E-06"},  // held as 9.99999997e-07, rounds to 1E-06
      {std::numeric_limits<float>::denorm_min(), " 1.4E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(eight_char_form(c.x), c.text) << c.x;
}

TEST(EightCharForm, AboveAMillionKeepsEightCharacters) {
  const FloatCase cases[] = {
      {2.5e6f, " 2500000"},
      {-9999999.0f, "-9999999"},
      {1e7f, " 1  E+07"},
      {12345678.0f, " 1.2E+07"},
      {-2.5e12f, "-2.5E+12"},
  };
  for (const auto& c : cases) EXPECT_EQ(eight_char_form(c.x), c.text) << c.x;
}

TEST(FixedWidthForms, NonFiniteValuesKeepTheirWidth) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(six_char_form(inf), " INF  ");
  EXPECT_EQ(eight_char_form(-inf), "-INF    ");
  EXPECT_EQ(eight_char_form(std::numeric_limits<float>::quiet_NaN()), " NAN    ");
}

}  // namespace
}  // namespace robust
