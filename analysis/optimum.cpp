#include "analysis/optimum.h"

#include "format/number_form.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr int kTable = 9;
constexpr int kTrace = 7;

constexpr const char* kTableRule =
    "    |-----------------------------------------------------------------------------|";
constexpr const char* kTableBlank =
    "    |                                                                             |";
constexpr const char* kOptimumHead = "     OPTIMUM  LEVELS  --->   ";

}  // namespace

void write_effects_header(const Response& response, ReportFiles& files) {
  Printer& out = files.out(kTable);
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

void choose_optimum_levels(const FactorSet& factors, Anova& anova, Optimum& optimum) {
  for (int f = 1; f <= factors.nf(); ++f) {
    AnovaRow& row = anova.row[f];
    float best = -10000.0f;
    for (int l = 1; l <= factors.factor[f].NLEV; ++l) {
      optimum.OPTMARK[f][l] = " ";
      if (anova.MFCT[f][l] > best) {
        best = anova.MFCT[f][l];
        row.OPTLEVEL = static_cast<std::int16_t>(l);
      }
    }
    optimum.OPTMARK[f][row.OPTLEVEL] = "*";
  }
}

void write_effects_rows(const FactorSet& factors, const Anova& anova, const Optimum& optimum,
                        Printer& out) {
  for (int f = 1; f <= factors.nf(); ++f) {
    const FactorRecord& factor = factors.factor[f];
    const AnovaRow& row = anova.row[f];
    const auto& mark = optimum.OPTMARK[f];
    out.text("    |  ").text(anova.FACTLABEL[f]);
    out.tab(25).text(mark[1]).text(factor.LTEXT[1]);
    out.tab(53).text(six_char_form(anova.MFCT[f][1]));
    out.tab(83).text("|").end_line();

    out.text("    |  ");
    out.tab(25).text(mark[2]).text(factor.LTEXT[2]);
    out.tab(53).text(six_char_form(anova.MFCT[f][2]));
    out.tab(62).text(six_char_form(row.MEANSQ));
    out.tab(72).integer(row.EFFPCT).text("%");
    out.tab(78).integer(row.FRATIO);
    out.tab(83).text("|").end_line();

    if (factor.NLEV == 3) {
      out.text("    |  ");
      out.tab(25).text(mark[3]).text(factor.LTEXT[3]);
      out.tab(53).text(six_char_form(anova.MFCT[f][3]));
      out.tab(62);
      out.tab(83).text("|").end_line();
    }
  }
  out.text(kTableBlank).end_line();
  out.text(kTableRule).end_line();
  out.text(" ").end_line();
}

std::string optimum_line(const BuildConfig& config, const FactorSet& factors, const Anova& anova) {
  const int nf = factors.nf();
  if (!config.reports_nf(nf)) return {};
  std::string line = kOptimumHead;
  for (int f = 1; f <= nf; ++f) {
    if (f > 1) line += " ";
    line += factors.factor[f].FLETTER + free_form(std::int32_t{anova.row[f].OPTLEVEL}) + " ";
  }
  return line;
}

std::string optimum_text(const BuildConfig& config, const FactorSet& factors, const Anova& anova) {
  const int nf = factors.nf();
  if (!config.reports_nf(nf)) return {};
  std::string text = kOptimumHead;
  for (int f = 1; f <= nf; ++f) {
    text += factors.factor[f].FLETTER + free_form(std::int32_t{anova.row[f].OPTLEVEL});
    const bool last = f == nf;
    if (!last || nf == config.full_nf || config.opttext_blank_after_last_when_reduced)
      text += " ";
  }
  return text;
}

void compute_chart_range(const FactorSet& factors, const Anova& anova, Optimum& optimum) {
  float max_fact = -1e12f;
  float min_fact = 1e12f;
  for (int f = 1; f <= factors.nf(); ++f) {
    const float se = anova.row[f].LEVSE;
    for (int l = 1; l <= factors.factor[f].NLEV; ++l) {
      const float m = anova.MFCT[f][l];
      if (m + se > max_fact) max_fact = m + se;
      if (m - se < min_fact) min_fact = m - se;
    }
  }
  const float ov = anova.OVMEAN;
  if (max_fact - ov > ov - min_fact) min_fact = ov - (max_fact - ov);
  if (!(max_fact - ov > ov - min_fact)) max_fact = (ov - min_fact) + ov;
  optimum.MAXFACT = max_fact;
  optimum.MINFACT = min_fact;
}

void run_optimum(const BuildConfig& config, bool graphic, const FactorSet& factors, Anova& anova,
                 Optimum& optimum, Console& console, ReportFiles& files) {
  Printer& table = files.out(kTable);
  Printer& trace = files.out(kTrace);
  choose_optimum_levels(factors, anova, optimum);
  write_effects_rows(factors, anova, optimum, table);
  if (config.reports_nf(factors.nf())) {
    table.text(optimum_line(config, factors, anova)).end_line();
    table.end_line();
  }
  table.end_line();
  trace.end_line().end_line().end_line();
  optimum.OPTTEXT = optimum_text(config, factors, anova);
  trace.text(optimum.OPTTEXT).end_line();
  trace.end_line();
  console.out().end_line();
  table.end_line();
  console.out().end_line();
  table.end_line();

  if (!graphic) return;
  compute_chart_range(factors, anova, optimum);
  for (Printer* out : {&trace, &console.out()})
    out->text("  MAXFACT =").number(optimum.MAXFACT).text("   MINFACT =").number(optimum.MINFACT)
        .end_line();
}

}  // namespace robust
