/*
 * Sorts indices instead of the p-values themselves, so each adjusted value can go back to its
 * p-value's place.
 */
#include "analysis/holm.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace robust {

std::vector<double> holm_adjusted(const std::vector<double>& p) {
  const std::size_t m = p.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> adjusted(m);
  double running = 0.0;
  for (std::size_t k = 0; k < m; ++k) {
    // The running maximum stops a fall: 0.03 and 0.04 give 0.06, then 0.04 raised to 0.06.
    running = std::max(running, std::min(1.0, static_cast<double>(m - k) * p[order[k]]));
    adjusted[order[k]] = running;
  }
  return adjusted;
}

}  // namespace robust
