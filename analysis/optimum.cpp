/*
 * Picks the best level of each factor, prints the effects table and the chosen levels, and works
 * out a chart range centred on the overall mean. run_optimum drives the phase and passes results
 * through the shared Optimum: the levels must be chosen first, because the row marks and both
 * level strings read them. The table's heading is a separate call that run_optimum does not make,
 * so it has to reach the table printer beforehand.
 */
#include "analysis/optimum.h"

#include "format/number_form.h"

namespace robust {
namespace {

constexpr const char* kTableRule =
    "    |-----------------------------------------------------------------------------|";
constexpr const char* kTableBlank =
    "    |                                                                             |";
constexpr const char* kOptimumHead = "     OPTIMUM  LEVELS  --->   ";

}  // namespace

void write_effects_header(const Response& response, Printer& out) {
  out.text(" ").end_line();
  out.text(" .                     TABLE 4.9 SUMMARY OF FACTOR EFFECTS                        ")
      .end_line();
  out.text(kTableRule).end_line();
  out.text("    |                                                       ")
      .text(response.YNAME)
      .text("          |")
      .end_line();
  out.text(kTableBlank).end_line();
  out.text("    |                                 POOLING          n      Mean     Main       |")
      .end_line();
  out.text("    |        Factor      Level        OF ERROR       (dB)    Squares  Effect%  F  |")
      .end_line();
  out.text(kTableRule).end_line();
  out.text(kTableBlank).end_line();
}

void choose_optimum_levels(const FactorSet& factors, const Anova& anova, Optimum& optimum) {
  for (int f = 1; f <= factors.NF; ++f) {
    std::int16_t best = 1;
    // Starting from level 1 with a strict comparison means an equal later average does not replace
    // an earlier one: 9, 12, 12 gives level 2.
    for (int l = 2; l <= factors.factor[f].NLEV; ++l)
      if (anova.MFCT[f][l] > anova.MFCT[f][best]) best = static_cast<std::int16_t>(l);
    optimum.OPTLEVEL[f] = best;
  }
}

void write_effects_rows(const FactorSet& factors, const Anova& anova, const Optimum& optimum,
                        Printer& out) {
  for (int f = 1; f <= factors.NF; ++f) {
    const FactorRecord& factor = factors.factor[f];
    const AnovaRow& row = anova.row[f];
    // The label and the level texts are the parameter file's: one column a character.
    const Encoding e = factors.utf8 ? Encoding::kUtf8 : Encoding::kBytes;
    out.text("    |  ").text(anova.FACTLABEL[f], e);
    out.tab(25).text(optimum.OPTMARK(f, 1)).text(factor.LTEXT[1], e);
    out.tab(53).text(six_char_form(anova.MFCT[f][1]));
    out.tab(83).text("|").end_line();

    // The second row carries the factor's mean square, percentage and F ratio, so it is written
    // for every factor; only the third depends on NLEV.
    out.text("    |  ");
    out.tab(25).text(optimum.OPTMARK(f, 2)).text(factor.LTEXT[2], e);
    out.tab(53).text(six_char_form(anova.MFCT[f][2]));
    out.tab(62).text(six_char_form(row.MEANSQ));
    out.tab(72).integer(row.EFFPCT).text("%");
    out.tab(78).integer(row.FRATIO);
    out.tab(83).text("|").end_line();

    if (factor.NLEV == 3) {
      out.text("    |  ");
      out.tab(25).text(optimum.OPTMARK(f, 3)).text(factor.LTEXT[3], e);
      out.tab(53).text(six_char_form(anova.MFCT[f][3]));
      out.tab(62);
      out.tab(83).text("|").end_line();
    }
  }
  out.text(kTableBlank).end_line();
  out.text(kTableRule).end_line();
  out.text(" ").end_line();
}

std::string optimum_line(const BuildConfig& config, const FactorSet& factors,
                         const Optimum& optimum) {
  const int nf = factors.NF;
  if (!config.reports_nf(nf)) return {};
  std::string line = kOptimumHead;
  for (int f = 1; f <= nf; ++f) {
    // This blank comes on top of the one that closes each entry, so two blanks part the entries
    // here, against one in optimum_text.
    if (f > 1) line += " ";
    line += factors.factor[f].FLETTER + free_form(std::int32_t{optimum.OPTLEVEL[f]}) + " ";
  }
  return line;
}

std::string optimum_text(const BuildConfig& config, const FactorSet& factors,
                         const Optimum& optimum) {
  const int nf = factors.NF;
  if (!config.reports_nf(nf)) return {};
  std::string text = kOptimumHead;
  for (int f = 1; f <= nf; ++f) {
    text += factors.factor[f].FLETTER + free_form(std::int32_t{optimum.OPTLEVEL[f]});
    const bool last = f == nf;
    // The last entry keeps its blank at the full number of factors or when the configuration asks
    // for it. With neither, the text ends on the digit, as seven factors do in the eight-factor
    // build.
    if (!last || nf == config.full_nf || config.opttext_blank_after_last_when_reduced)
      text += " ";
  }
  return text;
}

void compute_chart_range(const FactorSet& factors, const Anova& anova, Optimum& optimum) {
  float max_fact = -1e12f;
  float min_fact = 1e12f;
  for (int f = 1; f <= factors.NF; ++f) {
    const float se = anova.row[f].LEVSE;
    for (int l = 1; l <= factors.factor[f].NLEV; ++l) {
      const float m = anova.MFCT[f][l];
      if (m + se > max_fact) max_fact = m + se;
      if (m - se < min_fact) min_fact = m - se;
    }
  }
  const float ov = anova.OVMEAN;
  // The nearer bound moves out to match the farther. With mean 10, bounds 15 and 9 are 5 above and
  // 1 below, so the lower becomes 5.
  if (max_fact - ov > ov - min_fact) min_fact = ov - (max_fact - ov);
  // If the lower bound has just moved, the distances agree apart from rounding and the upper stays
  // put; otherwise the upper moves, as 12 and 4 about 10 give 16.
  if (!(max_fact - ov > ov - min_fact)) max_fact = (ov - min_fact) + ov;
  optimum.MAXFACT = max_fact;
  optimum.MINFACT = min_fact;
}

void run_optimum(const BuildConfig& config, bool graphic, const FactorSet& factors,
                 const Anova& anova, Optimum& optimum, Printer& console, Printer& table,
                 Printer& trace) {
  choose_optimum_levels(factors, anova, optimum);
  optimum.OPTTEXT = optimum_text(config, factors, optimum);
  write_effects_rows(factors, anova, optimum, table);
  // optimum_line is empty for an unreported number of factors, and without this test the table
  // would gain two bare line ends.
  if (config.reports_nf(factors.NF)) {
    table.text(optimum_line(config, factors, optimum)).end_line();
    table.end_line();
  }
  table.end_line();
  trace.end_line().end_line().end_line();
  trace.text(optimum.OPTTEXT).end_line();
  trace.end_line();
  console.end_line();
  table.end_line();
  console.end_line();
  table.end_line();

  // Without the chart, MAXFACT and MINFACT keep the values they had on entry.
  if (!graphic) return;
  compute_chart_range(factors, anova, optimum);
  for (Printer* out : {&trace, &console})
    out->text("  MAXFACT =").number(optimum.MAXFACT).text("   MINFACT =").number(optimum.MINFACT)
        .end_line();
}

}  // namespace robust
