/*
 * Turns the 18 S/N ratios into level averages, splits their spread into a share for each factor
 * and a remainder, and prints the results. The steps share one Anova record and each reads what
 * earlier ones stored there: the averages and OVMEAN feed the sums of squares, and those feed the
 * ratio, the contributions and the F ratios. run_anova covers the part up to the verdict. Labels,
 * contributions and error terms are separate calls that have to be made before write_anova_rows,
 * which prints whatever the record holds.
 */
#include "analysis/anova.h"

#include <cassert>
#include <cmath>

#include "core/run_end.h"
#include "format/arith.h"
#include "format/number_form.h"
#include "plan/l18.h"

namespace robust {
namespace {

// Each computing step passes its own site to the arithmetic helpers; show_error_terms borrows the
// variance site for its one division.
constexpr const char* kLevelAverageSite = "5000:0020";
constexpr const char* kVarianceSite = "5000:0030";
constexpr const char* kAdditivitySite = "5000:0040";
constexpr const char* kContributionSite = "5000:0050";
constexpr const char* kErrorTermSite = "5000:0060";

// Must equal kExperiments, the bound of the summing loop in compute_variance, or the correction
// would not match the sum it is taken from.
constexpr float kExperimentCount = 18.0f;

constexpr const char* kTableRule =
    "|----------------------------------------------------------------------------|";

float average_over(const SnVector& SNVAL, const ExperimentList& list, Site site) {
  return index_list_average(SNVAL.data(), list.numbers(), site);
}

// Decides the column layout. With two levels, factor f sits on column f; otherwise column 1 is
// left out and factor f sits on column f + 1.
bool first_factor_two_level(const FactorSet& factors) { return factors.factor[1].NLEV == 2; }

// Stops at each factor's own NLEV, so the 0 stored as third level of a two-level factor is not
// traced.
void trace_level_averages(const FactorSet& factors, const Anova& anova, Printer& console,
                          Printer& trace) {
  for (Printer* out : {&console, &trace}) {
    out->text(" ").end_line();
    for (int f = 1; f <= factors.NF; ++f)
      for (int l = 1; l <= factors.factor[f].NLEV; ++l)
        out->text("MFCT(").integer(f).text(",").integer(l).text(")=").number(anova.MFCT[f][l])
            .end_line();
    out->text(" ").end_line();
    out->text(" OVERALL AVERAGE = ").number(anova.OVMEAN).end_line();
  }
}

constexpr const char* kPrecisionWarning[] = {
    " WARNING: THE ERROR SUM OF SQUARES CAME OUT NEGATIVE IN SINGLE PRECISION:",
    " THE ERROR, THE F RATIOS AND THE VERDICT ARE UNRELIABLE FOR THESE DATA"};

// The callers print |ERRSQ|, which hides the sign, so this is called right after those lines.
void warn_if_precision_lost(const Anova& anova, Printer& out) {
  if (!precision_lost(anova)) return;
  for (const char* text : kPrecisionWarning) out.text(text).end_line();
}

void show_error_terms(const Anova& anova, Printer& console) {
  // MEANERRSQ is not filled in until compute_error_terms, so the mean error is worked out here for
  // display and not stored.
  const float errsq = std::fabs(anova.ERRSQ);
  console.text(" DEGREES OF FREEDOM FOR ERROR =").integer(anova.DOFERR).end_line();
  console
      .text(" ERRSQ =")
      .number(errsq)
      .text("  MEANERRSQ =")
      .number(divide(errsq, static_cast<float>(anova.DOFERR), kVarianceSite))
      .text(" TOTSUMSQ =")
      .number(anova.TOTSUMSQ)
      .text(" TOTFACTSQ =")
      .number(anova.TOTFACTSQ)
      .end_line();
  console
      .text(" ERRSQ =")
      .number(errsq)
      .text(" TOTSUMSQ =")
      .number(anova.TOTSUMSQ)
      .text(" TOTFACTSQ =")
      .number(anova.TOTFACTSQ)
      .end_line();
  warn_if_precision_lost(anova, console);
}

}  // namespace

std::string factor_label(const FactorRecord& factor) { return factor.FLETTER + "." + factor.FDESC; }

void label_factors(const FactorSet& factors, Anova& anova) {
  // Slots above NF are labelled too, from their default records.
  for (int f = 1; f <= kFactorSlots; ++f) anova.FACTLABEL[f] = factor_label(factors.factor[f]);
}

void write_anova_header(const Response& response, Printer& out) {
  out.text(" ").end_line();
  out.text(".                  TABLE 4.6 ANALYSIS OF  ")
      .text(response.YNAME)
      .text("  DATA                       ")
      .end_line();
  out.text(kTableRule).end_line();
  out.text("|                        AVERAGE n by                                        |").end_line();
  out.text("|                        Factor Level     Degrees   Sum             Main-    |").end_line();
  out.text("|                           (dB)            of       of     Mean   Effect    |").end_line();
  out.text("|   Factor            1       2       3   Freedom  Squares  Square   %     F |").end_line();
  out.text(kTableRule).end_line();
}

float column_average(const SnVector& SNVAL, int c, int l) {
  // The check disappears when NDEBUG is defined, so callers must keep to the range themselves: c
  // and l index the list table directly.
  assert(c >= 1 && c <= kColumns && l >= 1 && l <= (c == 1 ? 2 : 3));
  return average_over(SNVAL, kColumnLists[c][l], kLevelAverageSite);
}

float interaction_cell(const SnVector& SNVAL, int a, int b) {
  assert(a >= 1 && a <= 2 && b >= 1 && b <= 3);
  return average_over(SNVAL, kCellLists[a][b], kLevelAverageSite);
}

// Fills MFCT in three passes whose order matters: column averages and cells first, then OVMEAN
// from the rows of real factors, then the neutral rows, which need OVMEAN and overwrite what the
// first pass left above NF.
void compute_level_averages(const FactorSet& factors, const SnVector& SNVAL, Anova& anova) {
  auto& MFCT = anova.MFCT;
  const int nf = factors.NF;
  if (first_factor_two_level(factors)) {
    MFCT[1][1] = column_average(SNVAL, 1, 1);
    MFCT[1][2] = column_average(SNVAL, 1, 2);
    MFCT[1][3] = 0.0f;
    for (int f = 2; f <= kFactorSlots; ++f)
      for (int l = 1; l <= 3; ++l) MFCT[f][l] = column_average(SNVAL, f, l);
    // The cells take the two rows after the last factor: 9 and 10 for NF = 8. They must be written
    // after the column loop, which would otherwise overwrite them when NF is below 8. The neutral
    // fill replaces any that lie in rows up to kFactorSlots, so for NF = 6 neither row 7 nor row 8
    // keeps its cells.
    for (int b = 1; b <= 3; ++b) {
      MFCT[nf + 1][b] = interaction_cell(SNVAL, 1, b);
      MFCT[nf + 2][b] = interaction_cell(SNVAL, 2, b);
    }
  } else {
    // Only columns 2 to 8 are available here, which gives room for seven factors.
    for (int f = 1; f <= kFactorSlots - 1; ++f)
      for (int l = 1; l <= 3; ++l) MFCT[f][l] = column_average(SNVAL, f + 1, l);
  }

  // OVMEAN is the plain mean of all level averages, not of the 18 values. The two agree because
  // each level of a factor covers equally many experiments. With eight factors there are 2 + 7 * 3
  // = 23 terms; with NF = 0 there are none and the division ends the run.
  float sum = 0.0f;
  float terms = 0.0f;
  for (int f = 1; f <= nf; ++f) {
    for (int l = 1; l <= factors.factor[f].NLEV; ++l) {
      sum = MFCT[f][l] + sum;
      terms = terms + 1.0f;
    }
  }
  anova.OVMEAN = divide(sum, terms, kLevelAverageSite);

  for (int f = 1; f <= nf; ++f) MFCT[f][0] = anova.OVMEAN;
  // Slots without a factor add nothing to a prediction. Their records are default factors,
  // which already have three levels.
  for (int s = nf + 1; s <= kFactorSlots; ++s)
    for (int l = 0; l <= 3; ++l) MFCT[s][l] = anova.OVMEAN;
}

void compute_variance(const FactorSet& factors, const SnVector& SNVAL, Anova& anova) {
  constexpr Site site = kVarianceSite;
  const float ov = anova.OVMEAN;
  float sum_sq = 0.0f;
  // For values 15, 14, 13 and so on with mean 10, the squares add up to 1932 and the total is 1932
  // - 18 * 100 = 132. Both numbers are large beside the difference when the mean is large, which
  // is where single precision runs out.
  for (int i = 1; i <= kExperiments; ++i)
    sum_sq = checked(sum_sq + checked(SNVAL[i] * SNVAL[i], site), site);
  anova.TOTSUMSQ = checked(sum_sq - checked(ov * ov, site) * kExperimentCount, site);

  int dof_used = 1;  // the mean
  float total = 0.0f;
  for (int f = 1; f <= factors.NF; ++f) {
    const FactorRecord& factor = factors.factor[f];
    AnovaRow& row = anova.row[f];
    const float npl = static_cast<float>(factor.NPL);
    float factsq = 0.0f;
    // Each squared deviation counts once for every experiment at that level. Averages 13, 10, 7
    // around 10 with NPL = 6 give 6 * 9 + 0 + 6 * 9 = 108.
    for (int l = 1; l <= factor.NLEV; ++l) {
      const float dev = anova.MFCT[f][l] - ov;
      factsq = checked(factsq + checked(npl * checked(dev * dev, site), site), site);
    }
    row.FACTSQ = factsq;
    row.DOF = factor.DOF;
    row.MEANSQ = divide(row.FACTSQ, static_cast<float>(row.DOF), site);
    dof_used += factor.DOF;
    total = checked(total + row.FACTSQ, site);
  }
  anova.TOTFACTSQ = total;
  // Eight factors, the first with two levels, use 1 + 1 + 7 * 2 = 16 degrees, which leaves 2 for
  // the error.
  anova.DOFERR = static_cast<std::int16_t>(kExperiments - dof_used);
  // Stored with its sign, because precision_lost tests it; the ratio, the error terms and the
  // printouts take the absolute value.
  anova.ERRSQ = checked(anova.TOTSUMSQ - anova.TOTFACTSQ, site);
}

void compute_additivity_ratio(Anova& anova) {
  constexpr Site site = kAdditivitySite;
  anova.ADDRATIO = divide(std::fabs(anova.ERRSQ),
                          checked(static_cast<float>(anova.DOFERR) * anova.TOTFACTSQ, site), site);
  anova.verdict = additivity_verdict(anova.ADDRATIO);
}

bool precision_lost(const Anova& anova) { return anova.ERRSQ < 0.0f; }

Verdict additivity_verdict(float ADDRATIO) {
  // Both limits are inclusive and must stay float literals: 0.1f is slightly above the double 0.1,
  // so a ratio of exactly 0.1f would otherwise come out as poor. A NaN fails both tests and ends
  // as failure.
  if (ADDRATIO <= 0.1f) return Verdict::kExcellent;
  if (ADDRATIO <= 0.25f) return Verdict::kPoor;
  return Verdict::kFailure;
}

void compute_contributions(const FactorSet& factors, Anova& anova) {
  constexpr Site site = kContributionSite;
  for (int f = 1; f <= factors.NF; ++f) {
    AnovaRow& row = anova.row[f];
    // Halves go to the even number. FACTSQ = 108 of 132 gives 81.8, stored as 82.
    row.EFFPCT =
        round_to_int32(divide(checked(row.FACTSQ * 100.0f, site), anova.TOTSUMSQ, site), site);
  }
}

// Needs MEANSQ, ERRSQ and DOFERR from compute_variance. A zero error stops the run at the first F
// ratio, since MEANERRSQ is its divisor.
void compute_error_terms(const FactorSet& factors, Anova& anova) {
  constexpr Site site = kErrorTermSite;
  anova.MEANERRSQ = divide(std::fabs(anova.ERRSQ), static_cast<float>(anova.DOFERR), site);
  for (int f = 1; f <= factors.NF; ++f) {
    AnovaRow& row = anova.row[f];
    row.FRATIO = round_to_int32(divide(row.MEANSQ, anova.MEANERRSQ, site), site);
    row.LEVSE =
        std::sqrt(divide(anova.MEANERRSQ, static_cast<float>(factors.factor[f].NPL), site));
  }
}

void run_anova(const FactorSet& factors, const SnSummary& sn, Anova& anova, Printer& console,
               Printer& trace) {
  compute_level_averages(factors, sn.SNVAL, anova);
  // Traced before the variance step, so the averages are already written if a later division ends
  // the run.
  trace_level_averages(factors, anova, console, trace);
  compute_variance(factors, sn.SNVAL, anova);
  show_error_terms(anova, console);
  compute_additivity_ratio(anova);
}

// Only prints. Waiting for the key, or ending the run after a failure verdict, is left to the
// caller.
void write_verdict(const Anova& anova, Printer& out) {
  const std::string percent = six_char_form(100.0f * anova.ADDRATIO);
  out.end_line().text(" ++++++").end_line().end_line();
  switch (anova.verdict) {
    case Verdict::kExcellent:
      out.text(" ANOVA ERROR IS very low ").text(percent).text("% INDICATING excellent ADDITIVITY")
          .end_line();
      break;
    case Verdict::kPoor:
      out.text(" ANOVA ERROR IS rather high ").text(percent).text("% INDICATING poor ADDITIVITY")
          .end_line();
      break;
    case Verdict::kFailure:
      out.text(" ANOVA ERROR IS very very high ")
          .text(percent)
          .text("% INDICATING failure OF ADDITIVITY")
          .end_line();
      out.text(" SOME FACTORS ARE INTERACTING strongly  OR SOME IMPORTANT FACTOR IS not included")
          .end_line();
      break;
  }
  out.end_line().text(" ++++++").end_line().end_line();
  if (anova.verdict == Verdict::kFailure) {
    out.text(" program is going to be aborted as error is TOO HIGH").end_line();
    out.text(" TYPE <CR> OR <ENTER> ").end_line();
  } else {
    out.text(" TYPE A <CR> OR <ENTER> TO PROCEED").end_line();
  }
}

void write_anova_rows(const FactorSet& factors, const Anova& anova, Printer& out) {
  for (int f = 1; f <= factors.NF; ++f) {
    const AnovaRow& row = anova.row[f];
    // The label is the parameter file's text: one column a character, UTF-8 or not.
    out.text("|  ").text(anova.FACTLABEL[f], factors.utf8 ? Encoding::kUtf8 : Encoding::kBytes);
    // The label takes columns 4 to 17, so column 20 is still free. A tab to a column already
    // passed starts a new line.
    out.tab(20).text(six_char_form(anova.MFCT[f][1]));
    out.tab(28).text(six_char_form(anova.MFCT[f][2]));
    // Left blank for a two-level factor, whose stored third average is a filler 0.
    if (factors.factor[f].NLEV == 3) out.tab(36).text(six_char_form(anova.MFCT[f][3]));
    out.tab(46).integer(row.DOF);
    out.tab(52).text(six_char_form(row.FACTSQ));
    out.tab(60).text(six_char_form(row.MEANSQ));
    out.tab(68).integer(row.EFFPCT);
    // Integers carry a blank on each side, so a two-digit contribution ends in column 71, just
    // before this field.
    out.tab(72).integer(row.FRATIO);
    out.tab(78).text("|").end_line();
    out.text(kTableRule).end_line();
  }
  out.end_line();
  out.text(" OVMEAN =").number(anova.OVMEAN).end_line();
  out.text(" ERRSQ =")
      .number(std::fabs(anova.ERRSQ))
      .text(" TOTSUMSQ =")
      .number(anova.TOTSUMSQ)
      .text(" TOTFACTSQ =")
      .number(anova.TOTFACTSQ)
      .end_line();
  warn_if_precision_lost(anova, out);
  out.end_line();
}

}  // namespace robust
