/*
 * Computes each experiment's mean distance and S/N ratio in single precision and prints them as a
 * table. run_sn_summary takes the 18 experiments in order: sn_or_end calls experiment_sn, which
 * forms the moments and then the logarithm, and the result is stored in the SnSummary before the
 * row is printed from it. If the arithmetic throws a FatalError, sn_failure_reason looks at the
 * same distances again to put the cause into words. write_summary_header is a separate call and
 * has to come before the rows.
 */
#include "analysis/sn_ratio.h"

#include <cassert>
#include <cmath>
#include <string>

#include "core/run_end.h"
#include "format/arith.h"
#include "format/number_form.h"

namespace robust {
namespace {

// The one site handed to the checked arithmetic below, in the moments as in the logarithm.
constexpr const char* kSnSite = "5000:0010";

constexpr const char* kTableRule =
    "    |-------------------------------------------------------------|";
constexpr const char* kTableBlank =
    "    |                                                             |";

// The mean square and the variance are formed for each type, even where the S/N form does not use
// them, so a failure in either ends the computation for that type too.
struct Moments {
  float mean = 0.0f;
  float mean_square = 0.0f;          // MSD
  float mean_inverse_square = 0.0f;  // MSI, larger-the-better only
  float variance = 0.0f;             // V; stays 0 for a single observation
};

// Reads d[1] to d[n]; element 0 is not used. The sums run in observation order in single
// precision, and another order or grouping can change their last digits.
Moments moments_of(SnType type, const ObservationRow& d, int n) {
  assert(n >= 1 && n <= kMaxObservations);
  constexpr Site site = kSnSite;
  const float count = static_cast<float>(n);
  Moments m;
  float sum = 0.0f;
  float sum_sq = 0.0f;
  for (int k = 1; k <= n; ++k) {
    sum = checked(sum + d[k], site);
    sum_sq = checked(sum_sq + checked(d[k] * d[k], site), site);
  }
  m.mean = divide(sum, count, site);
  m.mean_square = divide(sum_sq, count, site);
  // Formed for this type alone: the other forms accept a distance of 0, for which 1 / d^2 has no
  // value.
  if (type == SnType::kLargerTheBetter) {
    float sum_inv = 0.0f;
    for (int k = 1; k <= n; ++k)
      sum_inv = checked(sum_inv + divide(1.0f, d[k] * d[k], site), site);
    m.mean_inverse_square = divide(sum_inv, count, site);
  }
  // A single observation would make the divisor n - 1 zero. The variance then stays 0, and
  // nominal-the-best, which divides by it, has no ratio.
  if (n != 1) {
    float sum_dev = 0.0f;
    for (int k = 1; k <= n; ++k) {
      const float dev = d[k] - m.mean;
      sum_dev = checked(sum_dev + checked(dev * dev, site), site);
    }
    m.variance = divide(sum_dev, static_cast<float>(n - 1), site);
  }
  return m;
}

// Distances 10, 10 have a mean square of 100 and give -20 dB smaller-the-better; their inverse
// mean square 0.01 gives +20 larger-the-better, and their mean gives 10 in the fourth form.
// Distances 9, 11 have mean 10 and variance 2, so nominal-the-best gives 10 log10(50), about
// 16.99.
float sn_of(SnType type, const Moments& m) {
  constexpr Site site = kSnSite;
  switch (type) {
    case SnType::kSmallerTheBetter:
      return -10.0f * log10_single(m.mean_square, site);
    case SnType::kLargerTheBetter:
      return -10.0f * log10_single(m.mean_inverse_square, site);
    case SnType::kNominalTheBest:
      return 10.0f * log10_single(divide(checked(m.mean * m.mean, site), m.variance, site), site);
    case SnType::kFourth:
      return 10.0f * log10_single(m.mean, site);
  }
  return 0.0f;
}

// Both branches yield the same width: with eight slots and one-character letters, 8 + 7 * 3 = 1 +
// 7 * 4 = 29. With a YUNIT7 of seven characters the line is 19 + 29 + 1 + 7 + 11 = 67 long, which
// puts its bar at the column write_summary_row tabs to.
std::string letter_line(const FactorSet& factors, const Response& response) {
  std::string line = "    |  No.         ";
  if (factors.factor[1].NLEV == 2) {
    for (int f = 1; f <= kFactorSlots; ++f) {
      if (f > 1) line += "   ";
      line += factors.factor[f].FLETTER;
    }
  } else {
    // Column 1 carries no factor: its place stays blank and factor f stands over column f+1.
    line += " ";
    for (int f = 1; f <= kFactorSlots - 1; ++f) line += "   " + factors.factor[f].FLETTER;
  }
  return line + "(" + response.YUNIT7 + " )  (dB)  |";
}

}  // namespace

ExperimentSn experiment_sn(SnType type, const ObservationRow& d, int nobs) {
  const Moments m = moments_of(type, d, nobs);
  return {m.mean, sn_of(type, m)};
}

// Meant for distances on which experiment_sn has already failed for a cause other than overflow.
// The fourth form and the last case of nominal-the-best name a mean of 0 by elimination, without
// testing it, so a call on good data would return a reason as well.
std::string sn_failure_reason(SnType type, const ObservationRow& d, int nobs) {
  // The moments again, without the checks: the sums that failed are not needed, only whether
  // MSD or V came out 0 in single precision.
  float sum_sq = 0.0f;
  float sum = 0.0f;
  for (int k = 1; k <= nobs; ++k) {
    sum = sum + d[k];
    sum_sq = sum_sq + d[k] * d[k];
  }
  switch (type) {
    case SnType::kSmallerTheBetter:
      if (sum_sq / static_cast<float>(nobs) == 0.0f)
        return "ALL ITS OBSERVATIONS EQUAL THE IDEAL VALUE";
      break;
    case SnType::kLargerTheBetter:
      // Tests the square because that is what moments_of divides by: 1e-30 is not 0, but its
      // square is in single precision.
      for (int k = 1; k <= nobs; ++k)
        if (d[k] * d[k] == 0.0f) return "OBSERVATION " + std::to_string(k) + " IS 0";
      break;
    case SnType::kNominalTheBest: {
      // Has to come first, since the variance below divides by nobs - 1.
      if (nobs == 1) return "NOMINAL-THE-BEST NEEDS 2 OR MORE OBSERVATIONS";
      const float mean = sum / static_cast<float>(nobs);
      float sum_dev = 0.0f;
      for (int k = 1; k <= nobs; ++k) sum_dev = sum_dev + (d[k] - mean) * (d[k] - mean);
      if (sum_dev / static_cast<float>(nobs - 1) == 0.0f) return "ALL ITS OBSERVATIONS ARE EQUAL";
      return "ITS MEAN IS 0";
    }
    case SnType::kFourth:
      return "ITS MEAN IS 0";
  }
  // Empty when no zero was found; sn_or_end then prints nothing and leaves the cause as it was.
  return {};
}

namespace {

// Experiment i's mean and S/N ratio; when they cannot be computed, the console says which
// experiment and why before the fatal error goes on (an overflow has no reason of its own).
ExperimentSn sn_or_end(SnType type, int i, const ObservationRow& d, int nobs, Printer& console) {
  try {
    return experiment_sn(type, d, nobs);
  } catch (FatalError& error) {
    const std::string reason = sn_failure_reason(type, d, nobs);
    if (error.kind != ErrorKind::kOverflow && !reason.empty()) {
      const std::string head =
          " THE S/N RATIO OF EXPERIMENT " + std::to_string(i) + " CANNOT BE COMPUTED:";
      console.text(head).end_line();
      console.text(" " + reason).end_line();
      error.cause = cause_of({head, " " + reason});
    }
    // Rethrows the object caught by reference, so the cause set above travels with it.
    throw;
  }
}

}  // namespace

void write_summary_header(const FactorSet& factors, const Response& response, Printer& out) {
  out.text(" ").end_line();
  out.text("    .          TABLE 4.5 DATA SUMMARY BY EXPERIMENTS             ").end_line();
  out.text(kTableRule).end_line();
  out.text("    |                  Experiment Condition        ")
      .text(response.YNAME)
      .text("   |")
      .end_line();
  out.text("    |                          Matrix                             |").end_line();
  out.text("    | Expt        ------------------------------   Mean     S/N   |").end_line();
  out.text(letter_line(factors, response)).end_line();
  out.text(kTableRule).end_line();
  out.text(kTableBlank).end_line();
}

void write_summary_row(int i, const PlanCoding& plan, float YIDEAL, const SnSummary& sn,
                       Printer& out) {
  out.text("    | ").integer(i).tab(15).text("    ");
  for (int c = 1; c <= kColumns; ++c)
    out.integer(plan.LNUM[i][c]).text(" ");
  out.text(six_char_form(std::fabs(YIDEAL - sn.YMEAN[i]))).text(" ");
  out.tab(60).text(six_char_form(sn.SNVAL[i]));
  out.tab(67).text("|").end_line();
}

// A failure in experiment i leaves the rows before it printed and their values stored in `sn`,
// while the closing rule is not written.
void run_sn_summary(SnType type, const PlanCoding& plan, const Response& response,
                    const Observations& obs, SnSummary& sn, Printer& console, Printer& trace,
                    Printer& out) {
  for (int i = 1; i <= kExperiments; ++i) {
    const ExperimentSn e = sn_or_end(type, i, obs.TCVALUE[i], response.NOBS, console);
    sn.YMEAN[i] = e.YMEAN;
    sn.SNVAL[i] = e.SNVAL;
    console.text("SNVAL(").integer(i).text(")=").text(six_char_form(e.SNVAL)).end_line();
    trace.text(" SNVAL(").integer(i).text(")=").number(e.SNVAL).end_line();
    write_summary_row(i, plan, obs.YIDEAL, sn, out);
  }
  out.text(kTableBlank).end_line();
  out.text(kTableRule).end_line();
  out.text(" ").end_line();
}

}  // namespace robust
