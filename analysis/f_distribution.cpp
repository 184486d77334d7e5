#include "analysis/f_distribution.h"

#include <cmath>

#include "analysis/ieee_math.h"

// With a = d1 / 2, b = d2 / 2, c = a + b and, for an F ratio f, x = d1 f / (d1 f + d2) and
// y = d2 / (d1 f + d2) = 1 - x: P(F > f) = I_y(b, a) = 1 - I_x(a, b), I the regularized
// incomplete beta function, and the density of F at f is x^a y^b / (B(a, b) f).
//
// I_x(a, b) = x^a y^b / (a B(a, b)) * K(a, b, x), K the continued fraction below, which
// converges quickly for x < (a + 1) / (c + 2); above, I_y(b, a) takes its place. The factor
// x^a y^b / B(a, b) comes from Stirling's formula, ln Gamma(z) = (z - 1/2) ln z - z +
// ln(2 pi) / 2 + w(z), as
//   sqrt(a b / (2 pi c)) * exp(a ln(x c / a) + b ln(y c / b) + w(c) - w(a) - w(b)),
// where x c / a and y c / b are near 1 wherever the factor is not tiny: their logarithms
// come from their distances to 1, formed without cancellation from f - 1.
//
// Everything in IEEE double arithmetic (ieee_math.h): the same figures on every system. The
// tail is within a few units of the last place, and within about |ln P| more far out in it:
// the factor is the exponential of a sum of that size, whose rounding carries over.
namespace robust {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr int kMaxIterations = 10000;

bool valid_degrees(double d1, double d2) {
  return std::isfinite(d1) && std::isfinite(d2) && d1 > 0.0 && d2 > 0.0;
}

std::optional<double> number_or_absent(double value) {
  if (std::isnan(value)) return std::nullopt;
  return value;
}

// w(z) for z >= 10: the asymptotic series sum of B_2k / (2k (2k - 1) z^(2k - 1)) to k = 8,
// whose remainder is below 2e-18 there.
double stirling_series(double z) {
  constexpr double kTerms[] = {1.0 / 12,     -1.0 / 360,          1.0 / 1260,
                               -1.0 / 1680,  1.0 / 1188,          -691.0 / 360360,
                               1.0 / 156,    -3617.0 / 122400};
  const double t = 1 / (z * z);
  double sum = 0.0;
  for (int k = 7; k >= 0; --k) sum = sum * t + kTerms[k];
  return sum / z;
}

// w(w) - w(w + 1) = (w + 1/2) ln(1 + 1/w) - 1, which is u^2 / 3 + u^4 / 5 + u^6 / 7 + ... with
// u = 1 / (2w + 1): summed so, without the cancellation of the first form (w >= 1/2).
double stirling_step(double w) {
  if (w < 0.5) return (w + 0.5) * ieee_ln1p(1 / w) - 1;
  const double u = 1 / (2 * w + 1);
  const double u2 = u * u;
  double power = u2;
  double sum = 0.0;
  for (int k = 1; k < 100; ++k) {
    const double term = power / (2 * k + 1);
    sum += term;
    if (term <= 1e-17 * sum) break;
    power *= u2;
  }
  return sum;
}

// w(z) for z > 0: below 10 as w(z + n) plus the steps from z to z + n.
double stirling_remainder(double z) {
  double sum = 0.0;
  for (; z < 10; z += 1) sum += stirling_step(z);
  return sum + stirling_series(z);
}

// ln r, from r itself or, near 1, from its distance `delta` to 1.
double ln_near_one(double r, double delta) {
  return std::fabs(delta) < 0.25 ? ieee_ln1p(delta) : ieee_ln(r);
}

// What P(F > f) needs of the degrees of freedom alone, formed once for every f.
struct Degrees {
  double d1, d2, a, b, c;
  double scale;      // sqrt(a b / (2 pi c))
  double remainder;  // w(c) - w(a) - w(b)
};

Degrees degrees(double d1, double d2) {
  Degrees g{d1, d2, d1 / 2, d2 / 2, (d1 + d2) / 2, 0.0, 0.0};
  g.scale = std::sqrt(g.a * g.b / g.c / kTwoPi);
  g.remainder = stirling_remainder(g.c) - stirling_remainder(g.a) - stirling_remainder(g.b);
  return g;
}

// The terms of P(F > f) at one f > 0.
struct BetaTerms {
  double x, y;
  double factor;  // x^a y^b / B(a, b)
};

BetaTerms beta_terms(double f, const Degrees& g) {
  const double s = g.d1 * f + g.d2;
  // x c / a = f (d1 + d2) / s = 1 + d2 (f - 1) / s;  y c / b = (d1 + d2) / s = 1 - d1 (f - 1) / s.
  const double exponent = g.a * ln_near_one(f * (g.d1 + g.d2) / s, g.d2 * (f - 1) / s) +
                          g.b * ln_near_one((g.d1 + g.d2) / s, -g.d1 * (f - 1) / s) +
                          g.remainder;
  return {g.d1 * f / s, g.d2 / s, g.scale * ieee_exp(exponent)};
}

// K(a, b, x) by the modified Lentz method; NaN when it does not converge.
double beta_fraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  const auto guarded = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
  double c = 1.0;
  double d = 1.0 / guarded(1.0 - (a + b) * x / (a + 1));
  double h = d;
  for (int m = 1; m <= kMaxIterations; ++m) {
    const double even = m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m));
    d = 1.0 / guarded(1.0 + even * d);
    c = guarded(1.0 + even / c);
    h *= d * c;
    const double odd = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
    d = 1.0 / guarded(1.0 + odd * d);
    c = guarded(1.0 + odd / c);
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) <= kEpsilon) return h;
  }
  return NAN;
}

// P(F > f) and P(F <= f) at one f, each to full relative precision where it is the smaller.
struct Tails {
  double upper, lower;
  double density_times_f;  // f times the density at f: minus dP(F > f) / d ln f
};

Tails tails(double f, const Degrees& g) {
  if (f == 0.0) return {1.0, 0.0, 0.0};
  const BetaTerms t = beta_terms(f, g);
  if (t.x < (g.a + 1) / (g.c + 2)) {
    const double lower = t.factor * beta_fraction(g.a, g.b, t.x) / g.a;
    return {1.0 - lower, lower, t.factor};
  }
  const double upper = t.factor * beta_fraction(g.b, g.a, t.y) / g.b;
  return {upper, 1.0 - upper, t.factor};
}

// The f at which P(F <= f) = probability, 0 < probability < 1: Newton's method on the
// smaller tail, kept inside a bracket [low, high] that halves (in ln f) where a step would
// leave it.
double quantile_of(double probability, const Degrees& g) {
  const bool on_upper = probability > 0.5;
  const double target = on_upper ? 1.0 - probability : probability;
  // The tail's distance to its target at f, positive where f is below the quantile.
  const auto distance = [&](const Tails& t) {
    return on_upper ? t.upper - target : target - t.lower;
  };
  double low = 1.0;
  double high = 1.0;
  Tails at = tails(1.0, g);
  if (distance(at) > 0) {
    while (distance(tails(high, g)) > 0) {
      low = high;
      high *= 4;
      if (!std::isfinite(high)) return NAN;
    }
  } else {
    while (distance(tails(low, g)) <= 0) {
      high = low;
      low /= 4;
      if (low == 0.0) return 0.0;
    }
  }
  double f = std::sqrt(low * high);
  for (int k = 0; k < 200; ++k) {
    at = tails(f, g);
    const double g = distance(at);
    if (g == 0) return f;
    (g > 0 ? low : high) = f;
    double next = at.density_times_f > 0 ? f * (1 + g / at.density_times_f) : NAN;
    if (!(next > low && next < high)) next = std::sqrt(low * high);
    if (std::fabs(next - f) <= 2 * kEpsilon * f) return next;
    f = next;
  }
  return f;
}

}  // namespace

std::optional<double> f_upper_tail(double x, double d1, double d2) {
  if (!valid_degrees(d1, d2) || !std::isfinite(x) || x < 0.0) return std::nullopt;
  return number_or_absent(tails(x, degrees(d1, d2)).upper);
}

std::optional<double> f_quantile(double probability, double d1, double d2) {
  if (!valid_degrees(d1, d2) || !(probability >= 0.0 && probability < 1.0)) return std::nullopt;
  if (probability == 0.0) return 0.0;
  const double x = quantile_of(probability, degrees(d1, d2));
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

std::optional<double> f_critical_95(double d1, double d2) { return f_quantile(0.95, d1, d2); }

// psi'(x) = sum over j < n of 1 / (x + j)^2 + psi'(x + n), with x + n >= 12 and there
// psi'(z) = 1 / z + 1 / (2 z^2) + sum of B_2k / z^(2k + 1) to k = 8 (remainder below 1e-18).
std::optional<double> trigamma(double x) {
  if (!std::isfinite(x) || !(x > 0.0)) return std::nullopt;
  constexpr double kBernoulli[] = {1.0 / 6,  -1.0 / 30,     1.0 / 42, -1.0 / 30,
                                   5.0 / 66, -691.0 / 2730, 7.0 / 6,  -3617.0 / 510};
  double sum = 0.0;
  double z = x;
  for (; z < 12; z += 1) sum += 1 / (z * z);
  const double t = 1 / (z * z);
  double series = 0.0;
  for (int k = 7; k >= 0; --k) series = series * t + kBernoulli[k];
  const double value = sum + (1 + (0.5 + series / z) / z) / z;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace robust
