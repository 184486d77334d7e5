#include "analysis/anova.h"

#include <cmath>

#include "analysis/fault_site.h"
#include "analysis/pooling.h"
#include "core/run_end.h"
#include "format/arith.h"
#include "format/number_form.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr const char* kLevelAverageSite = "5000:0020";
constexpr const char* kVarianceSite = "5000:0030";
constexpr const char* kAdditivitySite = "5000:0040";
constexpr const char* kContributionSite = "5000:0050";
constexpr const char* kErrorTermSite = "5000:0060";

constexpr int kTable = 6;
constexpr int kTrace = 7;
constexpr float kExperimentCount = 18.0f;

constexpr const char* kTableRule =
    "|----------------------------------------------------------------------------|";

// An experiment list of the L18 array, 1-based as the index-list average takes it.
struct ExperimentList {
  std::array<float, 10> index;  // index[1..count]
  float count;
};

constexpr ExperimentList list6(float a, float b, float c, float d, float e, float f) {
  return {{0, a, b, c, d, e, f, 0, 0, 0}, 6.0f};
}
constexpr ExperimentList list3(float a, float b, float c) {
  return {{0, a, b, c, 0, 0, 0, 0, 0, 0}, 3.0f};
}

// The experiments of each column at each level, in the order they are summed: those whose
// row of the L18 array runs the column at that level, in experiment order.
constexpr ExperimentList kColumnLists[kColumns + 1][4] = {
    {},
    {{}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9.0f}, {{0, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 9.0f},
     {}},
    {{}, list6(1, 2, 3, 10, 11, 12), list6(4, 5, 6, 13, 14, 15), list6(7, 8, 9, 16, 17, 18)},
    {{}, list6(1, 4, 7, 10, 13, 16), list6(2, 5, 8, 11, 14, 17), list6(3, 6, 9, 12, 15, 18)},
    {{}, list6(1, 4, 9, 11, 15, 17), list6(2, 5, 7, 12, 13, 18), list6(3, 6, 8, 10, 14, 16)},
    {{}, list6(1, 6, 7, 11, 14, 18), list6(2, 4, 8, 12, 15, 16), list6(3, 5, 9, 10, 13, 17)},
    {{}, list6(1, 6, 8, 12, 13, 17), list6(2, 4, 9, 10, 14, 18), list6(3, 5, 7, 11, 15, 16)},
    {{}, list6(1, 5, 9, 12, 14, 16), list6(2, 6, 7, 10, 15, 17), list6(3, 4, 8, 11, 13, 18)},
    {{}, list6(1, 5, 8, 10, 15, 18), list6(2, 6, 9, 11, 13, 16), list6(3, 4, 7, 12, 14, 17)},
};

// Cells of columns 1 and 2: [a][b] holds the experiments with column 1 at a, column 2 at b.
constexpr ExperimentList kCellLists[3][4] = {
    {},
    {{}, list3(1, 2, 3), list3(4, 5, 6), list3(7, 8, 9)},
    {{}, list3(10, 11, 12), list3(13, 14, 15), list3(16, 17, 18)},
};

float average_over(const SnVector& SNVAL, const ExperimentList& list) {
  return index_list_average(SNVAL.data(), list.index.data(), list.count);
}

bool first_factor_two_level(const FactorSet& factors) { return factors.factor[1].NLEV == 2; }

void print_both(Console& console, ReportFiles& files, const std::string& text) {
  console.out().text(text).end_line();
  files.out(kTrace).text(text).end_line();
}

void trace_level_averages(const FactorSet& factors, const Anova& anova, Console& console,
                          ReportFiles& files) {
  print_both(console, files, " ");
  for (int f = 1; f <= factors.nf(); ++f)
    for (int l = 1; l <= factors.factor[f].NLEV; ++l)
      for (Printer* out : {&console.out(), &files.out(kTrace)})
        out->text("MFCT(").integer(f).text(",").integer(l).text(")=").number(anova.MFCT[f][l])
            .end_line();
  print_both(console, files, " ");
  for (Printer* out : {&console.out(), &files.out(kTrace)})
    out->text(" OVERALL AVERAGE = ").number(anova.OVMEAN).end_line();
}

void show_error_terms(const Anova& anova, Console& console) {
  const float errsq = std::fabs(anova.ERRSQ);
  console.out().text(" DEGREES OF FREEDOM FOR ERROR =").integer(anova.DOFERR).end_line();
  console.out()
      .text(" ERRSQ =")
      .number(errsq)
      .text("  MEANERRSQ =")
      .number(divide(errsq, static_cast<float>(anova.DOFERR)))
      .text(" TOTSUMSQ =")
      .number(anova.TOTSUMSQ)
      .text(" TOTFACTSQ =")
      .number(anova.TOTFACTSQ)
      .end_line();
  console.out()
      .text(" ERRSQ =")
      .number(errsq)
      .text(" TOTSUMSQ =")
      .number(anova.TOTSUMSQ)
      .text(" TOTFACTSQ =")
      .number(anova.TOTFACTSQ)
      .end_line();
}

// The verdict block, console only; the failure verdict ends the run after a key.
void show_verdict(const Anova& anova, Console& console) {
  const Verdict verdict = additivity_verdict(anova.ADDRATIO);
  const std::string percent = six_char_form(100.0f * anova.ADDRATIO);
  Printer& out = console.out();
  out.end_line().text(" ++++++").end_line().end_line();
  switch (verdict) {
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
  if (verdict == Verdict::kFailure) {
    out.text(" program is going to be aborted as error is TOO HIGH").end_line();
    out.text(" TYPE <CR> OR <ENTER> ").end_line();
    console.wait_for_key();
    throw EarlyEnd{};
  }
  out.text(" TYPE A <CR> OR <ENTER> TO PROCEED").end_line();
  console.wait_for_key();
}

}  // namespace

std::string factor_label(const FactorRecord& factor) { return factor.FLETTER + "." + factor.FDESC; }

void write_anova_header(const FactorSet& factors, const Response& response, Anova& anova,
                        ReportFiles& files) {
  Printer& out = files.out(kTable);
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
  for (int f = 1; f <= kFactorSlots; ++f) anova.FACTLABEL[f] = factor_label(factors.factor[f]);
}

float column_average(const SnVector& SNVAL, int c, int l) {
  return average_over(SNVAL, kColumnLists[c][l]);
}

float interaction_cell(const SnVector& SNVAL, int a, int b) {
  return average_over(SNVAL, kCellLists[a][b]);
}

void compute_level_averages(const FactorSet& factors, const SnVector& SNVAL, Anova& anova) {
  at_site(kLevelAverageSite, [&] {
    auto& MFCT = anova.MFCT;
    const int nf = factors.nf();
    if (first_factor_two_level(factors)) {
      MFCT[1][1] = column_average(SNVAL, 1, 1);
      MFCT[1][2] = column_average(SNVAL, 1, 2);
      MFCT[1][3] = 0.0f;
      for (int f = 2; f <= kFactorSlots; ++f)
        for (int l = 1; l <= 3; ++l) MFCT[f][l] = column_average(SNVAL, f, l);
      for (int b = 1; b <= 3; ++b) {
        MFCT[nf + 1][b] = interaction_cell(SNVAL, 1, b);
        MFCT[nf + 2][b] = interaction_cell(SNVAL, 2, b);
      }
    } else {
      for (int f = 1; f <= kFactorSlots - 1; ++f)
        for (int l = 1; l <= 3; ++l) MFCT[f][l] = column_average(SNVAL, f + 1, l);
    }

    float sum = 0.0f;
    float terms = 0.0f;
    for (int f = 1; f <= nf; ++f) {
      for (int l = 1; l <= factors.factor[f].NLEV; ++l) {
        sum = MFCT[f][l] + sum;
        terms = terms + 1.0f;
      }
    }
    anova.OVMEAN = divide(sum, terms);

    for (int f = 1; f <= nf; ++f) MFCT[f][0] = anova.OVMEAN;
    // Slots without a factor add nothing to a prediction. Their records are default factors,
    // which already have three levels.
    for (int s = nf + 1; s <= kFactorSlots; ++s)
      for (int l = 0; l <= 3; ++l) MFCT[s][l] = anova.OVMEAN;
  });
}

void compute_variance(const FactorSet& factors, const SnVector& SNVAL, Anova& anova) {
  at_site(kVarianceSite, [&] {
    const float ov = anova.OVMEAN;
    float sum_sq = 0.0f;
    for (int i = 1; i <= kExperiments; ++i) sum_sq = checked(sum_sq + checked(SNVAL[i] * SNVAL[i]));
    anova.TOTSUMSQ = checked(sum_sq - checked(ov * ov) * kExperimentCount);

    float dof_used = 1.0f;  // the mean
    float total = 0.0f;
    for (int f = 1; f <= factors.nf(); ++f) {
      const FactorRecord& factor = factors.factor[f];
      AnovaRow& row = anova.row[f];
      float factsq = 0.0f;
      for (int l = 1; l <= factor.NLEV; ++l) {
        const float dev = anova.MFCT[f][l] - ov;
        factsq = checked(factsq + checked(factor.NPL * checked(dev * dev)));
      }
      row.FACTSQ = factsq;
      row.DOF = factor.DOF;
      row.MEANSQ = divide(row.FACTSQ, row.DOF);
      dof_used = dof_used + factor.DOF;
      total = checked(total + row.FACTSQ);
    }
    anova.TOTFACTSQ = total;
    anova.DOFERR = round_to_int16(kExperimentCount - dof_used);
    anova.ERRSQ = checked(anova.TOTSUMSQ - anova.TOTFACTSQ);
  });
}

void compute_additivity_ratio(Anova& anova) {
  at_site(kAdditivitySite, [&] {
    anova.ADDRATIO = divide(std::fabs(anova.ERRSQ),
                            checked(static_cast<float>(anova.DOFERR) * anova.TOTFACTSQ));
  });
}

Verdict additivity_verdict(float ADDRATIO) {
  if (ADDRATIO <= 0.1f) return Verdict::kExcellent;
  if (ADDRATIO <= 0.25f) return Verdict::kPoor;
  return Verdict::kFailure;
}

void compute_contributions(const FactorSet& factors, Anova& anova) {
  at_site(kContributionSite, [&] {
    for (int f = 1; f <= factors.nf(); ++f) {
      AnovaRow& row = anova.row[f];
      row.EFFPCT = round_to_int32(divide(checked(row.FACTSQ * 100.0f), anova.TOTSUMSQ));
    }
  });
}

void compute_error_terms(const FactorSet& factors, Anova& anova) {
  at_site(kErrorTermSite, [&] {
    anova.MEANERRSQ = divide(std::fabs(anova.ERRSQ), static_cast<float>(anova.DOFERR));
    for (int f = 1; f <= factors.nf(); ++f) {
      AnovaRow& row = anova.row[f];
      row.FRATIO = round_to_int32(divide(row.MEANSQ, anova.MEANERRSQ));
      row.LEVSE = std::sqrt(divide(anova.MEANERRSQ, factors.factor[f].NPL));
    }
  });
}

void run_anova(const FactorSet& factors, const SnSummary& sn, Anova& anova, Console& console,
               ReportFiles& files) {
  compute_level_averages(factors, sn.SNVAL, anova);
  trace_level_averages(factors, anova, console, files);
  compute_variance(factors, sn.SNVAL, anova);
  show_error_terms(anova, console);
  compute_additivity_ratio(anova);
  files.flush_all();  // the trace is complete whatever the verdict
  show_verdict(anova, console);
  compute_contributions(factors, anova);
}

void write_anova_rows(const FactorSet& factors, const Anova& anova, Printer& out) {
  for (int f = 1; f <= factors.nf(); ++f) {
    const AnovaRow& row = anova.row[f];
    out.text("|  ").text(anova.FACTLABEL[f]);
    out.tab(20).text(six_char_form(anova.MFCT[f][1]));
    out.tab(28).text(six_char_form(anova.MFCT[f][2]));
    if (factors.factor[f].NLEV == 3) out.tab(36).text(six_char_form(anova.MFCT[f][3]));
    out.tab(46).number(row.DOF);
    out.tab(52).text(six_char_form(row.FACTSQ));
    out.tab(60).text(six_char_form(row.MEANSQ));
    out.tab(68).integer(row.EFFPCT);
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
  out.end_line();
  write_pooling_footer(anova, out);
  out.end_line();
}

void write_anova_table(const FactorSet& factors, const Anova& anova, ReportFiles& files) {
  write_anova_rows(factors, anova, files.out(kTable));
}

}  // namespace robust
