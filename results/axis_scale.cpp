#include "results/axis_scale.h"

#include <algorithm>
#include <cmath>

#include "analysis/ieee_math.h"
#include "results/page_number.h"

namespace robust {
namespace {

constexpr double kRoom = 0.04;     // of the values' span, above and below them
constexpr double kMaxSteps = 6.0;  // steps between the first and the last tick

// The decimals that show `step` exactly (0.25: 2), at most 9.
int decimals_of(double step) {
  for (int d = 0; d < 9; ++d) {
    const double scaled = step * power_of_ten(d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) return d;
  }
  return 9;
}

}  // namespace

int AxisScale::ticks() const { return static_cast<int>(std::lround((high - low) / step)) + 1; }

std::string AxisScale::label(int k) const { return fixed_text(tick(k), decimals); }

AxisScale axis_scale(std::span<const double> values) {
  double lo = INFINITY;
  double hi = -INFINITY;
  for (const double v : values) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (lo > hi) return AxisScale{};
  double span = hi - lo;
  if (span <= 1e-9 * std::max(std::fabs(lo), std::fabs(hi))) {
    // Equal values: a range of a fifth of their size around them (0.2 around 0).
    span = std::max(std::fabs(hi), 1.0) * 0.2;
    lo -= span / 2;
    hi += span / 2;
  } else {
    lo -= kRoom * span;
    hi += kRoom * span;
    span = hi - lo;
  }
  const double magnitude =
      power_of_ten(static_cast<int>(std::floor(std::log10(span / kMaxSteps))));
  AxisScale scale;
  for (const double multiple : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    scale.step = multiple * magnitude;
    scale.low = std::floor(lo / scale.step) * scale.step;
    scale.high = std::ceil(hi / scale.step) * scale.step;
    if ((scale.high - scale.low) / scale.step <= kMaxSteps + 1e-9) break;
  }
  scale.decimals = decimals_of(scale.step);
  return scale;
}

}  // namespace robust
