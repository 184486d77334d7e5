// The page's section after the predictions, with --confirm: the confirmation experiments, the
// prediction at their setting with its interval for their number, each figure's verdict, a
// plot of the interval and the values measured for the S/N ratio and for the mean, and the
// verdict in words.
//
// A plot is an inline SVG on a vertical scale whose ticks (<line class="tick"> with a <text
// class="tick-label">) give the height of every value: the interval a <line class="interval">
// from its low to its high bound, the prediction a <circle class="predicted">, each
// experiment a <circle class="measured" data-experiment="k">, their average a <circle
// class="average">.
#include <string>
#include <vector>

#include "results/axis_scale.h"
#include "results/html_escape.h"
#include "results/html_table.h"
#include "results/page_number.h"
#include "results/page_sections.h"

namespace robust {
namespace {

// The significant digits asked of decimals_for for the mean's columns: if the largest magnitude
// printed is 50.2, two digits stand before the point and 4 - 2 = 2 decimals are shown. The S/N
// columns don't use it; they have 2 decimals throughout.
constexpr int kDigits = 4;
constexpr double kWidth = 340;
constexpr double kHeight = 270;
// SVG's y grows downwards, so the top edge is the smaller number; the plot area is kBottom - kTop
// = 180 high.
constexpr double kTop = 40;
constexpr double kBottom = 220;  // the plot area's lower edge
constexpr double kAxis = 70;     // its left edge
// The centres of the three groups across the plot. The rings spread 18 to either side of
// kMeasuredX, from 207 to 243, which keeps them clear of the band at 135 and the average at 300.
constexpr double kIntervalX = 135;
constexpr double kMeasuredX = 225;
constexpr double kAverageX = 300;
constexpr const char* kFont = "'DejaVu Sans', 'Liberation Sans', Arial, Helvetica, sans-serif";

// Coordinates go into the SVG with two decimals, so 270 is written as 270.00.
std::string at(double v) { return fixed_text(v, 2); }

// `within` has three states: empty when the figure was not judged, otherwise true or false. The
// empty state is tested first because the next line dereferences it.
const char* verdict_word(const ConfirmedFigure& figure) {
  if (!figure.within) return "not judged";
  return *figure.within ? "within" : "outside";
}

// One figure's plot: the scale holds the interval, the prediction and every value measured.
std::string figure_plot(const std::string& id, const std::string& title,
                        const std::string& y_label, const std::string& x_label,
                        const ConfirmedFigure& figure, const std::vector<double>& measured) {
  // The scale is built from every value drawn below, so a mark added to the plot must have its
  // value added here too, or it may fall outside the frame. `figure.measured` is the average of
  // the experiments, `measured` their single values.
  std::vector<double> values = measured;
  values.insert(values.end(), {figure.measured, figure.predicted});
  if (figure.interval) values.insert(values.end(), {figure.interval->low, figure.interval->high});
  const AxisScale scale = axis_scale(values);
  // Maps a value to a height in pixels: scale.low lands on 220, scale.high on 40 and the value
  // halfway between them on 130. The division needs scale.high to differ from scale.low, even when
  // all the values are equal.
  const auto y = [&](double v) {
    return kBottom - (v - scale.low) / (scale.high - scale.low) * (kBottom - kTop);
  };
  // `id` is written unescaped and also forms the id of the title element that aria-labelledby
  // points to, so it must be plain text and unique on the page. The title is escaped here and has
  // to arrive raw.
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" id=\"" + id +
                    "\" role=\"img\" aria-labelledby=\"" + id + "-title\" width=\"" + at(kWidth) +
                    "\" height=\"" + at(kHeight) + "\" viewBox=\"0 0 " + at(kWidth) + " " +
                    at(kHeight) + "\" font-family=\"" + kFont + "\" fill=\"#222\">\n<title id=\"" +
                    id + "-title\">" + html_escaped(title) + "</title>\n" +
                    "<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n" +
                    "<text x=\"" + at(kAxis) + "\" y=\"20\" class=\"plot-title\" font-size=\"14\" "
                    "font-weight=\"bold\">" + html_escaped(title) + "</text>\n";
  svg += "<g class=\"axis\" fill=\"#222\" stroke=\"#666\">\n";
  for (int k = 0; k < scale.ticks(); ++k) {
    // The tick mark and its label share one height; the label is set 3.5 lower because SVG places
    // text by its baseline, which would otherwise leave the digits sitting above the mark.
    const std::string ty = at(y(scale.tick(k)));
    svg += "<line class=\"tick\" x1=\"" + at(kAxis - 5) + "\" y1=\"" + ty + "\" x2=\"" +
           at(kAxis) + "\" y2=\"" + ty + "\"/>\n<text x=\"" + at(kAxis - 8) + "\" y=\"" +
           at(y(scale.tick(k)) + 3.5) + "\" class=\"tick-label\" stroke=\"none\" "
           "font-size=\"10.5\" text-anchor=\"end\">" + scale.label(k) + "</text>\n";
  }
  // The middle of the plot area, (40 + 220) / 2 = 130. The y label is placed at (18, 130) and
  // rotated about the same point, so turning it does not move it; change both together.
  const std::string mid = at((kTop + kBottom) / 2);
  svg += "<text class=\"axis-label\" x=\"18\" y=\"" + mid + "\" transform=\"rotate(-90 18 " + mid +
         ")\" stroke=\"none\" font-size=\"11.5\" text-anchor=\"middle\">" + html_escaped(y_label) +
         "</text>\n<text class=\"axis-label\" x=\"" + at((kAxis + kWidth) / 2) + "\" y=\"" +
         at(kHeight - 8) + "\" stroke=\"none\" font-size=\"11.5\" text-anchor=\"middle\">" +
         html_escaped(x_label) + "</text>\n";
  // Only the first element spells out std::pair: its type is deduced for the whole list, and the
  // other two braces convert to it. The labels are literals, so they are written without escaping.
  for (const auto& [x, label] : {std::pair{kIntervalX, "predicted"}, {kMeasuredX, "experiments"},
                                 {kAverageX, "average"}})
    svg += "<text class=\"group-label\" x=\"" + at(x) + "\" y=\"" + at(kBottom + 16) +
           "\" stroke=\"none\" font-size=\"10.5\" text-anchor=\"middle\">" + label + "</text>\n";
  svg += "</g>\n";
  // SVG paints in document order, so this filled frame has to come before the band and the circles
  // or it would cover them. The ticks end at its left edge and stay visible although they are
  // written earlier.
  svg += "<rect class=\"frame\" x=\"" + at(kAxis) + "\" y=\"" + at(kTop) + "\" width=\"" +
         at(kWidth - 10 - kAxis) + "\" height=\"" + at(kBottom - kTop) +
         "\" fill=\"#fcfcfc\" stroke=\"#999\"/>\n";
  // A figure without an interval gets no band, but still its prediction, rings and average. The
  // band is written before the prediction so that the dot lies on top of it.
  if (figure.interval) {
    const std::string x = at(kIntervalX);
    svg += "<line class=\"interval\" x1=\"" + x + "\" y1=\"" + at(y(figure.interval->low)) +
           "\" x2=\"" + x + "\" y2=\"" + at(y(figure.interval->high)) +
           "\" stroke=\"#9bb7d4\" stroke-width=\"14\"/>\n";
  }
  svg += "<circle class=\"predicted\" cx=\"" + at(kIntervalX) + "\" cy=\"" +
         at(y(figure.predicted)) + "\" r=\"5\" fill=\"#1f4e79\"/>\n";
  for (std::size_t k = 0; k < measured.size(); ++k) {
    // Spreads the rings sideways in a cycle of five, at -18, -9, 0, 9 and 18 from the centre, so
    // that neighbouring experiments with equal values remain distinguishable. The sixth experiment
    // (k = 5) is back at -18. The horizontal position carries no value.
    const double x = kMeasuredX + (static_cast<double>(k % 5) - 2.0) * 9.0;
    svg += "<circle class=\"measured\" data-experiment=\"" + std::to_string(k + 1) + "\" cx=\"" +
           at(x) + "\" cy=\"" + at(y(measured[k])) + "\" r=\"3.5\" fill=\"none\" stroke=\"#333\"/>\n";
  }
  // Red is kept for an average judged to be outside; a figure that was not judged takes the same
  // green as one within, and the caption tells the two apart.
  const char* colour = figure.within.value_or(true) ? "#2e7d32" : "#b3261e";
  svg += "<circle class=\"average\" cx=\"" + at(kAverageX) + "\" cy=\"" + at(y(figure.measured)) +
         "\" r=\"5.5\" fill=\"" + colour + "\"/>\n</svg>\n";
  // The caption is assembled from raw text and escaped once as a whole. It ends in "within the
  // interval.", "outside the interval." or "not judged.", as verdict_word gives it.
  return "<figure>\n" + svg + "<figcaption>" +
         html_escaped(title + ": the interval of the average (the band), the prediction (the "
                              "dot on it), each experiment (rings) and their average, " +
                      verdict_word(figure) + (figure.within ? " the interval." : ".")) +
         "</figcaption>\n</figure>\n";
}

// `unit` comes with its leading blank and brackets and already escaped, unlike the labels given to
// figure_plot, which escapes them itself.
std::string experiments_table(const Confirmation& c, const std::string& unit, int decimals) {
  HtmlTable table("confirmation-experiments", "data", "The confirmation experiments");
  table.head({"Experiment", "S/N (dB)", "Mean" + unit});
  // Rows are numbered from 1 in the order of c.experiments, the same numbers as the rings'
  // data-experiment, so a row can be matched with its ring.
  for (std::size_t k = 0; k < c.experiments.size(); ++k)
    table.row(std::to_string(k + 1), {number_cell(fixed_text(c.experiments[k].sn, 2)),
                                      number_cell(fixed_text(c.experiments[k].mean, decimals))});
  // The averages are taken from the judged figures, not computed again from the rows, so this row
  // agrees with the "Measured" column of figures_table.
  table.row("Average", {number_cell(fixed_text(c.sn.measured, 2), true),
                        number_cell(fixed_text(c.mean.measured, decimals), true)});
  return table.html();
}

// Returns the five cells that follow the row's name, in the order of the head in figures_table:
// measured, predicted, the two bounds, verdict. A change to one needs the same change to the
// other.
std::vector<TableCell> figure_cells(const ConfirmedFigure& figure, int decimals) {
  std::vector<TableCell> cells = {number_cell(fixed_text(figure.measured, decimals)),
                                  number_cell(fixed_text(figure.predicted, decimals))};
  if (figure.interval) {
    cells.push_back(number_cell(fixed_text(figure.interval->low, decimals)));
    cells.push_back(number_cell(fixed_text(figure.interval->high, decimals)));
  } else {
    // Two placeholders stand in for the missing bounds, so that the verdict stays in its own
    // column.
    cells.push_back(none_cell());
    cells.push_back(none_cell());
  }
  // The class follows the same rule as the colour of the average in the plot: "bad" is added only
  // for a figure judged outside, not for one left unjudged.
  cells.push_back(text_cell(verdict_word(figure), figure.within.value_or(true) ? "judged" : "judged bad"));
  return cells;
}

std::string figures_table(const Confirmation& c, const std::string& unit, int decimals) {
  const int r = c.runs();
  HtmlTable table("confirmation-figures", "data",
                  "Measured against the prediction, with its 95 % interval for " +
                      std::to_string(r) + (r == 1 ? " experiment" : " experiments"));
  table.head({"", "Measured", "Predicted", "Interval from", "to", "Verdict"});
  // The S/N ratio has 2 decimals here and in experiments_table, and the mean takes the caller's
  // `decimals` in both, so the same average reads the same in the two tables.
  table.row("S/N (dB)", figure_cells(c.sn, 2));
  table.row("Mean" + unit, figure_cells(c.mean, decimals));
  return table.html();
}

// The verdict in words, and why a figure was not judged.
std::string verdict_paragraph(const PageBasis& b, const Confirmation& c) {
  std::string text;
  // An empty verdict is the sign that no figure was judged. The view is turned into a std::string
  // below because a string and a string_view don't join with +.
  const std::string_view words = verdict_text(c);
  text = words.empty() ? "No figure could be judged: the models leave no error to make an "
                         "interval of."
                       : "Verdict: " + std::string(words) + ".";
  if (c.mean_flags.mean_below_zero_for_positive_data)
    text += " The mean is not judged: its prediction lies below 0, where no observation of "
            "the study is, so the additive model of the mean cannot hold there; the S/N ratio "
            "judges the setting.";
  // Both gains are counted from the S/N ratio predicted for the nominal setting, not from a
  // measured one. With 20 dB predicted there, 26 measured and 27 predicted here, the text gives a
  // gain of 6.00 dB against a prediction of 7.00 dB. Both optionals must be present, since both
  // are dereferenced.
  if (c.nominal && c.nominal_sn)
    text += " Over the nominal setting " + b.levels_text(*c.nominal) + " (predicted " +
            fixed_text(*c.nominal_sn, 2) + " dB) the S/N ratio gained " +
            fixed_text(c.sn.measured - *c.nominal_sn, 2) + " dB; the prediction was " +
            fixed_text(c.sn.predicted - *c.nominal_sn, 2) + " dB.";
  return "<p class=\"summary\" id=\"confirmation-verdict\">" + html_escaped(text) + "</p>\n";
}

}  // namespace

void confirmation_section(const PageBasis& b, std::string& out) {
  // Without confirmation experiments nothing is added to the page; all that follows relies on this
  // test before it dereferences the optional.
  if (!b.stats.confirmation) return;
  const Confirmation& c = *b.stats.confirmation;
  // Collects every mean that will be printed, so that one number of decimals serves both tables.
  // The bounds count as well, since one may be the largest: a bound of 101.3 beside an average of
  // 98.7 brings the column from 2 decimals down to 1.
  std::vector<double> means = {c.mean.measured, c.mean.predicted};
  if (c.mean.interval) means.insert(means.end(), {c.mean.interval->low, c.mean.interval->high});
  std::vector<double> sn_values;
  std::vector<double> mean_values;
  // sn_values and mean_values keep the order of the experiments, which figure_plot relies on to
  // number its rings.
  for (const ConfirmationExperiment& e : c.experiments) {
    means.push_back(e.mean);
    sn_values.push_back(e.sn);
    mean_values.push_back(e.mean);
  }
  const int decimals = decimals_for(means, kDigits);
  // The blank and the brackets belong to the unit, so a study without one gets the plain label
  // "Mean". The string stays raw here because its users differ in who escapes it.
  const std::string unit = b.unit.empty() ? "" : " (" + b.unit + ")";
  const int nobs = b.st.response.NOBS;
  const std::string band = "the band: 95 % interval for " + std::to_string(c.runs()) +
                           (c.runs() == 1 ? " experiment" : " experiments");
  const std::string intro =
      std::to_string(c.runs()) + (c.runs() == 1 ? " confirmation experiment" :
                                                  " confirmation experiments") +
      " of " + std::to_string(nobs) + (nobs == 1 ? " observation" : " observations") + " at " +
      b.levels_text(c.levels) + ", from " + c.file + ".";
  // The tables receive the unit escaped and figure_plot receives it raw. Exchanging the two would
  // escape it twice in the plot and not at all on its way into the tables.
  put_section(out, 
      "confirmation", "Confirmation",
      "<p class=\"summary\" id=\"confirmation-run\">" + html_escaped(intro) + "</p>\n" +
          verdict_paragraph(b, c) + experiments_table(c, html_escaped(unit), decimals) +
          figures_table(c, html_escaped(unit), decimals) +
          "<div class=\"plots-row\">\n" +
          figure_plot("plot-confirmation-sn", "S/N ratio at the setting", "S/N ratio (dB)",
                      band, c.sn, sn_values) +
          figure_plot("plot-confirmation-mean", "Mean at the setting", "Mean" + unit, band,
                      c.mean, mean_values) +
          "</div>\n",
      "The prediction is that of the effects found (the section above), at the setting of the "
      "confirmation experiments; its interval is where their average is expected with 95 % "
      "confidence when the effects add up as the study found them, sqrt(F Ve (1 / n_eff + 1 / "
      "(r n))) around it, r the experiments and n the values each gives (1 for the S/N ratio, " +
          std::to_string(nobs) + " for the mean). An average within its interval: " +
          std::string(kModelHolds) + "; outside it: " + std::string(kLookBeforeAdopting) + ".");
}

}  // namespace robust
