/*
 * Prints the experiment plan as three text tables: the factors with their level texts, the L18
 * array with the factor letters under its column numbers, and a log that turns each row's level
 * numbers into level texts. set_up_plan has to run first, since the letters' columns and the rows
 * come from the FCOL, LTEXT and LNUM it fills. The headers come first, then one call per
 * experiment adds a row to both the array and the log, and the closing call draws the bottom
 * frames. Nothing is kept here between calls; the output lives in the printers passed in.
 */
#include "plan/plan_tables.h"

#include <optional>
#include <string>

#include "plan/l18.h"

namespace robust {
namespace {

// Widths include the four leading blanks and both bars, so the closing bar stands in this very
// column. The framed lines typed out as literals below have the same width and must change with
// it.
constexpr int kFactorsWidth = 58;
constexpr int kArrayWidth = 82;

// "    |------|": the frame of a table W characters wide.
void rule_line(Printer& p, int width) {
  // Width 58 gives 4 blanks, a bar, 52 dashes and a bar. The width must be at least 6, as a
  // negative count would convert to a huge string length.
  p.text("    |").text(std::string(width - 6, '-')).text("|").end_line();
}

void empty_box_line(Printer& p, int width) {
  p.text("    |").text(std::string(width - 6, ' ')).text("|").end_line();
}

void expt_line(Printer& p, int width) {
  p.text("    |Expt").text(std::string(width - 10, ' ')).text("|").end_line();
}

// The print column of L18 column c's digit in Table 4.2.
int array_column(int c) { return 14 + 8 * c; }

// Table 4.3 is written only for the two numbers of factors of the build.
std::optional<ExperimentersLogShape> log_shape(const BuildConfig& config, int nf) {
  // The header, row and closing functions each ask this again, so a log's parts appear or stay
  // away together as long as config and NF do not change between the calls.
  if (nf == config.log_full.nf) return config.log_full;
  if (nf == config.log_reduced.nf) return config.log_reduced;
  return std::nullopt;
}

// The parameter file's texts take one column a character, in whichever encoding it holds them.
Encoding encoding_of(const FactorSet& factors) {
  return factors.utf8 ? Encoding::kUtf8 : Encoding::kBytes;
}

void write_factor_line(Printer& p, const FactorRecord& factor, Encoding e) {
  // No tab is used here, so the closing bar depends on the text lengths: the fixed parts take 28
  // columns and three six-character level texts 18, which leaves 12 for the description to reach
  // column 58.
  p.text("    | ").text(factor.FLETTER, e).text(". ").text(factor.FDESC, e).text("      ");
  p.text(factor.LTEXT[1], e).text("     ").text(factor.LTEXT[2], e).text("     ");
  p.text(factor.LTEXT[3], e).text("  |").end_line();
}

void write_factors_table(const FactorSet& factors, Printer& p) {
  p.text("           TABLE 4.1 CONTROL FACTORS AND THEIR LEVELS          ").end_line();
  rule_line(p, kFactorsWidth);
  p.text("    |                                LEVEL               |").end_line();
  empty_box_line(p, kFactorsWidth);
  p.text("    | CONTROL FACTOR        1          2          3      |").end_line();
  empty_box_line(p, kFactorsWidth);
  rule_line(p, kFactorsWidth);
  empty_box_line(p, kFactorsWidth);
  for (int f = 1; f <= factors.NF; ++f)
    write_factor_line(p, factors.factor[f], encoding_of(factors));
  empty_box_line(p, kFactorsWidth);
  rule_line(p, kFactorsWidth);
  p.end_line();
}

// The letters under the column numbers. A first factor with neither two nor three levels has
// no column assignment, and then the line is left out.
void write_assignment_line(const FactorSet& factors, Printer& p) {
  const int first_levels = factors.factor[1].NLEV;
  if (first_levels != 2 && first_levels != 3) return;
  p.text("    |  No. ");
  // Runs over all slots, not just NF: a default factor keeps its column but has a blank letter.
  for (int f = 1; f <= kFactorSlots; ++f) {
    const FactorRecord& factor = factors.factor[f];
    // With a three-level first factor, factor 8 has FCOL 0, which array_column would turn into
    // column 14, left of the array.
    if (factor.FCOL < 1 || factor.FCOL > kColumns) continue;
    p.tab(array_column(factor.FCOL)).text(factor.FLETTER, encoding_of(factors));
  }
  p.tab(kArrayWidth).text("|").end_line();
}

void write_array_header(const FactorSet& factors, Printer& p) {
  p.text("                 TABLE 4.2 L18 ORTHOGONAL ARRAY AND FACTOR ASSIGNMENT              ")
      .end_line();
  rule_line(p, kArrayWidth);
  p.text("    |                                       Column Numbers and                   |")
      .end_line();
  p.text("    |                                       Factor Assignment*                   |")
      .end_line();
  p.text("    |").text(std::string(12, ' ')).text(std::string(64, '-')).text("|").end_line();
  p.text("    | Expt           1       2       3       4       5       6       7       8   |")
      .end_line();
  write_assignment_line(factors, p);
  rule_line(p, kArrayWidth);
  empty_box_line(p, kArrayWidth);
}

// Factor f's description stands from column 12 + 12(f - 1), its level texts two columns
// further right, under the description's first character.
int log_description_column(int f) { return 12 + 12 * (f - 1); }
int log_text_column(int f) { return 14 + 12 * (f - 1); }

void write_log_header(const FactorSet& factors, const ExperimentersLogShape& shape, Printer& p) {
  p.text("    .").tab(shape.title_column).text(" TABLE 4.3 EXPERIMENTER'S LOG").end_line();
  rule_line(p, shape.width);
  expt_line(p, shape.width);
  p.text("    | No. ");
  for (int f = 1; f <= factors.NF; ++f)
    p.tab(log_description_column(f)).text(factors.factor[f].FDESC, encoding_of(factors));
  p.tab(shape.width).text("|").end_line();
  empty_box_line(p, shape.width);
  rule_line(p, shape.width);
  empty_box_line(p, shape.width);
}

void write_array_row(const PlanCoding& plan, int j, Printer& p) {
  // Column 21 leaves one place for the sign, so the first digit falls in column 22, which is
  // array_column(1).
  p.text("    | ").integer(j).tab(21);
  for (int c = 1; c <= kColumns; ++c) {
    p.integer(plan.LNUM[j][c]);
    // Number and gap together advance 8 columns, the step of array_column. A gap after the eighth
    // number would run past the closing bar in column 82.
    if (c < kColumns) p.text("     ");
  }
  p.tab(kArrayWidth).text("|").end_line();
}

void write_log_row(const FactorSet& factors, const PlanCoding& plan,
                   const ExperimentersLogShape& shape, int j, Printer& p) {
  p.text("    | ").integer(j);
  // Goes by factor, not by array column: in experiment 7, factor 2 shows its third text when the
  // first factor has two levels (column 2), but its first text when that has three (column 3).
  for (int f = 1; f <= factors.NF; ++f)
    p.tab(log_text_column(f))
        .text(factors.factor[f].LTEXT[level_of(factors, plan, f, j)], encoding_of(factors));
  p.tab(shape.width).text("|").end_line();
}

}  // namespace

void write_plan_headers(const BuildConfig& config, const FactorSet& factors,
                        const PlanPrinters& out) {
  write_factors_table(factors, out.factors);
  write_array_header(factors, out.array);
  if (const auto shape = log_shape(config, factors.NF))
    write_log_header(factors, *shape, out.log);
}

void write_plan_rows(const BuildConfig& config, const FactorSet& factors, const PlanCoding& plan,
                     int j, const PlanPrinters& out) {
  write_array_row(plan, j, out.array);
  if (const auto shape = log_shape(config, factors.NF))
    write_log_row(factors, plan, *shape, j, out.log);
}

void close_plan_tables(const BuildConfig& config, const FactorSet& factors,
                       const PlanPrinters& out) {
  empty_box_line(out.array, kArrayWidth);
  rule_line(out.array, kArrayWidth);
  out.array.text(" ").end_line();

  if (const auto shape = log_shape(config, factors.NF)) {
    empty_box_line(out.log, shape->width);
    rule_line(out.log, shape->width);
  }
  // Stands outside the condition, so the log printer gets this line even when no log was written.
  out.log.text(" ").end_line();
}

}  // namespace robust
