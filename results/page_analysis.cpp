// The page's last sections: the analysis of variance as the reports have it and pooled, the
// additivity verdict, and the predictions.
#include <cmath>
#include <vector>

#include "results/html_escape.h"
#include "results/html_table.h"
#include "results/page_number.h"
#include "results/page_sections.h"

namespace robust {
namespace {

constexpr int kDigits = 4;  // significant digits of a column's largest figure
// Spelled as UTF-8 bytes, the two signs do not depend on the encoding of the source file.
constexpr const char* kDash = "\xE2\x80\x93";
constexpr const char* kPlusMinus = "\xC2\xB1";

// Marks a figure that does not exist, as distinct from zero. It keeps the class "num", so it is
// styled with the numbers of its column.
TableCell none_cell() { return {kDash, "num none"}; }

TableCell optional_cell(const std::optional<double>& x, int decimals) {
  return x ? number_cell(fixed_text(*x, decimals)) : none_cell();
}

// Slots are used directly as indexes into b.letter. If slots 1 and 3 had the letters A and C, the
// result would be "A, C"; an empty list gives an empty text, which prediction_section tests for.
std::string letters_of(const PageBasis& b, const std::vector<int>& slots) {
  std::string text;
  for (const int f : slots) text += (text.empty() ? "" : ", ") + b.letter[f];
  return text;
}

// The analysis with nothing pooled: the sums of squares in double precision, the whole-number
// F ratios and the standard errors as Table 4.6 has them.
std::string unpooled_anova(const PageBasis& b) {
  // Two sources meet in this table: the sums of squares and contributions come from the
  // double-precision sums, while the degrees of freedom, F ratios and standard errors come from
  // the reports' own analysis.
  const Anova& anova = b.st.anova;
  const DoubleAnova& sums = b.stats.sums;
  // Error and total take part in choosing the decimals, because they stand in the same column as
  // the factors. The mean squares use the same number of decimals.
  std::vector<double> ss = {sums.error_ss, sums.total_ss};
  // Factors are numbered from 1 to nf() inclusive, here and in the other loops over factors.
  for (int f = 1; f <= b.nf(); ++f) ss.push_back(sums.ss[f]);
  const int decimals = decimals_for(ss, kDigits);
  std::vector<double> se;
  // Gathered even when the run ended early; the resulting decimals are used only when b.complete
  // is set.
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
    // F, standard error and poolability are shown only for a complete run. Otherwise three dashes
    // take their places, so that each row still fills the eight columns of the header.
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
  // An error of 5 in a total of 200 gives 2.5 %. When all ratios are equal the total is 0, and the
  // test avoids dividing 0 by 0.
  const double error_contribution =
      sums.total_ss > 0 ? 100.0 * sums.error_ss / sums.total_ss : 0.0;
  // The error has no F ratio or standard error of its own, so those cells are dashes, and the last
  // one is left empty.
  table.row("Error", {number_cell(std::to_string(anova.DOFERR)),
                      number_cell(fixed_text(sums.error_ss, decimals)),
                      number_cell(fixed_text(sums.error_ss / anova.DOFERR, decimals)),
                      number_cell(fixed_text(error_contribution, 1)), none_cell(), none_cell(),
                      text_cell("", "flag none")},
            "error");
  // The total has one degree of freedom fewer than there are experiments, since the overall mean
  // takes one. Its contribution is 100 by definition and is not summed from the rows, whose
  // rounded figures may add up to slightly more or less.
  table.row("Total", {number_cell(std::to_string(kExperiments - 1)),
                      number_cell(fixed_text(sums.total_ss, decimals)), none_cell(),
                      number_cell(fixed_text(100.0, 1)), none_cell(), none_cell(),
                      text_cell("", "flag none")},
            "total");
  return table.html();
}

// Under the analysis when the reports' single precision lost the error.
std::string precision_warning(const PageBasis& b) {
  // The empty result lets anova_section append the warning without a test of its own.
  if (!b.stats.precision_warning) return "";
  return "<p class=\"notice\" id=\"precision-warning\">" +
         html_escaped("In single precision, as the reports compute it, the error sum of squares "
                      "came out negative: the S/N ratios spread too little around their mean "
                      "for it, so the reports' error, F ratios and additivity verdict are "
                      "unreliable for these data; the sums of squares here are computed in "
                      "double precision.") +
         "</p>\n";
}

// A p of 0.00004 would be rounded to 0.0000 and read as impossible, so it is shown as a bound;
// 0.0001 itself is still shown as a number.
std::string p_text(double p) { return p < 0.0001 ? "< 0.0001" : fixed_text(p, 4); }

TableCell p_cell(const std::optional<double>& p) {
  return p ? number_cell(p_text(*p)) : none_cell();
}

// The decision arrives as a flag and is not derived from the p shown, which is rounded and could
// mislead close to the limit.
TableCell significant_cell(bool significant) {
  return significant ? text_cell("yes", "flag marked") : text_cell("", "flag none");
}

std::string randomization_table(const PageBasis& b) {
  const RandomizationTest& test = b.stats.randomization;
  std::vector<double> ss;
  // This table has no error or total row, so the factors alone determine the decimals.
  for (const RandomizedFactor& factor : test.factors) ss.push_back(factor.ss);
  const int decimals = decimals_for(ss, kDigits);
  HtmlTable table("randomization", "data",
                  "Randomization test of the S/N ratios: " + std::to_string(test.permutations) +
                      " shuffles, seed " + std::to_string(test.seed));
  table.head({"Factor", "Sum of squares", "p", "p (Holm)", "Significant"});
  for (const RandomizedFactor& factor : test.factors) {
    // The slot, not the position in the list, identifies the factor. A significant factor is
    // marked twice, by the class of its row and by the last cell.
    table.row(b.factor_html(factor.slot),
              {number_cell(fixed_text(factor.ss, decimals)), number_cell(p_text(factor.p)),
               number_cell(p_text(factor.p_holm)), significant_cell(factor.significant)},
              factor.significant ? "significant" : "");
  }
  return table.html();
}

std::string observation_anova_table(const PageBasis& b, const ObservationAnova& anova) {
  // These are sums of squares of the observations, not of S/N ratios, so their size is unrelated
  // to the other tables and they need decimals of their own.
  std::vector<double> ss = {anova.error.ss};
  for (const ObservationFactor& factor : anova.factors) ss.push_back(factor.ss);
  const int decimals = decimals_for(ss, kDigits);
  HtmlTable table("anova-observations", "data",
                  "The observations against the variation within the experiments");
  table.head({"Factor", "DOF", "Sum of squares", "Mean square", "F", "p", "p (Holm)",
              "Significant"});
  for (const ObservationFactor& factor : anova.factors) {
    // F and both p-values are optional, and each one missing becomes a dash, so the row keeps its
    // eight columns.
    table.row(b.factor_html(factor.slot),
              {number_cell(fixed_text(factor.dof, 0)), number_cell(fixed_text(factor.ss, decimals)),
               number_cell(fixed_text(factor.ms, decimals)), optional_cell(factor.f, 2),
               p_cell(factor.p), p_cell(factor.p_holm), significant_cell(factor.significant)},
              factor.significant ? "significant" : "");
  }
  table.row("Error (within)", {number_cell(fixed_text(anova.error.dof, 0)),
                               number_cell(fixed_text(anova.error.ss, decimals)),
                               number_cell(fixed_text(anova.error.ms, decimals)), none_cell(),
                               none_cell(), none_cell(), text_cell("", "flag none")},
            "error");
  return table.html();
}

std::string pooled_anova_table(const PageBasis& b, const PooledAnova& pooled) {
  // The total is the one the unpooled table shows, since pooling only moves sums of squares from
  // factors to the error.
  std::vector<double> ss = {pooled.error.ss, b.stats.sums.total_ss};
  for (const PooledFactor& factor : pooled.factors) ss.push_back(factor.ss);
  const int decimals = decimals_for(ss, kDigits);
  HtmlTable table("anova-pooled", "data",
                  pooled.pooled.empty()
                      ? "Pooled: no factor could be pooled, the error is the one above"
                      : "Pooled: " + letters_of(b, pooled.pooled) + " in the error");
  // Header labels are markup, which is why the subscript works here. Rows must supply nine cells
  // after the name to match these ten columns.
  table.head({"Factor", "DOF", "Sum of squares", "Mean square", "F", "p", "F<sub>0.95</sub>",
              "Pure sum of squares", "Contribution %", "p below 0.05"});
  for (const PooledFactor& factor : pooled.factors) {
    // Unlike in the randomization and observation tables, a significant factor gets neither the
    // row class "significant" nor the class "marked", because the p-values here are optimistic and
    // should not stand out.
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
  // The label says "pooled" only if at least one factor went into the error. The four dashes stand
  // for F, p, the critical F and the pure sum of squares.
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
  // ADDRATIO is a fraction: 0.0834 becomes 8.34 %. The product is formed in single precision and
  // widened only for display.
  const float percent = 100.0f * b.st.anova.ADDRATIO;
  // decimals_for takes a range of figures, so the single value is wrapped in an array.
  const double shown[] = {percent};
  return fixed_text(percent, decimals_for(shown, kDigits));
}

}  // namespace

std::string anova_section(const PageBasis& b) {
  // The warning follows the first table directly because it says "the sums of squares here" and
  // speaks of the reports' F ratios shown there.
  std::string body = unpooled_anova(b) + precision_warning(b) + randomization_table(b);
  if (b.stats.pooled) body += pooled_anova_table(b, *b.stats.pooled);
  // This table has to stay last: the note below calls it "The last table".
  if (b.stats.observation_anova) body += observation_anova_table(b, *b.stats.observation_anova);
  std::string note =
      "The contribution is a factor's share of the total sum of squares. The significance "
      "marks come from the randomization test: each factor's sum of squares against those of "
      "the S/N ratios shuffled at random, Holm-adjusted over the factors, significant below "
      "0.05. It holds its level whatever the data and finds one or a few strong effects well; "
      "when many factors act at once on this nearly saturated plan their effects widen each "
      "other's reference distribution, and it finds little.";
  // Three cases: a pooled analysis brings the caution about its p-values, a run that ended early
  // brings the reason for the gaps, and a complete run without a pooled analysis adds nothing.
  if (b.stats.pooled) {
    note += " The pooled analysis pools the factors that came out smallest in the same data, "
            "so its error is too small and its p-values are optimistic; it is shown as "
            "practitioners know it, not for the marks.";
  } else if (!b.complete) {
    note += " The run ended at the additivity verdict, before the contributions, F ratios and "
            "pooling of the reports.";
  }
  if (b.stats.observation_anova)
    note += " The last table tests the effects on the mean of the observations against the "
            "variation within the experiments.";
  return page_section("anova", "Analysis of variance of the S/N ratio", body, note);
}

std::string verdict_words(Verdict verdict) {
  // With no default branch, a compiler that checks switches over enumerations can point out a
  // verdict added later. The return after the switch covers values outside the enumeration.
  switch (verdict) {
    case Verdict::kExcellent: return "excellent additivity";
    case Verdict::kPoor: return "poor additivity";
    case Verdict::kFailure: return "failure of additivity";
  }
  return "";
}

std::string verdict_section(const PageBasis& b) {
  // The verdict is read, not worked out again from the percentage. The limits of 10 % and 25 %
  // appear below only as words, so a change of the rule has to be repeated in these texts.
  const Verdict verdict = b.st.anova.verdict;
  std::string text = "The error mean square is " + additivity_percent(b) +
                     " % of the factor sum of squares, which the rule calls " +
                     verdict_words(verdict) + ".";
  if (verdict == Verdict::kFailure)
    text += " Above 25 % the analysis stops here: no contributions, F ratios, pooling, optimum "
            "levels or predictions were computed.";
  // Poor and failed additivity share one class; the words and the extra sentence tell them apart.
  const std::string cls = verdict == Verdict::kExcellent ? "verdict good" : "verdict bad";
  return page_section("verdict", "Additivity",
                      "<p class=\"" + cls + "\" id=\"verdict-text\">" + html_escaped(text) + "</p>\n",
                      "The rule of the reports: up to 10 % is excellent, up to 25 % poor, above "
                      "25 % a failure that ends the analysis. The ratio measures the error "
                      "against the factor effects; it is no test of the model or of the "
                      "predictions.");
}

namespace {

// Gives the bare kind; prediction_section adds the running number to new settings.
const char* kind_words(SettingPrediction::Kind kind) {
  switch (kind) {
    case SettingPrediction::Kind::kNominal: return "Nominal";
    case SettingPrediction::Kind::kOptimum: return "Optimum, entered";
    case SettingPrediction::Kind::kNew: return "New";
  }
  return "";
}

// What the reports make of a predicted S/N ratio S in the response's terms, with
// P(S) = 10^(-S/20): the deviation |YIDEAL - P(S)| (smaller-the-better), the level 1 / P(S)
// (larger-the-better), the fractional variation P(S) (nominal-the-best); the fourth form has
// none.
std::optional<double> reports_response(const PageBasis& b, double sn) {
  // For S = 20 dB, P is 10^-1 = 0.1: larger-the-better then gives a level of 10, nominal-the-best
  // a variation of 0.1, and smaller-the-better with an ideal value of 0 a deviation of 0.1.
  const double p = std::pow(10.0, -sn / 20);
  // Whether a value comes back depends on the type of S/N ratio alone, not on sn, so the column it
  // fills is present in every row or in none.
  switch (b.st.sn_type) {
    case SnType::kSmallerTheBetter: return std::fabs(b.st.obs.YIDEAL - p);
    case SnType::kLargerTheBetter: return 1 / p;
    case SnType::kNominalTheBest: return p;
    case SnType::kFourth: return std::nullopt;
  }
  return std::nullopt;
}

// The result is plain text that the caller must escape. A response "Width" in "mm" gives "Width
// (mm) of the reports"; the fractional variation is a ratio and takes no unit.
std::string reports_response_label(const PageBasis& b) {
  const std::string unit = b.unit.empty() ? "" : " (" + b.unit + ")";
  const std::string name = b.response.empty() ? "Response" : b.response;
  switch (b.st.sn_type) {
    case SnType::kSmallerTheBetter:
    case SnType::kLargerTheBetter: return name + unit + " of the reports";
    case SnType::kNominalTheBest: return "Fractional variation of the reports";
    case SnType::kFourth: return "";
  }
  return "";
}

// Worked out once for the whole table, so that the figures of a column line up from row to row.
struct PredictionColumns {
  int mean_decimals = 0;
  int response_decimals = 0;
};

// Beside a predicted mean that the additive model cannot vouch for.
std::string caution_text(const Prediction& p) {
  // The order matters: a mean can meet both conditions, and then only this more serious one is
  // named.
  if (p.mean_below_zero_for_positive_data) return "below 0, where no observation is";
  if (p.mean_outside_observed) return "outside the experiments' means";
  return "";
}

TableCell caution_cell(const std::optional<Prediction>& p) {
  // A setting without a prediction gets the same empty cell as one whose prediction needs no
  // caution.
  const std::string text = p ? caution_text(*p) : "";
  return text_cell(text, text.empty() ? "caution none" : "caution");
}

std::vector<TableCell> prediction_cells(const PageBasis& b, const SettingPrediction& setting,
                                        const PredictionColumns& columns) {
  // The cells must follow the order of the headings in prediction_section: levels, S/N ratio, two
  // half-widths, mean, caution, S/N ratio of the reports and, for three of the four S/N types, the
  // response.
  std::vector<TableCell> cells = {text_cell(b.levels_text(setting.levels), "levels")};
  if (const std::optional<Prediction>& p = setting.prediction) {
    // A prediction can exist without its intervals, so each half-width is tested separately and
    // may be a dash beside a real S/N ratio.
    const auto half = [&](const std::optional<double>& x) {
      return x ? number_cell(std::string(kPlusMinus) + " " + fixed_text(*x, 2)) : none_cell();
    };
    cells.push_back(number_cell(fixed_text(p->sn, 2)));
    cells.push_back(half(p->sn_ci95));
    cells.push_back(half(p->sn_ci95_confirmation));
    cells.push_back(number_cell(fixed_text(p->mean, columns.mean_decimals)));
  } else {
    // The four dashes replace the S/N ratio, its two half-widths and the mean.
    for (int k = 0; k < 4; ++k) cells.push_back(none_cell());
  }
  cells.push_back(caution_cell(setting.prediction));
  // The reports' own prediction does not depend on setting.prediction, so it is shown even where
  // the cells before it are dashes.
  cells.push_back(number_cell(fixed_text(setting.sn_all_factors, 2)));
  if (const std::optional<double> response = reports_response(b, setting.sn_all_factors))
    cells.push_back(number_cell(fixed_text(*response, columns.response_decimals)));
  return cells;
}


std::string optimum_summary(const PageBasis& b, const SettingPrediction& optimum, int decimals) {
  // Without a prediction there is nothing to put into words; the table still has its row for the
  // optimum.
  if (!optimum.prediction) return "";
  const Prediction& p = *optimum.prediction;
  std::string text = "At the optimum levels " + b.levels_text(optimum.levels) +
                     " the expected S/N ratio is " + fixed_text(p.sn, 2) + " dB";
  // Both half-widths are needed, as the sentence names both intervals. With a ratio of 40 and
  // half-widths of 2.5 and 4, it gives 37.50 to 42.50 dB for the expected ratio and 36.00 to 44.00
  // dB for one run.
  if (p.sn_ci95 && p.sn_ci95_confirmation) {
    text += ", between " + fixed_text(p.sn - *p.sn_ci95, 2) + " and " +
            fixed_text(p.sn + *p.sn_ci95, 2) + " dB with 95 % confidence; one confirmation "
            "experiment should give between " + fixed_text(p.sn - *p.sn_ci95_confirmation, 2) +
            " and " + fixed_text(p.sn + *p.sn_ci95_confirmation, 2) + " dB";
  }
  // The decimals are those of the table's mean column, so sentence and table show the same figure.
  text += "; the additive model of the means predicts a mean of " + fixed_text(p.mean, decimals) +
          (b.unit.empty() ? "" : " " + b.unit);
  const std::string caution = caution_text(p);
  text += caution.empty() ? "." : " (" + caution + ": the model extrapolates).";
  return "<p class=\"summary\" id=\"optimum-summary\">" + html_escaped(text) + "</p>\n";
}

// Above the optimum when no factor's effect on the S/N ratio stands out.
std::string noise_notice(const PageBasis& b) {
  // One significant factor in the randomization test is enough to suppress the notice.
  if (b.stats.randomization.any_significant) return "";
  std::string text = "No factor's effect on the S/N ratio stands out from the noise at the 5 % "
                     "level; the optimum below may describe noise.";
  // A factor may shift the mean of the observations without changing the S/N ratio. Such factors
  // are named here, so that the notice is not read as saying that nothing has an effect.
  std::vector<int> mean_movers;
  if (b.stats.observation_anova)
    for (const ObservationFactor& factor : b.stats.observation_anova->factors)
      if (factor.significant) mean_movers.push_back(factor.slot);
  // The list is empty both when the observations were not analysed and when no factor was
  // significant there; either way the sentence is left out.
  if (!mean_movers.empty())
    text += " The mean is moved by " + letters_of(b, mean_movers) +
            " (the analysis of variance of the observations).";
  return "<p class=\"notice\" id=\"noise-notice\">" + html_escaped(text) + "</p>\n";
}

}  // namespace

std::string prediction_section(const PageBasis& b) {
  // The later code dereferences the optimum without asking again, so this test has to come first.
  // With no optimum the section is left out altogether.
  if (!b.stats.optimum) return "";
  // The decimals of the mean column follow the observed level averages, not the predicted means,
  // so an extrapolated prediction cannot change the precision of the column.
  std::vector<double> means;
  for (int f = 1; f <= b.nf(); ++f)
    for (int l = 1; l <= b.levels(f); ++l) means.push_back(b.stats.mean_table.factor[f].average[l]);
  std::vector<double> responses;
  // For the fourth S/N type there is no response and zeros take its place; the decimals that
  // result are never used, because the cells are not written.
  for (const SettingPrediction& setting : b.stats.settings)
    responses.push_back(reports_response(b, setting.sn_all_factors).value_or(0));
  // The optimum shares the column with the entered settings, so its response must count towards
  // the decimals too.
  responses.push_back(reports_response(b, b.stats.optimum->sn_all_factors).value_or(0));
  const PredictionColumns columns{decimals_for(means, kDigits), decimals_for(responses, 3)};

  // Headings go into the table as markup, so the unit, which is free text, is escaped before it is
  // joined to one.
  std::string unit = b.unit.empty() ? "" : " (" + html_escaped(b.unit) + ")";
  std::vector<std::string> head = {"Setting", "Levels", "S/N (dB)", "95 % confidence",
                                   "95 % confirmation run", "Mean" + unit, "Caution",
                                   "S/N of the reports (dB)"};
  // This condition has to agree with reports_response, which has no value for exactly this type;
  // otherwise the rows and the header would differ in length.
  if (b.st.sn_type != SnType::kFourth) head.push_back(html_escaped(reports_response_label(b)));
  HtmlTable table("predictions", "data", "");
  table.head(head);
  table.row("Optimum", prediction_cells(b, *b.stats.optimum, columns), "optimum");
  // Counts the new settings only: nominal, new, new become "Nominal", "New 1" and "New 2".
  int n = 0;
  for (const SettingPrediction& setting : b.stats.settings) {
    std::string name = kind_words(setting.kind);
    if (setting.kind == SettingPrediction::Kind::kNew) name += " " + std::to_string(++n);
    table.row(html_escaped(name), prediction_cells(b, setting, columns));
  }
  const std::optional<Prediction>& p = b.stats.optimum->prediction;
  // "none" covers two cases: no prediction at all, and a prediction in which every factor was
  // pooled, so that it consists of the overall means alone.
  std::string used = p ? letters_of(b, p->factors_used) : "";
  if (used.empty()) used = "none";
  // The notice comes first, so that the reader meets the doubt before the summary and the table
  // present the optimum.
  return page_section(
      "prediction", "Prediction at the optimum and at the settings entered",
      noise_notice(b) + optimum_summary(b, *b.stats.optimum, columns.mean_decimals) +
          table.html(),
      "The S/N ratio and the mean add the effects of the factors not pooled (" + used +
          ") to their overall means, with the half-widths of the 95 % intervals of the expected "
          "S/N ratio and of one confirmation run; the last columns are the prediction of the "
          "reports, from every factor, and what it means for the response.");
}

}  // namespace robust
