// The number forms of the reports: how a number becomes text.
#pragma once

#include <cstdint>
#include <string>

namespace robust {

// Free number form: sign character ("-" or one blank) and the digits, no trailing blank.
std::string free_form(std::int32_t v);  // " 5", "-12", " 0"
std::string free_form(float x);          // " .5", " 1E+07", " 1.234568E+07"
std::string free_form_double(double x);  // 16 significant digits, "D" exponent

// The three patterns of the settings comparison.
enum class Pattern {
  k5_2,  // "#####.##"
  k3_6,  // "###.######"
  k3_4,  // "###.####"
};
std::string pattern_form(float x, Pattern p);

// Fixed-width texts of the analysis tables (6, or 8 in the E+06 range) and of the
// observation table (8; 7 for zero).
std::string six_char_form(float x);
std::string eight_char_form(float x);

}  // namespace robust
