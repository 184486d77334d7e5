// The vertical scale of a plot: a range that holds every value, in steps of 1, 2, 2.5 or 5
// times a power of ten, so that the ticks read as round numbers.
#pragma once

#include <span>
#include <string>

namespace robust {

struct AxisScale {
  double low = 0.0;   // the first tick, at or below every value
  double high = 1.0;  // the last tick, at or above every value
  double step = 1.0;  // between ticks
  int decimals = 0;   // what a tick label needs to show the step exactly

  int ticks() const;  // the number of ticks from low to high
  double tick(int k) const { return low + k * step; }
  std::string label(int k) const;  // tick k in `decimals` decimals
};

// A scale for the finite `values` with at most 6 steps and a little room above and below; a
// single value (or all equal) gets a range of a fifth of its size (at least 0.2) around it.
// No finite value: 0 to 1.
AxisScale axis_scale(std::span<const double> values);

}  // namespace robust
