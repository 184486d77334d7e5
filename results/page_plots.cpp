// The plots of the page: the main effects on the S/N ratio and on the mean, and the A x B
// interaction when factor 1 has two levels.
#include <vector>

#include "analysis/anova.h"
#include "results/html_escape.h"
#include "results/page_number.h"
#include "results/page_sections.h"
#include "results/svg_plot.h"

namespace robust {
namespace {

constexpr double kInteractionSpacing = 90;  // pixels between B's levels in the interaction plot
constexpr double kInteractionOffset = 10;   // between the two lines' points at a level, so
                                            // that equal cells keep both markers in sight

std::string response_words(const PageBasis& b) {
  std::string words = b.response.empty() ? "the response" : b.response;
  if (!b.unit.empty()) words += " (" + b.unit + ")";
  return words;
}

// A panel per factor with the levels numbered and their texts under them.
PlotPanel factor_panel(const PageBasis& b, int f) {
  PlotPanel panel;
  panel.key = b.key[f];
  panel.title = b.letter[f];
  panel.subtitle = b.name[f];
  // Levels and factors count from 1, and b.level_text is indexed the same way. Each level adds one
  // label and one text, so the two lists stay in step.
  for (int l = 1; l <= b.levels(f); ++l) {
    panel.level_labels.push_back(b.letter[f] + std::to_string(l));
    panel.level_texts.push_back(b.level_text[f][l]);
  }
  panel.marked_level = b.optimum(f);
  return panel;
}

// Sets what the main-effects plots have in common. The caller still has to add the reference line
// and one panel per factor.
LinePlot main_effects_plot(const PageBasis& b, const char* id, const char* title,
                           const std::string& y_label) {
  LinePlot plot;
  plot.id = id;
  plot.title = title;
  plot.y_label = y_label;
  plot.x_label = "Factor level";
  plot.marked_name = b.complete ? "optimum level" : "";
  return plot;
}

std::string sn_plot(const PageBasis& b) {
  LinePlot plot = main_effects_plot(b, "plot-sn", "Main effects on the S/N ratio",
                                    "S/N ratio (dB)");
  plot.reference = b.st.anova.OVMEAN;
  plot.reference_name = "overall mean " + fixed_text(b.st.anova.OVMEAN, 2) + " dB";
  // The name of the error bars and the errors themselves depend on the same b.complete: a run that
  // ended early names no bars and leaves each series' error list empty.
  plot.error_name = b.complete ? "\xC2\xB1 one standard error" : "";
  for (int f = 1; f <= b.nf(); ++f) {
    PlotPanel panel = factor_panel(b, f);
    PlotSeries series;
    for (int l = 1; l <= b.levels(f); ++l) {
      series.value.push_back(b.st.anova.MFCT[f][l]);
      // The standard error belongs to the factor, not to the level, so the same number is added
      // once per level to keep `error` as long as `value`.
      if (b.complete) series.error.push_back(b.st.anova.row[f].LEVSE);
    }
    panel.series.push_back(series);
    plot.panels.push_back(panel);
  }
  return svg_line_plot(plot);
}

LinePlot table_plot(const PageBasis& b, const ResponseTable& table, const char* id,
                    const char* title, const std::string& y_label) {
  LinePlot plot = main_effects_plot(b, id, title, y_label);
  // These averages, taken over all factors, serve only to choose the decimals of the overall mean
  // in its label: if the largest is 52.37, the mean is shown with 2.
  std::vector<double> values;
  for (int f = 1; f <= table.nf; ++f)
    for (int l = 1; l <= table.factor[f].NLEV; ++l) values.push_back(table.factor[f].average[l]);
  plot.reference = table.grand_mean;
  plot.reference_name = "overall mean " + fixed_text(table.grand_mean, decimals_for(values, 4));
  // The labels come from `b` and the values from `table`, both by factor number, so the table must
  // cover the same factors with the same numbers of levels; otherwise labels and points would no
  // longer pair up.
  for (int f = 1; f <= b.nf(); ++f) {
    PlotPanel panel = factor_panel(b, f);
    PlotSeries series;
    for (int l = 1; l <= table.factor[f].NLEV; ++l) series.value.push_back(table.factor[f].average[l]);
    panel.series.push_back(series);
    plot.panels.push_back(panel);
  }
  return plot;
}

std::string mean_plot(const PageBasis& b) {
  return svg_line_plot(table_plot(b, b.stats.mean_table, "plot-mean", "Main effects on the mean",
                                  "Mean of " + response_words(b)));
}

std::string sd_plot(const PageBasis& b) {
  // Dereferences the optional table without a test; plots_section calls this only when the table
  // is there.
  return svg_line_plot(table_plot(b, *b.stats.sd_table, "plot-sd",
                                  "Main effects on the standard deviation",
                                  "Standard deviation of " + response_words(b)));
}

// One line per level of factor 1 over the three levels of factor 2: the cells of L18 columns
// 1 and 2, which carry them.
std::string interaction_plot(const PageBasis& b, const char* id, const std::string& what,
                             const std::string& y_label, double reference,
                             const InteractionCells& cells) {
  LinePlot plot;
  plot.id = id;
  plot.title = b.interaction_name() + " interaction on " + what;
  plot.y_label = y_label;
  plot.x_label = "Level of " + b.letter[2] + " " + b.name[2];
  plot.reference = reference;
  plot.reference_name = "overall mean";
  plot.level_spacing = kInteractionSpacing;
  plot.series_offset = kInteractionOffset;
  // Factor 2 supplies the horizontal axis, so its panel is reused for the level labels. Its
  // optimum is then taken off: levels count from 1, so 0 names none of them, and a point here
  // stands for a pair of levels, not for a level of one factor.
  PlotPanel panel = factor_panel(b, 2);
  panel.marked_level = 0;
  // The bounds are fixed at two levels of factor 1 and three of factor 2, so the plot suits only
  // that layout; plots_section asks b.interaction() before it calls this.
  for (int a = 1; a <= 2; ++a) {
    PlotSeries series;
    // A line is named by letter and number, followed by the level's text if it has one, so that an
    // empty text leaves no trailing blank.
    series.name = b.letter[1] + std::to_string(a) +
                  (b.level_text[1][a].empty() ? "" : " " + b.level_text[1][a]);
    for (int level = 1; level <= 3; ++level) series.value.push_back(cells[a][level]);
    panel.series.push_back(series);
  }
  plot.panels.push_back(panel);
  return svg_line_plot(plot);
}

// The S/N cells as the reports average them.
InteractionCells reports_cells(const PageBasis& b) {
  // The cells are indexed from 1 like the levels; the braces set the unused places at index 0 to
  // zero as well.
  InteractionCells cells{};
  for (int a = 1; a <= 2; ++a)
    for (int level = 1; level <= 3; ++level)
      cells[a][level] = interaction_cell(b.st.sn.SNVAL, a, level);
  return cells;
}

// Whether the test of `test` found the interaction, in words for a caption.
std::string found_words(const PageBasis& b, const std::optional<EffectTest>& test) {
  // Three things may be missing: the whole test, its interaction row, or the row's adjusted
  // p-value. They are tested in this order because each is reached through the one before, and the
  // lines below dereference them freely.
  if (!test || !test->interaction || !test->interaction->p_holm)
    return " The interaction is not tested here.";
  const EffectRow& row = *test->interaction;
  const std::string p = p_text(*row.p_holm);
  // p_text may already begin with "<", so the equals sign is added only when it does not: "p =
  // 0.0123", but "p < 0.0001". The advice to set both factors together appears only when the
  // interaction is significant.
  return " The interaction " + std::string(row.significant ? "is" : "is not") +
         " significant (p " + (p.starts_with("<") ? p : "= " + p) + " after Holm)" +
         (row.significant ? ": set " + b.letter[1] + " and " + b.letter[2] + " together."
                          : ".");
}

// The SVG is markup and goes in as it is; the caption is plain text and is escaped here, so
// callers must pass it raw, including the factor letters they build into it.
std::string figure(const std::string& svg, const std::string& caption) {
  return "<figure>\n" + svg + "<figcaption>" + html_escaped(caption) + "</figcaption>\n</figure>\n";
}

}  // namespace

void plots_section(const PageBasis& b, std::string& out) {
  // The figures are appended in the order they appear on the page. Those for the S/N ratio and the
  // mean are always there; with an incomplete run only their captions change, so that they don't
  // speak of bars or filled points.
  std::string body = figure(
      sn_plot(b),
      b.complete ? "The bars span one standard error of a level average on either side; the "
                   "filled point is the optimum level of each factor."
                 : "No standard errors or optimum levels: the run ended at the additivity "
                   "verdict.");
  body += figure(mean_plot(b),
                 b.complete ? "The filled point is the level chosen for the best S/N ratio; the "
                              "mean shows where that choice puts the response."
                            : "The averages of the observations at each level of each factor.");
  // The table of standard deviations is optional, and this test is what allows sd_plot to
  // dereference it.
  if (b.stats.sd_table) {
    body += figure(sd_plot(b),
                   "The average standard deviation of the observations at each level: a factor "
                   "that moves it acts on the spread of the response.");
  }
  // The two interaction plots appear together or not at all: the second dereferences mean_cells,
  // and the first is left out with it even though its own cells are averaged from the S/N values.
  if (b.interaction() && b.stats.mean_cells) {
    body += figure(interaction_plot(b, "plot-interaction", "the S/N ratio", "S/N ratio (dB)",
                                    b.st.anova.OVMEAN, reports_cells(b)),
                   "Each line joins the average S/N ratios of the three experiments at each "
                   "combination of " + b.letter[1] + " and " + b.letter[2] + "." +
                       found_words(b, b.stats.sn_effects));
    // Same layout as the plot before, but every input changes with the response: the cells, the
    // reference line and the test quoted in the caption, which is that of the observations instead
    // of the S/N ratios.
    body += figure(interaction_plot(b, "plot-interaction-mean", "the mean",
                                    "Mean of " + response_words(b), b.stats.mean_table.grand_mean,
                                    *b.stats.mean_cells),
                   "The same combinations for the mean of the observations." +
                       found_words(b, b.stats.observation_anova));
  }
  put_section(out, 
      "plots", "Main-effects plots", body,
      "Every panel shares the vertical scale, so a steep line is a strong effect and a flat one "
      "a weak one; the dashed line is the overall mean" +
          std::string(b.interaction() ? ", and in the interaction plots lines that run parallel "
                                        "mean that the two factors do not interact."
                                      : "."));
}

}  // namespace robust
