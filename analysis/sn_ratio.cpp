#include "analysis/sn_ratio.h"

#include <cmath>

#include "analysis/fault_site.h"
#include "format/arith.h"
#include "format/number_form.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr const char* kSnSite = "5000:0010";

constexpr int kTable = 5;
constexpr int kTrace = 7;

constexpr const char* kTableRule =
    "    |-------------------------------------------------------------|";
constexpr const char* kTableBlank =
    "    |                                                             |";

struct Moments {
  float mean = 0.0f;
  float mean_square = 0.0f;          // MSD
  float mean_inverse_square = 0.0f;  // MSI, larger-the-better only
  float variance = 0.0f;             // V; stays 0 for a single observation
};

Moments moments_of(SnType type, const ObservationRow& d, float nobs) {
  const int n = static_cast<int>(nobs);
  Moments m;
  float sum = 0.0f;
  float sum_sq = 0.0f;
  for (int k = 1; k <= n; ++k) {
    sum = checked(sum + d[k]);
    sum_sq = checked(sum_sq + checked(d[k] * d[k]));
  }
  m.mean = divide(sum, nobs);
  m.mean_square = divide(sum_sq, nobs);
  if (type == SnType::kLargerTheBetter) {
    float sum_inv = 0.0f;
    for (int k = 1; k <= n; ++k) sum_inv = checked(sum_inv + divide(1.0f, d[k] * d[k]));
    m.mean_inverse_square = divide(sum_inv, nobs);
  }
  if (nobs != 1.0f) {
    float sum_dev = 0.0f;
    for (int k = 1; k <= n; ++k) {
      const float dev = d[k] - m.mean;
      sum_dev = checked(sum_dev + checked(dev * dev));
    }
    m.variance = divide(sum_dev, nobs - 1.0f);
  }
  return m;
}

float sn_of(SnType type, const Moments& m) {
  switch (type) {
    case SnType::kSmallerTheBetter:
      return -10.0f * log10_single(m.mean_square);
    case SnType::kLargerTheBetter:
      return -10.0f * log10_single(m.mean_inverse_square);
    case SnType::kNominalTheBest:
      return 10.0f * log10_single(divide(checked(m.mean * m.mean), m.variance));
    case SnType::kFourth:
      return 10.0f * log10_single(m.mean);
  }
  return 0.0f;
}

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

ExperimentSn experiment_sn(SnType type, const ObservationRow& d, float nobs) {
  return at_site(kSnSite, [&]() -> ExperimentSn {
    const Moments m = moments_of(type, d, nobs);
    return {m.mean, sn_of(type, m)};
  });
}

void write_summary_header(const FactorSet& factors, const Response& response,
                          ReportFiles& files) {
  Printer& out = files.out(kTable);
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
    out.integer(static_cast<std::int32_t>(plan.LNUM[i][c])).text(" ");
  out.text(six_char_form(std::fabs(YIDEAL - sn.YMEAN[i]))).text(" ");
  out.tab(60).text(six_char_form(sn.SNVAL[i]));
  out.tab(67).text("|").end_line();
}

void run_sn_summary(SnType type, const PlanCoding& plan, const Response& response,
                    const Observations& obs, SnSummary& sn, Console& console,
                    ReportFiles& files) {
  for (int i = 1; i <= kExperiments; ++i) {
    const ExperimentSn e = experiment_sn(type, obs.TCVALUE[i], response.NOBS);
    sn.YMEAN[i] = e.YMEAN;
    sn.SNVAL[i] = e.SNVAL;
    console.out().text("SNVAL(").integer(i).text(")=").text(six_char_form(e.SNVAL)).end_line();
    files.out(kTrace).text(" SNVAL(").integer(i).text(")=").number(e.SNVAL).end_line();
    write_summary_row(i, plan, obs.YIDEAL, sn, files.out(kTable));
  }
  Printer& out = files.out(kTable);
  out.text(kTableBlank).end_line();
  out.text(kTableRule).end_line();
  out.text(" ").end_line();
}

}  // namespace robust
