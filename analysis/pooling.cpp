#include "analysis/pooling.h"

#include <cmath>
#include <string>

#include "analysis/anova.h"
#include "format/number_form.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr int kPoolingFile = 8;

// The console and file-8 forms of each report line differ by one blank.
constexpr const char* kNotRecommendedConsole =
    " POOLING OF ERRORS IS     N O T     RECOMMENDED !!!!!!  ";
constexpr const char* kNotRecommendedFile =
    " POOLING OF ERRORS IS      N O T     RECOMMENDED !!!!!!  ";
constexpr const char* kWhyNoPoolingConsole =
    " WHY NO POOLING OF ERRORS ??????   POOLING WAS POSSIBLE";
constexpr const char* kWhyNoPoolingFile =
    " WHY NO POOLING OF ERRORS ??????    POOLING WAS POSSIBLE";

void write_poolable(const FactorRecord& factor, const AnovaRow& row, Printer& out) {
  out.text(" THE  FACTOR ")
      .text(factor.FLETTER)
      .text("-")
      .text(factor.FDESC)
      .text(" = ")
      .integer(row.EFFPCT)
      .text("% CAN BE POOLED AS ERROR")
      .end_line();
}

void write_error_line(const Anova& anova, Printer& out) {
  out.text(" DEG-FREE FOR ERROR =")
      .integer(anova.DOFERR)
      .text(" UNPOOLED ERRSQ =")
      .text(six_char_form(std::fabs(anova.ERRSQ)))
      .text("   MEAN (UNPOOLED) SQ ERR =")
      .text(six_char_form(anova.MEANERRSQ))
      .end_line();
}

}  // namespace

bool is_poolable(std::int32_t effpct, int nf) {
  const float pct = static_cast<float>(effpct);
  return pct < 5.0f || pct < 30.0f / static_cast<float>(nf);
}

void mark_poolable(const FactorSet& factors, Anova& anova) {
  anova.POOLPOSSIBLE = false;
  for (int f = 1; f <= factors.nf(); ++f) {
    AnovaRow& row = anova.row[f];
    row.POOLABLE = is_poolable(row.EFFPCT, factors.nf());
    if (row.POOLABLE) anova.POOLPOSSIBLE = true;
  }
}

void run_pooling(const FactorSet& factors, Anova& anova, Console& console, ReportFiles& files) {
  Printer& file = files.out(kPoolingFile);
  mark_poolable(factors, anova);
  for (int f = 1; f <= factors.nf(); ++f) {
    if (!anova.row[f].POOLABLE) continue;
    write_poolable(factors.factor[f], anova.row[f], console.out());
    write_poolable(factors.factor[f], anova.row[f], file);
  }
  compute_error_terms(factors, anova);
  if (anova.POOLPOSSIBLE) {
    console.out().text(kWhyNoPoolingConsole).end_line();
    file.text(kWhyNoPoolingFile).end_line();
  } else {
    console.out().text(kNotRecommendedConsole).end_line();
    file.text(kNotRecommendedFile).end_line();
    write_error_line(anova, console.out());
    write_error_line(anova, file);
  }
  file.end_line();
}

void write_pooling_footer(const Anova& anova, Printer& out) {
  out.text(" DEG-FREE FOR ERROR =")
      .integer(anova.DOFERR)
      .text(" UNPOOLED ERRSQ =")
      .text(six_char_form(std::fabs(anova.ERRSQ)))
      .tab(50)
      .text("MEAN (UNPOOLED) SQ ERR =")
      .text(six_char_form(anova.MEANERRSQ))
      .end_line();
  if (anova.POOLPOSSIBLE) out.text(kWhyNoPoolingFile).end_line();
}

}  // namespace robust
