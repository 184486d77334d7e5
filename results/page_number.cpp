/*
 * Turns numbers into the text shown on the page, by two routes. Computed values go through
 * fixed_text, with decimals that decimals_for can choose from a whole column; singles keep their
 * shortest exact form and are at most padded with zeros. Nothing is shared between calls, and a
 * value that is not finite becomes "n/a" on both routes.
 */
#include "results/page_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace robust {

std::string fixed_text(double value, int decimals) {
  if (!std::isfinite(value)) return "n/a";
  // to_chars rounds exactly, as printf's %.*f does, and on every system.
  char text[400];
  // The largest double has 309 digits before the point, so 400 characters also hold a sign, the
  // point and up to 89 decimals.
  char* end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  std::string out(text, static_cast<std::size_t>(end - text));
  // -0.004 with 2 decimals comes out as "-0.00" and loses its sign; "-0.01" has another digit and
  // keeps it.
  if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string p_text(double p) { return p < 0.0001 ? "< 0.0001" : fixed_text(p, 4); }

int decimals_for(std::span<const double> values, int significant) {
  double largest = 0.0;
  for (const double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  // Zero has no logarithm, so an empty or all-zero column is settled here: 4 significant digits
  // give 3 decimals.
  if (largest == 0.0) return std::clamp(significant - 1, 0, 6);
  // For 0.025 the logarithm is about -1.6, its floor -2 and digits_before -1, so 4 digits need 5
  // decimals.
  const int digits_before = static_cast<int>(std::floor(std::log10(largest))) + 1;
  return std::clamp(significant - digits_before, 0, 6);
}

std::string single_text(float value) {
  if (!std::isfinite(value)) return "n/a";
  char text[32];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

namespace {

std::size_t decimals_in(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : text.size() - point - 1;
}

bool has_exponent(const std::string& text) { return text.find('e') != std::string::npos; }

}  // namespace

std::vector<std::string> singles_text(std::span<const float> values) {
  std::vector<std::string> texts;
  std::size_t decimals = 0;
  for (const float v : values) {
    texts.push_back(single_text(v));
    if (!has_exponent(texts.back())) decimals = std::max(decimals, decimals_in(texts.back()));
  }
  for (std::string& text : texts) {
    // Without this test "n/a" would be padded like a whole number, as 12 becomes "12.000" beside
    // 0.248.
    if (has_exponent(text) || text == "n/a") continue;
    const std::size_t have = decimals_in(text);
    if (have < decimals) text += (have == 0 ? "." : "") + std::string(decimals - have, '0');
  }
  return texts;
}

}  // namespace robust
