/*
 * Estimates how much an experiment's S/N ratio varies from its own replicates, averaged over the
 * 18 experiments. replicate_error turns each row of observations into distances from YIDEAL and
 * passes them to sn_sampling_variance, which takes the normal-theory form for nominal-the-best and
 * the jackknife for the other types. The jackknife calls sn_of_distances once per observation left
 * out. An undefined value comes back as nullopt through each caller, so one experiment without a
 * variance leaves the run without one.
 */
#include "analysis/replicate_error.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/f_distribution.h"
#include "analysis/ieee_math.h"

namespace robust {
namespace {

constexpr double kDecibels = 4.342944819032518;  // 10 / ln 10: 10 log10 x = kDecibels * ln x

// kDecibels * ln(x), nullopt unless x is a positive finite number.
std::optional<double> decibels(double x) {
  if (!std::isfinite(x) || !(x > 0.0)) return std::nullopt;
  return kDecibels * ieee_ln(x);
}

double mean_of(std::span<const double> d) {
  double sum = 0.0;
  for (const double x : d) sum += x;
  return sum / static_cast<double>(d.size());
}

// Divides by n - 1, so `d` must hold at least two values; the public functions check this before a
// call gets here.
double sample_variance(std::span<const double> d, double mean) {
  double sum = 0.0;
  for (const double x : d) sum += (x - mean) * (x - mean);
  return sum / static_cast<double>(d.size() - 1);
}

// The work arrays are of fixed size: `d` may hold at most kMaxObservations values, which
// replicate_error ensures by its clamp.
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
  // Leave-one-out ratios share most of their data and so lie close together; the factor (n - 1) /
  // n makes up for that. With n = 3 the sum counts 2/3, where an ordinary sample variance would
  // take 1/2.
  return static_cast<double>(n - 1) / static_cast<double>(n) * sum;
}

std::optional<double> normal_theory_variance(std::span<const double> d) {
  const double n = static_cast<double>(d.size());
  const double mean = mean_of(d);
  const double s2 = sample_variance(d, mean);
  const std::optional<double> psi1 = trigamma((n - 1.0) / 2.0);
  if (!psi1 || !(mean > 0.0) || !(s2 > 0.0)) return std::nullopt;
  // Only the ratio of s2 to the squared mean enters, so the unit of the observations does not
  // matter: 18, 20, 22 give 4 * 4 / (3 * 400) = 1/75, the same as 9, 10, 11.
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
        // A distance such as 1e-200 passes this test, but its square underflows to 0 and the sum
        // becomes infinite; decibels then refuses it.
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
