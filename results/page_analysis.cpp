// The page's analysis of variance: as the reports have it, the tests of the effects that the
// summary is built on, and the pooled analysis; and the additivity verdict.
#include <cmath>
#include <vector>

#include "results/html_escape.h"
#include "results/html_table.h"
#include "results/page_number.h"
#include "results/page_sections.h"

namespace robust {
namespace {

constexpr int kDigits = 4;  // significant digits of a column's largest figure

// A figure that was not computed shows as a dash, so it cannot be taken for a zero.
TableCell optional_cell(const std::optional<double>& x, int decimals) {
  return x ? number_cell(fixed_text(*x, decimals)) : none_cell();
}

// The analysis with nothing pooled: the sums of squares in double precision, the whole-number
// F ratios and the standard errors as Table 4.6 has them.
std::string unpooled_anova(const PageBasis& b) {
  // Two sources meet in this table: the sums of squares, mean squares and contributions come from
  // the double-precision sums, while the degrees of freedom, F ratios and standard errors come
  // from the run's own records. An F shown here therefore need not equal the quotient of the mean
  // squares beside it to the last digit.
  const Anova& anova = b.st.anova;
  const DoubleAnova& sums = b.stats.sums;
  // The error and the total are gathered with the factors so that one number of decimals serves
  // the whole column. In the worked example the largest figure is the total, 132; four significant
  // digits leave one decimal, so the column reads 132.0, 108.0 and 12.0. The mean squares take the
  // same decimals.
  std::vector<double> ss = {sums.error_ss, sums.total_ss};
  for (int f = 1; f <= b.nf(); ++f) ss.push_back(sums.ss[f]);
  const int decimals = decimals_for(ss, kDigits);
  std::vector<double> se;
  for (int f = 1; f <= b.nf(); ++f) se.push_back(anova.row[f].LEVSE);
  const int se_decimals = decimals_for(se, 3);

  HtmlTable table("anova-reports", "data",
                  "Nothing pooled; F and the standard error as Table 4.6 has them");
  table.head({"Factor", "DOF", "Sum of squares", "Mean square", "Contribution %",
              "F (Table 4.6)", "SE of a level average", "Poolable"});
  for (int f = 1; f <= b.nf(); ++f) {
    const AnovaRow& row = anova.row[f];
    std::vector<TableCell> cells = {number_cell(std::to_string(row.DOF)),
                                    number_cell(fixed_text(sums.ss[f], decimals)),
                                    number_cell(fixed_text(sums.ss[f] / row.DOF, decimals)),
                                    number_cell(fixed_text(sums.contribution_percent[f], 1))};
    // F, the standard error and the poolable mark belong to a run that went past the additivity
    // verdict. After an early end three dashes take their place, so the row still has seven cells
    // under the eight headings, the first of which stands over the row's name.
    if (b.complete) {
      const bool poolable = b.st.pooling.POOLABLE[f];
      cells.push_back(number_cell(std::to_string(row.FRATIO)));
      cells.push_back(number_cell(fixed_text(row.LEVSE, se_decimals)));
      cells.push_back(text_cell(poolable ? "yes" : "", poolable ? "flag" : "flag none"));
    } else {
      for (int k = 0; k < 3; ++k) cells.push_back(none_cell());
    }
    table.row(b.factor_html(f), cells);
  }
  // When all S/N ratios are equal the total is 0 and the division would give NaN; the share is
  // then shown as 0.0. In the worked example it is 100 * 12 / 132 = 9.1.
  const double error_contribution =
      sums.total_ss > 0 ? 100.0 * sums.error_ss / sums.total_ss : 0.0;
  table.row("Error", {number_cell(std::to_string(anova.DOFERR)),
                      number_cell(fixed_text(sums.error_ss, decimals)),
                      number_cell(fixed_text(sums.error_ss / anova.DOFERR, decimals)),
                      number_cell(fixed_text(error_contribution, 1)), none_cell(), none_cell(),
                      text_cell("", "flag none")},
            "error");
  // The degrees of freedom are one less than the number of experiments, 17 for the 18 of the plan.
  // The 100.0 is written as a constant, not added up from the rows, so rounded shares above it may
  // add to slightly more or less.
  table.row("Total", {number_cell(std::to_string(kExperiments - 1)),
                      number_cell(fixed_text(sums.total_ss, decimals)), none_cell(),
                      number_cell(fixed_text(100.0, 1)), none_cell(), none_cell(),
                      text_cell("", "flag none")},
            "total");
  return table.html();
}

// Under the analysis when the reports' single precision lost the error.
std::string precision_warning(const PageBasis& b) {
  // The empty string lets anova_section join the parts without asking whether there is a warning.
  if (!b.stats.precision_warning) return "";
  return "<p class=\"notice\" id=\"precision-warning\">" +
         html_escaped("In single precision, as the reports compute it, the error sum of squares "
                      "came out negative: the S/N ratios spread too little around their mean "
                      "for it, so the reports' error, F ratios and additivity verdict are "
                      "unreliable for these data; the sums of squares here are computed in "
                      "double precision.") +
         "</p>\n";
}

TableCell p_cell(const std::optional<double>& p) {
  return p ? number_cell(p_text(*p)) : none_cell();
}

// A row of an effect test: its DOF, SS, MS, F, p, Holm's p and the mark.
std::vector<TableCell> effect_cells(const EffectRow& row, int decimals) {
  // The seven cells follow the headings that effect_table sets after "Effect"; a change of order
  // or number here needs the same change there and in the error row. F, p and Holm's p may each be
  // absent and then show as dashes.
  return {number_cell(fixed_text(row.dof, 0)), number_cell(fixed_text(row.ss, decimals)),
          number_cell(fixed_text(row.ms, decimals)), optional_cell(row.f, 2), p_cell(row.p),
          p_cell(row.p_holm), significance_cell(row.significant)};
}

// The table of a test of the effects: a row per factor, one for the interaction, and the
// error row named `error_name` when the test has an error.
std::string effect_table(const PageBasis& b, const char* id, const std::string& caption,
                         const EffectTest& test, const char* error_name) {
  // Serves both the S/N ratio and the mean. The error and the interaction are optional parts of a
  // test, and each is asked for before it is read; without an error the table simply ends after
  // the effects. The caption is passed as plain text, since HtmlTable escapes it.
  std::vector<double> ss;
  if (test.error) ss.push_back(test.error->ss);
  for (const EffectRow& row : test.factors) ss.push_back(row.ss);
  const int decimals = decimals_for(ss, kDigits);
  HtmlTable table(id, "data", caption);
  table.head({"Effect", "DOF", "Sum of squares", "Mean square", "F", "p", "p (Holm)",
              "Significant"});
  for (const EffectRow& row : test.factors)
    table.row(b.factor_html(row.slot), effect_cells(row, decimals),
              row.significant ? "significant" : "");
  // row() takes the name as markup, so the plain name of the interaction is escaped before the
  // tags are put round it.
  if (test.interaction)
    table.row("<span class=\"key\">" + html_escaped(b.interaction_name()) + "</span> interaction",
              effect_cells(*test.interaction, decimals),
              test.interaction->significant ? "interaction significant" : "interaction");
  // The variance stands in the mean square column: it is the figure that the mean squares of the
  // effects are compared with. The error itself has no F or p.
  if (test.error) {
    const EffectError& error = *test.error;
    table.row(error_name, {number_cell(fixed_text(error.dof, 0)),
                           number_cell(fixed_text(error.ss, decimals)),
                           number_cell(fixed_text(error.variance, decimals)), none_cell(),
                           none_cell(), none_cell(), text_cell("", "flag none")},
              "error");
  }
  return table.html();
}

std::string sn_effect_table(const PageBasis& b) {
  // The p-values of this test depend on the shuffles, so the caption gives their number and the
  // seed. This choice goes by stats.randomization, while the note in anova_section goes by
  // sn_effects.method; the two have to agree, or the note would describe another test than the
  // table shows.
  if (b.stats.randomization) {
    const RandomizationTest& test = *b.stats.randomization;
    return effect_table(b, "effects-sn",
                        "The effects on the S/N ratio by the randomization test: " +
                            std::to_string(test.permutations) + " shuffles, seed " +
                            std::to_string(test.seed),
                        b.stats.sn_effects, "");
  }
  return effect_table(b, "effects-sn",
                      "The effects on the S/N ratio against its replicate error",
                      b.stats.sn_effects, "Replicate error");
}

std::string pooled_anova_table(const PageBasis& b, const PooledAnova& pooled) {
  // As in the unpooled table, the error and the total take part in choosing the decimals, which
  // also serve the mean squares and the pure sums of squares.
  std::vector<double> ss = {pooled.error.ss, b.stats.sums.total_ss};
  for (const PooledFactor& factor : pooled.factors) ss.push_back(factor.ss);
  const int decimals = decimals_for(ss, kDigits);
  HtmlTable table("anova-pooled", "data",
                  pooled.pooled.empty()
                      ? "The reports' practice, pooled: no factor could be pooled, the error is "
                        "the one above (optimistic, not in the summary)"
                      : "The reports' practice, pooled: " + b.letters(pooled.pooled) +
                            " in the error (optimistic, not in the summary)");
  // Labels are markup, which lets the subscript through. Ten headings stand over the row's name
  // and nine cells, so the error and total rows fill their gaps with dashes.
  table.head({"Factor", "DOF", "Sum of squares", "Mean square", "F", "p", "F<sub>0.95</sub>",
              "Pure sum of squares", "Contribution %", "p below 0.05"});
  // A "yes" in this table has the class "flag" alone, not the "flag marked" that significance_cell
  // gives, so these optimistic results do not look like the effects that the summary names.
  for (const PooledFactor& factor : pooled.factors) {
    table.row(b.factor_html(factor.slot),
              {number_cell(fixed_text(factor.dof, 0)), number_cell(fixed_text(factor.ss, decimals)),
               number_cell(fixed_text(factor.ms, decimals)), optional_cell(factor.f, 2),
               factor.p ? number_cell(p_text(*factor.p)) : none_cell(),
               optional_cell(factor.f_critical_95, 2),
               number_cell(fixed_text(factor.pure_ss, decimals)),
               number_cell(fixed_text(factor.contribution_percent, 1)),
               factor.significant ? text_cell("yes", "flag") : text_cell("", "flag none")});
  }
  const PooledError& error = pooled.error;
  table.row(pooled.pooled.empty() ? "Error" : "Error (pooled)",
            {number_cell(fixed_text(error.dof, 0)), number_cell(fixed_text(error.ss, decimals)),
             number_cell(fixed_text(error.ms, decimals)), none_cell(), none_cell(), none_cell(),
             none_cell(), number_cell(fixed_text(error.contribution_percent, 1)),
             text_cell("", "flag none")},
            "error");
  table.row("Total", {number_cell(std::to_string(kExperiments - 1)),
                      number_cell(fixed_text(b.stats.sums.total_ss, decimals)), none_cell(),
                      none_cell(), none_cell(), none_cell(), none_cell(),
                      number_cell(fixed_text(100.0, 1)), text_cell("", "flag none")},
            "total");
  return table.html();
}

std::string additivity_percent(const PageBasis& b) {
  // ADDRATIO is a fraction: 0.05 shows as 5.000 and 0.5 as 50.00, four significant digits in both
  // cases. The one-element array is there because decimals_for works on a set of figures.
  const float percent = 100.0f * b.st.anova.ADDRATIO;
  const double shown[] = {percent};
  return fixed_text(percent, decimals_for(shown, kDigits));
}

}  // namespace

// The body and the note are built side by side. The reports' table and the test of the S/N ratio
// are there in every run; the test of the mean and the pooled table appear only when the
// statistics hold them. The note explains the tables in the same order and under matching
// conditions, so a table added or dropped in the body needs its sentence changed as well.
void anova_section(const PageBasis& b, std::string& out) {
  std::string body = unpooled_anova(b) + precision_warning(b) + sn_effect_table(b);
  if (b.stats.observation_anova)
    body += effect_table(b, "anova-observations",
                         "The effects on the mean: the observations against the variation "
                         "within the experiments",
                         *b.stats.observation_anova, "Error (within)");
  if (b.stats.pooled) body += pooled_anova_table(b, *b.stats.pooled);
  std::string note =
      "The first table is the reports' analysis with nothing pooled; the contribution is a "
      "factor's share of the total sum of squares. The effects that the summary names come "
      "from the tests below it, each Holm-adjusted over its factors" +
      std::string(b.interaction() ? " and the interaction" : "") + ", significant below 0.05. ";
  // The method decides the wording, because the two tests compare different things: the replicate
  // test sets mean squares against an error variance, the randomization test sets sums of squares
  // against those of shuffled ratios.
  note += b.stats.sn_effects.method == EffectMethod::kReplicate
              ? "On the S/N ratio each effect's mean square is tested against the replicate "
                "error, the variance of an experiment's S/N ratio that its own observations "
                "show, averaged over the experiments."
              : "On the S/N ratio each effect's sum of squares is set against those of the S/N "
                "ratios shuffled at random; the test holds its level whatever the data, but when "
                "several factors act at once their effects widen each other's reference "
                "distribution and it finds little.";
  // Three cases: the mean was tested; the analysis of the observations exists but has no error to
  // test against, since the observations within each experiment are equal; or there is no such
  // analysis, and the note says nothing of the mean.
  if (b.mean_tested())
    note += " On the mean the effects are tested against the variation within the "
            "experiments.";
  else if (b.stats.observation_anova)
    note += " On the mean there is no error to test the effects against: every experiment's "
            "observations are equal.";
  // A complete run without a pooled analysis gets neither sentence.
  if (b.stats.pooled) {
    note += " The pooled analysis pools the factors that came out smallest in the same data, "
            "so its error is too small and its p-values are optimistic; it is shown as "
            "practitioners know it and has no part in the summary; the predictions built on it "
            "close the page, labelled optimistic.";
  } else if (!b.complete) {
    note += " The run ended at the additivity verdict, before the contributions, F ratios and "
            "pooling of the reports.";
  }
  put_section(out, "anova", "Analysis of variance and the tests of the effects", body, note);
}

std::string verdict_words(Verdict verdict) {
  switch (verdict) {
    case Verdict::kExcellent: return "excellent additivity";
    case Verdict::kPoor: return "poor additivity";
    case Verdict::kFailure: return "failure of additivity";
  }
  // Reached only by a value outside the three enumerators. The switch has no default, so a
  // compiler can warn when a new verdict is added without its words.
  return "";
}

void verdict_section(const PageBasis& b, std::string& out) {
  // The words and the colour class follow the verdict stored in the records; it is not worked out
  // again from the ratio, so the two must be set consistently. In the worked example 6 / 120 =
  // 0.05 reads "5.000 %" and excellent additivity.
  const Verdict verdict = b.st.anova.verdict;
  std::string text = "The error mean square is " + additivity_percent(b) +
                     " % of the factor sum of squares, which the rule calls " +
                     verdict_words(verdict) + ".";
  if (verdict == Verdict::kFailure)
    text += " Above 25 % the analysis stops here: no contributions, F ratios, pooling, optimum "
            "levels or predictions were computed.";
  // Poor additivity shares the class "bad" with a failure, although only a failure ends the
  // analysis.
  const std::string cls = verdict == Verdict::kExcellent ? "verdict good" : "verdict bad";
  put_section(out, "verdict", "Additivity",
                      "<p class=\"" + cls + "\" id=\"verdict-text\">" + html_escaped(text) + "</p>\n",
                      "The rule of the reports: up to 10 % is excellent, up to 25 % poor, above "
                      "25 % a failure that ends the analysis. The ratio measures the error "
                      "against the factor effects; it is no test of the model or of the "
                      "predictions.");
}

}  // namespace robust
