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
// Everything in IEEE double arithmetic (ieee_math.h): the same figures on every system.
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

// The terms of P(F > f) at one f.
struct BetaTerms {
  double a, b, x, y;
  double factor;  // x^a y^b / B(a, b)
};

BetaTerms beta_terms(double f, double d1, double d2) {
  BetaTerms t;
  t.a = d1 / 2;
  t.b = d2 / 2;
  const double c = t.a + t.b;
  const double s = d1 * f + d2;
  t.x = d1 * f / s;
  t.y = d2 / s;
  if (f == 0.0) {
    t.factor = 0.0;
    return t;
  }
  // x c / a = f (d1 + d2) / s = 1 + d2 (f - 1) / s;  y c / b = (d1 + d2) / s = 1 - d1 (f - 1) / s.
  const double exponent =
      t.a * ln_near_one(f * (d1 + d2) / s, d2 * (f - 1) / s) +
      t.b * ln_near_one((d1 + d2) / s, -d1 * (f - 1) / s) + stirling_remainder(c) -
      stirling_remainder(t.a) - stirling_remainder(t.b);
  t.factor = std::sqrt(t.a * t.b / c / kTwoPi) * ieee_exp(exponent);
  return t;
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

Tails tails(double f, double d1, double d2) {
  const BetaTerms t = beta_terms(f, d1, d2);
  if (f == 0.0) return {1.0, 0.0, 0.0};
  if (t.x < (t.a + 1) / (t.a + t.b + 2)) {
    const double lower = t.factor * beta_fraction(t.a, t.b, t.x) / t.a;
    return {1.0 - lower, lower, t.factor};
  }
  const double upper = t.factor * beta_fraction(t.b, t.a, t.y) / t.b;
  return {upper, 1.0 - upper, t.factor};
}

// The f at which P(F <= f) = probability, 0 < probability < 1: Newton's method on the
// smaller tail, kept inside a bracket [low, high] that halves (in ln f) where a step would
// leave it.
double quantile_of(double probability, double d1, double d2) {
  const bool on_upper = probability > 0.5;
  const double target = on_upper ? 1.0 - probability : probability;
  // The tail's distance to its target at f, positive where f is below the quantile.
  const auto distance = [&](const Tails& t) {
    return on_upper ? t.upper - target : target - t.lower;
  };
  double low = 1.0;
  double high = 1.0;
  Tails at = tails(1.0, d1, d2);
  if (distance(at) > 0) {
    while (distance(tails(high, d1, d2)) > 0) {
      low = high;
      high *= 4;
      if (!std::isfinite(high)) return NAN;
    }
  } else {
    while (distance(tails(low, d1, d2)) <= 0) {
      high = low;
      low /= 4;
      if (low == 0.0) return 0.0;
    }
  }
  double f = std::sqrt(low * high);
  for (int k = 0; k < 200; ++k) {
    at = tails(f, d1, d2);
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
  return number_or_absent(tails(x, d1, d2).upper);
}

std::optional<double> f_quantile(double probability, double d1, double d2) {
  if (!valid_degrees(d1, d2) || !(probability >= 0.0 && probability < 1.0)) return std::nullopt;
  if (probability == 0.0) return 0.0;
  const double x = quantile_of(probability, d1, d2);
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
