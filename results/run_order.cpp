/*
 * Shuffles the experiments with unbiased draws from a seeded 64-bit generator and inverts the
 * order into places. The generator is passed as a function, so that chosen outputs can replace it.
 */
#include "results/run_order.h"

#include <random>
#include <utility>

#include "core/run_state.h"

namespace robust {

std::uint64_t draw_below(std::uint64_t n, const std::function<std::uint64_t()>& next) {
  // Unsigned 0 - n wraps to 2^64 - n, which has the same remainder and fits 64 bits; n = 18 gives
  // 16.
  const std::uint64_t incomplete = (0 - n) % n;  // 2^64 mod n
  for (;;) {
    const std::uint64_t x = next();
    if (x >= incomplete) return x % n;
  }
}

std::vector<int> shuffled(int n, const std::function<std::uint64_t()>& next) {
  std::vector<int> order;
  for (int k = 1; k <= n; ++k) order.push_back(k);
  for (int i = n - 1; i >= 1; --i) {
    const auto j = draw_below(static_cast<std::uint64_t>(i) + 1, next);
    std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
  }
  return order;
}

std::vector<int> run_sequence(std::uint64_t seed) {
  std::mt19937_64 generator(seed);
  return shuffled(kExperiments, [&generator] { return generator(); });
}

std::array<int, 19> run_places(const std::vector<int>& sequence) {
  std::array<int, 19> places{};
  for (std::size_t k = 0; k < sequence.size(); ++k)
    places[static_cast<std::size_t>(sequence[k])] = static_cast<int>(k) + 1;
  return places;
}

}  // namespace robust
