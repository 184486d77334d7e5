// Prints the bits of Boost.Math's F distribution and trigamma, before the rounding that
// f_distribution.h applies, over the arguments a run meets: the tail P(F(d1, d2) > x) for
// d1 = 1 to 4, d2 = 1 to 180 and 400 ratios each from 1e-3 to 2e6, the 0.95 quantile for d1 = 1
// to 4 and d2 = 1 to 400, trigamma at the halves from 1/2 to 200 and at 2000 points between.
// Run by the Linux and the Windows build, tests/windows/boost_spread.py compares the two in
// units of the last place. The arguments are formed exactly (integers and powers of two), so
// both builds evaluate the same ones.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "analysis/f_distribution.h"

namespace {

void print(const char* kind, double d1, double d2, double x, double value) {
  std::printf("%s %.17g %.17g %016llx %016llx\n", kind, d1, d2,
              static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)),
              static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
}

// A ratio from about 1e-3 to 2e6: 1 + a fraction of 52 random bits, times 2^e, e from -10 to 20.
double random_ratio(std::mt19937_64& engine) {
  const std::uint64_t bits = engine();
  const double fraction = static_cast<double>(bits >> 12) * 0x1p-52;
  return std::ldexp(1 + fraction, static_cast<int>(bits % 31) - 10);
}

}  // namespace

int main() {
  std::mt19937_64 engine(28);
  for (int d1 = 1; d1 <= 4; ++d1) {
    for (int d2 = 1; d2 <= 180; ++d2) {
      for (int k = 0; k < 400; ++k) {
        const double x = random_ratio(engine);
        print("tail", d1, d2, x, robust::unrounded::f_upper_tail(x, d1, d2));
      }
    }
    for (int d2 = 1; d2 <= 400; ++d2)
      print("quantile", d1, d2, 0.95, robust::unrounded::f_quantile(0.95, d1, d2));
  }
  for (int k = 1; k <= 400; ++k)
    print("trigamma", 0, 0, k / 2.0, robust::unrounded::trigamma(k / 2.0));
  for (int k = 0; k < 2000; ++k) {
    const double x = std::ldexp(1 + static_cast<double>(engine() >> 12) * 0x1p-52, k % 8 - 1);
    print("trigamma", 0, 0, x, robust::unrounded::trigamma(x));
  }
  return 0;
}
