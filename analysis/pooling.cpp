/*
 * Decides from each factor's whole-number percent contribution whether it is small enough to pool,
 * and reports the outcome without changing the error term. The run marks the factors, writes a
 * line for each marked one, computes the error terms and closes with one of two messages. The
 * table footer is a separate step that reads the same marks and error figures, so it belongs after
 * the run has filled them.
 */
#include "analysis/pooling.h"

#include <cmath>
#include <string>

#include "analysis/anova.h"
#include "format/number_form.h"

namespace robust {
namespace {

// The console and file-8 forms of each report line differ by one blank.
constexpr const char* kNotRecommendedConsole =
    " POOLING OF ERRORS IS     N O T     RECOMMENDED !!!!!!  ";
constexpr const char* kNotRecommendedFile =
    " POOLING OF ERRORS IS      N O T     RECOMMENDED !!!!!!  ";
constexpr const char* kWhyNoPoolingConsole =
    " WHY NO POOLING OF ERRORS ??????   POOLING WAS POSSIBLE";
constexpr const char* kWhyNoPoolingFile =
    " WHY NO POOLING OF ERRORS ??????    POOLING WAS POSSIBLE";

void write_poolable(const FactorRecord& factor, Encoding encoding, const AnovaRow& row,
                    Printer& out) {
  out.text(" THE  FACTOR ")
      .text(factor.FLETTER, encoding)
      .text("-")
      .text(factor.FDESC, encoding)
      .text(" = ")
      .integer(row.EFFPCT)
      .text("% CAN BE POOLED AS ERROR")
      .end_line();
}

void write_error_line(const Anova& anova, Printer& out) {
  // ERRSQ can be negative, so its magnitude is printed: -12 appears as 12.
  out.text(" DEG-FREE FOR ERROR =")
      .integer(anova.DOFERR)
      .text(" UNPOOLED ERRSQ =")
      .text(six_char_form(std::fabs(anova.ERRSQ)))
      .text("   MEAN (UNPOOLED) SQ ERR =")
      .text(six_char_form(anova.MEANERRSQ))
      .end_line();
}

}  // namespace

// With six or more factors 30 / nf is at most 5, so the 5 % limit decides; with five it is 6, so 5
// % passes and 6 % does not. Negative contributions pass.
bool is_poolable(std::int32_t effpct, int nf) {
  const float pct = static_cast<float>(effpct);
  return pct < 5.0f || pct < 30.0f / static_cast<float>(nf);
}

Pooling mark_poolable(const FactorSet& factors, const Anova& anova) {
  Pooling pooling;
  // Factors count from 1, and slots above NF keep their default marks.
  for (int f = 1; f <= factors.NF; ++f) {
    pooling.POOLABLE[f] = is_poolable(anova.row[f].EFFPCT, factors.NF);
    if (pooling.POOLABLE[f]) pooling.POOLPOSSIBLE = true;
  }
  return pooling;
}

void run_pooling(const FactorSet& factors, Anova& anova, Pooling& pooling, Printer& console,
                 Printer& file) {
  pooling = mark_poolable(factors, anova);
  for (int f = 1; f <= factors.NF; ++f) {
    if (!pooling.POOLABLE[f]) continue;
    const Encoding encoding = encoding_for(factors.utf8);
    write_poolable(factors.factor[f], encoding, anova.row[f], console);
    write_poolable(factors.factor[f], encoding, anova.row[f], file);
  }
  // This must precede write_error_line, which prints the mean square computed here; the lines
  // above need only EFFPCT.
  compute_error_terms(factors, anova);
  if (pooling.POOLPOSSIBLE) {
    console.text(kWhyNoPoolingConsole).end_line();
    file.text(kWhyNoPoolingFile).end_line();
  } else {
    console.text(kNotRecommendedConsole).end_line();
    file.text(kNotRecommendedFile).end_line();
    write_error_line(anova, console);
    write_error_line(anova, file);
  }
  file.end_line();
}

void write_pooling_footer(const Anova& anova, const Pooling& pooling, Printer& out) {
  out.text(" DEG-FREE FOR ERROR =")
      .integer(anova.DOFERR)
      .text(" UNPOOLED ERRSQ =")
      .text(six_char_form(std::fabs(anova.ERRSQ)))
      .tab(50)
      .text("MEAN (UNPOOLED) SQ ERR =")
      .text(six_char_form(anova.MEANERRSQ))
      .end_line();
  // The error line above is written either way, whereas run_pooling writes its own only when
  // nothing is poolable.
  if (pooling.POOLPOSSIBLE) out.text(kWhyNoPoolingFile).end_line();
  out.end_line();
}

}  // namespace robust
