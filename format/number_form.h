// The number forms of the reports: how a number becomes text.
#pragma once

#include <cstdint>
#include <string>

namespace robust {

// Free number form: sign character ("-" or one blank; zero, also -0, has the blank) and the
// digits, no trailing blank.
//
// A single is rounded to 7 significant digits from the 16-digit expansion of its exact value,
// looking only at the 8th digit, trailing zeros dropped. Fixed form while at most seven digits
// stand before the point and at most seven after it (" 1000000", " .0000001", " .6666667");
// otherwise "d.dddddd" with "E", sign and two exponent digits (" 1E+07", " 1.5E-07").
// A double: 16 significant digits, the same layout with the limit 16, "D" instead of "E", and
// three exponent digits from 100 on (" 12.3457", " 1D+20", " 1D+100").
// Values that are not numbers print " INF", "-INF" or " NAN".
std::string free_form(std::int32_t v);  // " 5", "-12", " 0"
std::string free_form(float x);          // " .5", " 1E+07", " 1.234568E+07"
std::string free_form_double(double x);  // 16 significant digits, "D" exponent

// The three patterns of the settings comparison. The value is rounded half away from zero on
// its 16-digit expansion and right-aligned in the field ("    0.50", "   -0.00"); no blank
// follows. When the sign and integer digits need one to four positions more than the pattern
// has, the field is "%" and the whole number ("%123456.79"); beyond that "%", the sign or a
// blank, (positions - 1) digits, the decimals and an exponent ("% 1234.57E+06").
// A value that is not a number is an overflow field: "% INF", "%-INF", "% NAN".
enum class Pattern {
  k5_2,  // "#####.##"
  k3_6,  // "###.######"
  k3_4,  // "###.####"
};
std::string pattern_form(float x, Pattern p);

// Six characters for the analysis tables; |x| decides, a value on a limit belongs below it:
//   up to 0.1          x rounded to six decimals (half to even), first six characters of its
//                      free form: " .05  ", " .0123", " 0    "
//   up to 10^6         x rounded to four decimals the same way: " 12.34", " 99999", "-3.75 ";
//                      from 100000 on, where six integer digits no longer fit, one decimal
//                      of the mantissa and a one-digit exponent: " 1.2E5", "-1.0E6"
//   up to 10^9         first four characters of the free form of x / 10^6, then "E+06"
//                      (eight characters): " 1.2E+06", " 25 E+06", "-3  E+06"
//   10^9 and above     sign, three mantissa characters, exponent: " 1.2E+09" (eight)
// The rounded value is shown as its exact decimal, not as the nearest binary double's text.
std::string six_char_form(float x);

// Eight characters for the cells of the observation table (seven for zero, "0      "):
//   up to 10^-6        sign, three mantissa characters, exponent: " 4.7E-07", " 7  E-08"
//   up to 10^-4        first five characters of the free form of x * 10^8, then "E-8":
//                      " 5500E-8", " 9999E-8"
//   up to 1            x as its free form shows it (seven significant digits), that decimal
//                      cut towards minus infinity to whole millionths: " .248   ",
//                      " .00012 ", " .123456", "-.123457", " 1      "
//   below 10^7         x rounded to four decimals (half to even), first eight characters:
//                      " 12.3457", " 999999 ", " 2500000"
//   10^7 and above     sign, three mantissa characters, exponent: " 1.2E+07"
// A rounded or cut value is shown as its exact decimal, like the six-character form.
std::string eight_char_form(float x);

}  // namespace robust
