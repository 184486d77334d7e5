#include "format/number_form.h"

namespace robust {

std::string free_form(std::int32_t v) { return (v < 0 ? "" : " ") + std::to_string(v); }
std::string free_form(float x) { return " " + std::to_string(x); }
std::string free_form_double(double x) { return " " + std::to_string(x); }
std::string pattern_form(float x, Pattern) { return std::to_string(x); }
std::string six_char_form(float x) { return std::to_string(x).substr(0, 6); }
std::string eight_char_form(float x) { return std::to_string(x).substr(0, 8); }

}  // namespace robust
