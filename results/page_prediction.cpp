// The page's last section: the predictions at the optimum and at every setting of the
// comparison, from the effects found, with their intervals; and those of the pooled analysis,
// labelled optimistic.
#include <cmath>
#include <vector>

#include "analysis/ieee_math.h"
#include "results/html_escape.h"
#include "results/html_table.h"
#include "results/page_number.h"
#include "results/page_sections.h"

namespace robust {
namespace {

// The columns of means are sized with this count; the reports' response column passes 3 to
// decimals_for instead, and the S/N columns have 2 decimals whatever their size.
constexpr int kDigits = 4;  // significant digits of a column's largest figure
// The plus-minus sign U+00B1 as its two UTF-8 bytes, to match the UTF-8 charset the page head
// declares.
constexpr const char* kPlusMinus = "\xC2\xB1";

// The words for a setting of the comparison. An entered setting that is the optimum reads
// "Optimum, entered", which tells its row from the computed "Optimum" row that setting_names puts
// first. The return after the switch covers a value outside the enumeration.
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
  // For example S = 20 dB gives p = 0.1 and S = -20 dB gives p = 10. From p = 0.1,
  // larger-the-better reports 10, nominal-the-best 0.1, and smaller-the-better with YIDEAL = 0
  // also 0.1.
  const double p = ieee_exp10(-sn / 20);  // the same on every system
  switch (b.st.sn_type) {
    case SnType::kSmallerTheBetter: return std::fabs(b.st.obs.YIDEAL - p);
    case SnType::kLargerTheBetter: return 1 / p;
    case SnType::kNominalTheBest: return p;
    // With no value here sn_cells leaves the last cell out, and predictions_table leaves out its
    // heading for the same form. The two must agree, or the rows and the head differ in length.
    case SnType::kFourth: return std::nullopt;
  }
  return std::nullopt;
}

// Heading for the figures of reports_response, as plain text that predictions_table escapes. The
// fractional variation is a ratio and so takes no unit; the other two forms carry the response's
// name and unit, with "Response" standing in for an empty name.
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

// Decimals fixed once for a whole column, so that its figures line up. prediction_section works
// them out before any table is built, and the summary sentence uses the same mean_decimals as the
// tables.
struct PredictionColumns {
  int mean_decimals = 0;
  int response_decimals = 0;
};

// Beside a predicted mean that the additive model cannot vouch for.
std::string caution_text(const MeanFlags& flags) {
  // One caution at most is shown. Both flags can be set together, and then this one wins because
  // it is tested first.
  if (flags.mean_below_zero_for_positive_data) return "below 0, where no observation is";
  if (flags.mean_outside_observed) return "outside the experiments' means";
  return "";
}

// A half-width of 1.5 at 2 decimals reads "± 1.50". An interval that could not be given becomes an
// empty-value cell, so the row keeps its length.
TableCell half_cell(const std::optional<double>& half_width, int decimals) {
  return half_width ? number_cell(std::string(kPlusMinus) + " " + fixed_text(*half_width, decimals))
                    : none_cell();
}

// The S/N ratio at a setting, and the reports' prediction beside it.
std::vector<TableCell> sn_cells(const PageBasis& b, const SettingPrediction& setting,
                                const PredictionColumns& columns) {
  // The cells follow the order of the head in predictions_table after "Setting": levels, S/N, two
  // half-widths, the reports' S/N and, where the form has one, the reports' response.
  std::vector<TableCell> cells = {text_cell(b.levels_text(setting.levels), "levels")};
  if (const std::optional<ModelPrediction>& p = setting.prediction) {
    cells.push_back(number_cell(fixed_text(p->sn.value, 2)));
    cells.push_back(half_cell(p->sn.half_width(), 2));
    cells.push_back(half_cell(p->sn.confirmation_half_width(), 2));
  } else {
    // Three placeholders stand for the S/N ratio and its two half-widths, so the reports' columns
    // that follow stay under their headings.
    for (int k = 0; k < 3; ++k) cells.push_back(none_cell());
  }
  // The reports' S/N ratio uses every factor and does not depend on the prediction above, so it is
  // shown even where that is absent.
  cells.push_back(number_cell(fixed_text(setting.sn_all_factors, 2)));
  if (const std::optional<double> response = reports_response(b, setting.sn_all_factors))
    cells.push_back(number_cell(fixed_text(*response, columns.response_decimals)));
  return cells;
}

// The mean at a setting, with a caution where the additive model extrapolates.
std::vector<TableCell> mean_cells(const SettingPrediction& setting, int decimals) {
  std::vector<TableCell> cells;
  std::string caution;
  // Both branches push three cells, and the caution after them makes four, matching the head of
  // mean_predictions_table after "Setting". Without a prediction there are no flags to read and
  // the caution stays empty.
  if (const std::optional<ModelPrediction>& p = setting.prediction) {
    cells.push_back(number_cell(fixed_text(p->mean.value, decimals)));
    cells.push_back(half_cell(p->mean.half_width(), decimals));
    cells.push_back(half_cell(p->mean.confirmation_half_width(), decimals));
    caution = caution_text(p->flags);
  } else {
    for (int k = 0; k < 3; ++k) cells.push_back(none_cell());
  }
  // The cell is written even when there is nothing to warn of; the extra class "none" then gives
  // it the style of an empty value.
  cells.push_back(text_cell(caution, caution.empty() ? "caution none" : "caution"));
  return cells;
}

// " (B, C, E)", " (the cell of A × B, C)", or " (none: the overall mean)".
std::string used_text(const PageBasis& b, const PredictedValue& p) {
  // Tells the reader which effects went into a predicted value. The result starts with a blank, so
  // it can be appended straight after a noun in optimum_summary.
  if (p.factors_used.empty()) return " (none: the overall mean)";
  // When the interaction is used, the cell of factors 1 and 2 already holds their main effects, so
  // both are dropped from the list. Factors used {1, 2, 3} with the interaction give "the cell of
  // A × B, C"; without it they give "A, B, C".
  std::vector<int> mains;
  for (const int f : p.factors_used)
    if (!p.interaction_used || f > 2) mains.push_back(f);
  std::string text = p.interaction_used ? "the cell of " + b.interaction_name() : "";
  if (!mains.empty()) text += (text.empty() ? "" : ", ") + b.letters(mains);
  return " (" + text + ")";
}

// "between 21.10 and 25.20 dB"
std::string between(double value, double half, int decimals, const std::string& unit) {
  // The value is the centre: 23.15 with a half-width of 2.05 at 2 decimals gives 21.10 and 25.20.
  // The unit is appended as it comes, so it must bring its own leading blank.
  return "between " + fixed_text(value - half, decimals) + " and " +
         fixed_text(value + half, decimals) + unit;
}

// Builds one paragraph from optional parts: the S/N ratio, its intervals, the mean, its intervals
// and a caution. The text stays plain until the last line, where it is escaped as a whole;
// escaping a name or unit earlier would escape it twice.
std::string optimum_summary(const PageBasis& b, const SettingPrediction& optimum, int decimals) {
  if (!optimum.prediction) return "";
  const ModelPrediction& p = *optimum.prediction;
  const int nobs = b.st.response.NOBS;
  const std::string run = "one confirmation experiment of " + std::to_string(nobs) +
                          (nobs == 1 ? " observation" : " observations");
  std::string text = "At the optimum levels " + b.levels_text(optimum.levels) +
                     " the S/N ratio predicted from the effects found" + used_text(b, p.sn) +
                     " is " + fixed_text(p.sn.value, 2) + " dB";
  // The S/N clause needs both half-widths, since one sentence names the two intervals. If either
  // is missing the bare value is given.
  if (p.sn.half_width() && p.sn.confirmation_half_width())
    text += ", " + between(p.sn.value, *p.sn.half_width(), 2, " dB") +
            " with 95 % confidence; " + run + " should give " +
            between(p.sn.value, *p.sn.confirmation_half_width(), 2, " dB");
  // The leading blank is part of the unit here, so that an empty unit leaves no stray blank before
  // a comma or full stop.
  const std::string unit = b.unit.empty() ? "" : " " + b.unit;
  text += ". The mean predicted from the effects on the mean" + used_text(b, p.mean) + " is " +
          fixed_text(p.mean.value, decimals) + unit;
  if (p.mean.half_width())
    text += ", " + between(p.mean.value, *p.mean.half_width(), decimals, unit) +
            " with 95 % confidence";
  // For the mean the two intervals are independent of each other. The confirmation clause follows
  // the confidence clause after a semicolon, or the value itself after a comma when that clause
  // was left out.
  if (p.mean.confirmation_half_width())
    text += std::string(p.mean.half_width() ? ";" : ",") + " the mean of " + run + " " +
            between(p.mean.value, *p.mean.confirmation_half_width(), decimals, unit);
  // The caution and the full stop are chosen together, so the paragraph ends in one full stop
  // either way.
  const std::string caution = caution_text(p.flags);
  text += caution.empty() ? "." : " (" + caution + ": the model extrapolates).";
  return "<p class=\"summary\" id=\"optimum-summary\">" + html_escaped(text) + "</p>\n";
}

// Under the optimum: the factors with no effect found need not take their optimum level.
std::string set_otherwise(const PageBasis& b) {
  // Roles are indexed by factor slot from 1. A factor is listed here by its role, not by its S/N
  // test alone.
  std::vector<int> none;
  for (int f = 1; f <= b.nf(); ++f)
    if (b.stats.roles[f] == Role::kNone) none.push_back(f);
  const std::string text =
      none.empty()
          ? "Every factor has an effect found: set each at the level the predictions use."
          : "Factors without an effect found (" + b.letters(none) +
                ") add nothing to these predictions and may be set otherwise than the optimum "
                "says, by cost or convenience.";
  return "<p class=\"summary\" id=\"set-otherwise\">" + html_escaped(text) + "</p>\n";
}

// Above the optimum when no factor's effect on the S/N ratio was found.
std::string noise_notice(const PageBasis& b) {
  // An empty string drops the notice from the section, as soon as one factor's S/N effect is
  // significant.
  if (b.stats.sn_effects.any_significant()) return "";
  std::string text = "No factor's effect on the S/N ratio stands out from the noise at the 5 % "
                     "level; the optimum below may describe noise.";
  // The analysis of variance of the observations is optional. Where it is absent or finds nothing,
  // the list stays empty and the sentence about the mean is left out.
  std::vector<int> mean_movers;
  if (b.stats.observation_anova)
    for (const EffectRow& row : b.stats.observation_anova->factors)
      if (row.significant) mean_movers.push_back(row.slot);
  if (!mean_movers.empty())
    text += " The mean is moved by " + b.letters(mean_movers) +
            " (the analysis of variance of the observations).";
  return "<p class=\"notice\" id=\"noise-notice\">" + html_escaped(text) + "</p>\n";
}

// The name of each setting in the tables: "Optimum", "Nominal", "New 1" ...
std::vector<std::string> setting_names(const PageBasis& b) {
  // Entry k names entry k of all_settings: the optimum first, then the settings in their stored
  // order. A change of order in one function must be made in the other, or rows get the wrong
  // names.
  std::vector<std::string> names = {"Optimum"};
  int n = 0;
  for (const SettingPrediction& setting : b.stats.settings) {
    std::string name = kind_words(setting.kind);
    // The counter moves for new settings alone, so Nominal, New, New become "Nominal", "New 1",
    // "New 2".
    if (setting.kind == SettingPrediction::Kind::kNew) name += " " + std::to_string(++n);
    names.push_back(name);
  }
  return names;
}

// The settings in the row order of the three tables. The optimum must hold a value, which
// prediction_section checks before anything calls this. The pointers refer into b.stats, so they
// are valid as long as those statistics are.
std::vector<const SettingPrediction*> all_settings(const PageBasis& b) {
  std::vector<const SettingPrediction*> settings = {&*b.stats.optimum};
  for (const SettingPrediction& setting : b.stats.settings) settings.push_back(&setting);
  return settings;
}

// The S/N table. Row 0 is the computed optimum and gets the class "optimum"; an entered setting of
// kind kOptimum does not.
std::string predictions_table(const PageBasis& b, const PredictionColumns& columns) {
  std::vector<std::string> head = {"Setting", "Levels", "S/N (dB)", "95 % confidence",
                                   "95 % confirmation run", "S/N of the reports (dB)"};
  // The head takes markup, so the label, which may hold the response's name and unit from the
  // input, is escaped here.
  if (b.st.sn_type != SnType::kFourth) head.push_back(html_escaped(reports_response_label(b)));
  HtmlTable table("predictions", "data", "The S/N ratio, from the effects found on it");
  table.head(head);
  const std::vector<std::string> names = setting_names(b);
  const std::vector<const SettingPrediction*> settings = all_settings(b);
  for (std::size_t k = 0; k < settings.size(); ++k)
    table.row(html_escaped(names[k]), sn_cells(b, *settings[k], columns), k == 0 ? "optimum" : "");
  return table.html();
}

// The table of means has no column of levels; its rows repeat the names and order of the S/N
// table, where the levels are given.
std::string mean_predictions_table(const PageBasis& b, int decimals) {
  const std::string unit = b.unit.empty() ? "" : " (" + html_escaped(b.unit) + ")";
  HtmlTable table("predictions-mean", "data", "The mean, from the effects found on it");
  table.head({"Setting", "Mean" + unit, "95 % confidence", "95 % confirmation run", "Caution"});
  const std::vector<std::string> names = setting_names(b);
  const std::vector<const SettingPrediction*> settings = all_settings(b);
  for (std::size_t k = 0; k < settings.size(); ++k)
    table.row(html_escaped(names[k]), mean_cells(*settings[k], decimals), k == 0 ? "optimum" : "");
  return table.html();
}

// The same settings under the pooled analysis, whose results lie in prediction_pooled with their
// own half-widths. They may be present or absent independently of the prediction the other two
// tables use.
std::string pooled_table(const PageBasis& b, int mean_decimals) {
  HtmlTable table("predictions-pooled", "data",
                  "From the pooled analysis, as practitioners know it: optimistic, for its error "
                  "pools the factors that came out smallest in the same data");
  table.head({"Setting", "Factors used", "S/N (dB)", "95 % confidence", "95 % confirmation run",
              "Mean"});
  const std::vector<std::string> names = setting_names(b);
  const std::vector<const SettingPrediction*> settings = all_settings(b);
  for (std::size_t k = 0; k < settings.size(); ++k) {
    std::vector<TableCell> cells;
    if (const std::optional<Prediction>& p = settings[k]->prediction_pooled) {
      cells = {text_cell(p->factors_used.empty() ? "none" : b.letters(p->factors_used), "levels"),
               number_cell(fixed_text(p->sn, 2)), half_cell(p->sn_ci95, 2),
               half_cell(p->sn_ci95_confirmation, 2),
               number_cell(fixed_text(p->mean, mean_decimals))};
    } else {
      // Five placeholders, one for each column after "Setting"; a column added to the head needs
      // one more here.
      for (int n = 0; n < 5; ++n) cells.push_back(none_cell());
    }
    table.row(html_escaped(names[k]), cells);
  }
  return table.html();
}

}  // namespace

// Writes nothing when no optimum was computed. This test also guards the helpers below, which read
// the optimum without asking.
void prediction_section(const PageBasis& b, std::string& out) {
  if (!b.stats.optimum) return;
  // The decimals of the means come from the level averages of the table of means, with four digits
  // as in the response tables, rather than from the predictions.
  std::vector<double> means;
  for (int f = 1; f <= b.nf(); ++f)
    for (int l = 1; l <= b.levels(f); ++l) means.push_back(b.stats.mean_table.factor[f].average[l]);
  std::vector<double> responses;
  // The fourth form has no response, and 0 takes its place. It has no effect on the page, since
  // that form's column is not drawn.
  for (const SettingPrediction* setting : all_settings(b))
    responses.push_back(reports_response(b, setting->sn_all_factors).value_or(0));
  const PredictionColumns columns{decimals_for(means, kDigits), decimals_for(responses, 3)};
  // This count is the n of the note's confirmation formula for the mean; for the S/N ratio n is 1,
  // because one experiment yields a single ratio.
  const int nobs = b.st.response.NOBS;
  put_section(out, 
      "prediction", "Prediction at the optimum and at the settings entered",
      noise_notice(b) + optimum_summary(b, *b.stats.optimum, columns.mean_decimals) +
          set_otherwise(b) + predictions_table(b, columns) +
          mean_predictions_table(b, columns.mean_decimals) +
          pooled_table(b, columns.mean_decimals),
      "The S/N ratio adds the effects found on it, and the mean those found on the mean, to "
      "their overall averages; a factor with no effect found adds nothing, whatever its level. "
      "The half-widths are those of the 95 % intervals of the expected value, sqrt(F Ve / "
      "n_eff), and of one confirmation experiment of " + std::to_string(nobs) +
          (nobs == 1 ? " observation" : " observations") +
          ", sqrt(F Ve (1 / n_eff + 1 / n)), n its number of values (1 for the S/N ratio, " +
          std::to_string(nobs) + " for the mean); Ve is the larger of the model's residual "
          "mean square and the replicate error. The interval of the expected value counts the "
          "factors without an effect found as having none: where many small effects go "
          "unfound, the optimum, which sets each factor at its best level in these data, tends "
          "to lie above it; the confirmation interval, wider by one experiment's error, still "
          "holds. The columns of the reports predict from every factor. The last table "
          "predicts from the factors not pooled, with the pooled error, as the pooled analysis "
          "does.");
}

}  // namespace robust
