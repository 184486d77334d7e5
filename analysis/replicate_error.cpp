#include "analysis/replicate_error.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/f_distribution.h"

namespace robust {
namespace {

constexpr double kDecibels = 4.342944819032518;  // 10 / ln 10: 10 log10 x = kDecibels * ln x

// ln x of a positive finite x in IEEE double arithmetic alone. The C libraries' std::log
// differ in the last bit now and then (about 1 in 3000 arguments between glibc and the
// Windows build's), and the results file must be the same on every system. With
// x = m * 2^e, m in [sqrt(1/2), sqrt(2)) and s = (m - 1) / (m + 1) (|s| < 0.172):
// ln x = e ln 2 + 2 (s + s^3 / 3 + s^5 / 5 + ... + s^21 / 21), to within a few units of the
// last place; ln 2 in two parts, the first exact times any exponent.
double ln(double x) {
  int e = 0;
  double m = std::frexp(x, &e);  // exact: m in [1/2, 1)
  if (m < 0.7071067811865476) {
    m *= 2;
    --e;
  }
  const double s = (m - 1) / (m + 1);
  const double t = s * s;
  double series = 1.0 / 21;
  for (int k = 19; k >= 3; k -= 2) series = series * t + 1.0 / k;
  const double ln_m = 2 * s + 2 * s * t * series;
  constexpr double kLn2High = 0x1.62e42fee00000p-1;
  constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
  return e * kLn2High + (ln_m + e * kLn2Low);
}

// kDecibels * ln(x), nullopt unless x is a positive finite number.
std::optional<double> decibels(double x) {
  if (!std::isfinite(x) || !(x > 0.0)) return std::nullopt;
  return kDecibels * ln(x);
}

double mean_of(std::span<const double> d) {
  double sum = 0.0;
  for (const double x : d) sum += x;
  return sum / static_cast<double>(d.size());
}

double sample_variance(std::span<const double> d, double mean) {
  double sum = 0.0;
  for (const double x : d) sum += (x - mean) * (x - mean);
  return sum / static_cast<double>(d.size() - 1);
}

std::optional<double> jackknife_variance(SnType type, std::span<const double> d) {
  const std::size_t n = d.size();
  std::array<double, kMaxObservations> left_out{};
  std::array<double, kMaxObservations> sn{};
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t m = 0;
    for (std::size_t j = 0; j < n; ++j)
      if (j != k) left_out[m++] = d[j];
    const std::optional<double> s = sn_of_distances(type, std::span(left_out.data(), m));
    if (!s) return std::nullopt;
    sn[k] = *s;
  }
  const double mean = mean_of(std::span(sn.data(), n));
  double sum = 0.0;
  for (std::size_t k = 0; k < n; ++k) sum += (sn[k] - mean) * (sn[k] - mean);
  return static_cast<double>(n - 1) / static_cast<double>(n) * sum;
}

std::optional<double> normal_theory_variance(std::span<const double> d) {
  const double n = static_cast<double>(d.size());
  const double mean = mean_of(d);
  const double s2 = sample_variance(d, mean);
  const std::optional<double> psi1 = trigamma((n - 1.0) / 2.0);
  if (!psi1 || !(mean > 0.0) || !(s2 > 0.0)) return std::nullopt;
  const double variance = kDecibels * kDecibels * (4.0 * s2 / (n * mean * mean) + *psi1);
  if (!std::isfinite(variance)) return std::nullopt;
  return variance;
}

}  // namespace

std::optional<double> sn_of_distances(SnType type, std::span<const double> d) {
  if (d.empty()) return std::nullopt;
  switch (type) {
    case SnType::kSmallerTheBetter: {
      double sum = 0.0;
      for (const double x : d) sum += x * x;
      const std::optional<double> db = decibels(sum / static_cast<double>(d.size()));
      return db ? std::optional<double>(-*db) : std::nullopt;
    }
    case SnType::kLargerTheBetter: {
      double sum = 0.0;
      for (const double x : d) {
        if (x == 0.0) return std::nullopt;
        sum += 1.0 / (x * x);
      }
      const std::optional<double> db = decibels(sum / static_cast<double>(d.size()));
      return db ? std::optional<double>(-*db) : std::nullopt;
    }
    case SnType::kNominalTheBest: {
      if (d.size() < 2) return std::nullopt;
      const double mean = mean_of(d);
      const double v = sample_variance(d, mean);
      if (!(v > 0.0)) return std::nullopt;
      return decibels(mean * mean / v);
    }
    case SnType::kFourth: return decibels(mean_of(d));
  }
  return std::nullopt;
}

std::optional<double> sn_sampling_variance(SnType type, std::span<const double> d) {
  if (d.size() < 2) return std::nullopt;
  if (type == SnType::kNominalTheBest) return normal_theory_variance(d);
  return jackknife_variance(type, d);
}

std::optional<ReplicateError> replicate_error(const StatisticsInput& input) {
  if (input.NOBS < 2) return std::nullopt;
  const int nobs = std::min(input.NOBS, kMaxObservations);
  double sum = 0.0;
  std::array<double, kMaxObservations> d{};
  for (int i = 1; i <= kExperiments; ++i) {
    for (int k = 1; k <= nobs; ++k)
      d[static_cast<std::size_t>(k - 1)] =
          std::fabs(static_cast<double>(input.YIDEAL) - input.experiment[i].observation[k]);
    const std::optional<double> variance =
        sn_sampling_variance(input.sn_type, std::span(d.data(), static_cast<std::size_t>(nobs)));
    if (!variance) return std::nullopt;
    sum += *variance;
  }
  ReplicateError error;
  error.variance = sum / kExperiments;
  error.dof = kExperiments * (nobs - 1);
  if (!std::isfinite(error.variance) || !(error.variance > 0.0)) return std::nullopt;
  return error;
}

}  // namespace robust
