// The page's first sections: the run, the factors, the plan with its observations and the
// response tables.
#include "results/page_sections.h"

#include <utility>
#include <vector>

#include "results/html_escape.h"
#include "results/html_table.h"
#include "results/page_number.h"
#include "results/results_json.h"
#include "results/text_encoding.h"

namespace robust {
namespace {

// Used for the means and S/N ratios of the plan and for the response tables. The count applies to
// a column's or table's figures taken together, not to each figure.
constexpr int kDigits = 4;               // significant digits of a column's largest figure

// Gives the formula for the "S/N ratio" row of the run's facts; the d in it is defined by the row
// "d" of the same table. Plain UTF-8 text, escaped by the caller.
const char* sn_type_words(SnType type) {
  switch (type) {
    case SnType::kSmallerTheBetter:
      // The literal is split after the minus sign U+2212 because a hexadecimal escape takes in all
      // the hexadecimal digits that follow it: joined up, the "10" would become part of the last
      // byte.
      return "smaller-the-better: S/N = \xE2\x88\x92" "10 log10(mean of d\xC2\xB2)";
    case SnType::kLargerTheBetter:
      return "larger-the-better: S/N = \xE2\x88\x92" "10 log10(mean of 1/d\xC2\xB2)";
    case SnType::kNominalTheBest:
      return "nominal-the-best: S/N = 10 log10(mean\xC2\xB2 / variance)";
    case SnType::kFourth:
      return "fourth form: S/N = 10 log10(mean of d), a form the menu does not list";
  }
  return "";
}

// The facts table takes its values as markup, so each text goes through here first.
std::string plain(const std::string& text) { return html_escaped(text); }

}  // namespace

// Collects what the sections share. The result keeps references to the configuration, the run and
// the statistics, which must all outlive it; the texts are its own.
PageBasis page_basis(const BuildConfig& config, const RunState& st, const RunStatistics& stats,
                     bool complete) {
  // Members are initialised in the order of their declaration, with the five empty braces standing
  // for the letters, names, level texts, response and unit. A member added to the struct must be
  // added here at the same place.
  PageBasis b{config, st, stats, complete, factor_keys(st.factors), {}, {}, {}, {}, {}};
  // Slots count from 1, as in the run's records, so slot 0 and those above NF keep empty texts.
  for (int f = 1; f <= st.factors.NF; ++f) {
    FactorTexts texts = factor_texts(st.factors, f);
    b.letter[f] = std::move(texts.label);
    b.name[f] = std::move(texts.name);
    b.level_text[f] = std::move(texts.level);
  }
  ResponseTexts response = response_texts(st.response);
  b.response = std::move(response.name);
  b.unit = std::move(response.unit);
  return b;
}

// Level 0 means the factor is left out and prints as an en dash: levels 1, 3 and 0 of A, B and C
// give "A1 B3 C–". Every factor keeps its place, so settings can be compared column by column.
std::string PageBasis::levels_text(const SettingLevels& levels) const {
  std::string text;
  for (int f = 1; f <= nf(); ++f) {
    if (f > 1) text += ' ';
    text += letter[f] + (levels[f] == 0 ? "\xE2\x80\x93" : std::to_string(levels[f]));
  }
  return text;
}

// The result is markup with its texts already escaped, so response_table hands it to the table
// unchanged.
std::string PageBasis::factor_html(int f) const {
  return "<span class=\"key\">" + html_escaped(letter[f]) + "</span> " + html_escaped(name[f]);
}

// Slots are printed in the order given, without sorting. The result is plain text to be escaped by
// its user, and an empty list gives an empty string.
std::string PageBasis::letters(const std::vector<int>& slots) const {
  std::string text;
  for (const int f : slots) text += (text.empty() ? "" : ", ") + letter[f];
  return text;
}

// Plain text with the sign U+00D7. Slots 1 and 2 are fixed, as the interaction is always that of
// the first two factors.
std::string PageBasis::interaction_name() const {
  return letter[1] + " \xC3\x97 " + letter[2];
}

// The heading and the note are escaped here, while the id and the body go in as they are. A caller
// must therefore escape any input text in the body, and must not escape the note, or its entities
// would show as text.
void put_section(std::string& out, std::string_view id, std::string_view heading,
                 std::string_view body, std::string_view note) {
  out += "<section id=\"";
  out += id;
  out += "\">\n<h2>";
  out += html_escaped(heading);
  out += "</h2>\n";
  out += body;
  out += "<p class=\"note\">";
  out += html_escaped(note);
  out += "</p>\n</section>\n";
}

// The first table: one row for each fact about the run, with a single value cell without a class.
void run_section(const PageBasis& b, std::string& out) {
  const RunState& st = b.st;
  HtmlTable facts("run-facts", "facts", "");
  // Both arguments are markup. The items are literals from this function; the values come through
  // plain.
  const auto fact = [&](const char* item, const std::string& value_html) {
    facts.row(item, {{value_html, ""}});
  };
  fact("Program", plain(std::string(b.config.program_name) + " " + std::string(b.config.version) +
                        ", module " + std::string(b.config.module_name)));
  fact("Date and time", plain(st.report_date + " " + st.report_time));
  fact("S/N ratio", plain(sn_type_words(st.sn_type)));
  std::string response = b.response.empty() ? "the response" : b.response;
  if (!b.unit.empty()) response += " in " + b.unit;
  fact("Response", plain(response + ", " + std::to_string(st.response.NOBS) +
                         (st.response.NOBS == 1 ? " observation" : " observations") +
                         " per experiment"));
  // Only smaller-the-better measures from the ideal value: with Y0 = 10 an observation of 9.7 has
  // d = 0.3. The other forms take the observation without its sign.
  fact("d", plain(st.sn_type == SnType::kSmallerTheBetter
                      ? "the distance |y \xE2\x88\x92 Y0| of an observation y from the ideal "
                        "value Y0 = " + single_text(st.obs.YIDEAL)
                      : std::string("|y|, an observation y without its sign")));
  fact("Factors", plain(std::to_string(b.nf()) + " on the L18 orthogonal array, 18 experiments"));
  put_section(out, 
      "run", "The run", facts.html(),
      "Each experiment's observations are reduced to one S/N ratio in decibels; whatever its "
      "type, a higher S/N ratio means a response closer to the goal and less sensitive to noise.");
}

// One row for each factor in slot order, with the column of the array it runs on and its degrees
// of freedom.
void factors_section(const PageBasis& b, std::string& out) {
  HtmlTable table("factor-levels", "data", "");
  table.head({"Factor", "Name", "L18 column", "Level 1", "Level 2", "Level 3", "DOF"});
  for (int f = 1; f <= b.nf(); ++f) {
    const FactorRecord& record = b.st.factors.factor[f];
    std::vector<TableCell> cells = {text_cell(b.name[f]),
                                    number_cell(std::to_string(record.FCOL))};
    // The loop runs to 3 for every factor. A two-level factor gets an empty cell for level 3,
    // which keeps its DOF under the right heading.
    for (int l = 1; l <= 3; ++l)
      cells.push_back(l <= record.NLEV ? text_cell(b.level_text[f][l]) : text_cell("", "empty"));
    cells.push_back(number_cell(std::to_string(record.DOF)));
    table.row("<span class=\"key\">" + html_escaped(b.letter[f]) + "</span>", cells);
  }
  put_section(out, "factors", "Factors and levels", table.html(),
                      "Each control factor runs on one column of the L18 array at two or three "
                      "levels; the plan below refers to the levels by their numbers.");
}

// The widest table: its columns depend on the number of factors and of observations. The head and
// the rows are built by the same loops in the same order and must be changed together.
void plan_section(const PageBasis& b, std::string& out) {
  const RunState& st = b.st;
  const int nobs = st.response.NOBS;
  // The means and the S/N ratios are gathered over all experiments first, because the decimals of
  // a column depend on all of its figures.
  std::vector<double> means;
  std::vector<double> sn;
  for (int i = 1; i <= kExperiments; ++i) {
    means.push_back(b.stats.experiment_mean[i]);
    sn.push_back(st.sn.SNVAL[i]);
  }
  const int mean_decimals = decimals_for(means, kDigits);
  const int sn_decimals = decimals_for(sn, kDigits);
  // The observations go into one flat list, experiment by experiment, and are turned into text in
  // a single call. The rows below find them again by position.
  std::vector<float> observations;
  for (int i = 1; i <= kExperiments; ++i)
    for (int k = 1; k <= nobs; ++k) observations.push_back(st.obs.y[i][k]);
  const std::vector<std::string> as_read = singles_text(observations);

  HtmlTable table("plan-observations", "data plan", "");
  std::vector<std::string> head = {"Expt"};
  for (int f = 1; f <= b.nf(); ++f) head.push_back(html_escaped(b.letter[f]));
  for (int k = 1; k <= nobs; ++k) head.push_back("y<sub>" + std::to_string(k) + "</sub>");
  head.push_back("Mean");
  head.push_back("S/N (dB)");
  table.head(head);
  for (int i = 1; i <= kExperiments; ++i) {
    std::vector<TableCell> cells;
    // The class "first" on the first level, the first observation and the mean draws a rule at the
    // left of each group, so levels, observations and results stay apart.
    for (int f = 1; f <= b.nf(); ++f)
      cells.push_back(
          {std::to_string(b.stats.input.experiment[i].level[f]), f == 1 ? "lvl first" : "lvl"});
    // Position in the flat list: with 4 observations per experiment, observation 2 of experiment 3
    // is at (3 - 1) * 4 + 2 - 1 = 9. The index must follow the nesting of the loops that filled
    // the list.
    for (int k = 1; k <= nobs; ++k)
      cells.push_back({as_read[static_cast<std::size_t>((i - 1) * nobs + k - 1)],
                       k == 1 ? "num obs first" : "num obs"});
    cells.push_back({fixed_text(b.stats.experiment_mean[i], mean_decimals), "num first"});
    cells.push_back(number_cell(fixed_text(st.sn.SNVAL[i], sn_decimals)));
    table.row(std::to_string(i), cells);
  }
  // The wrapper lets a table with many observations scroll sideways on screen instead of
  // stretching the page; in print the overflow is visible.
  put_section(out, 
      "plan", "The plan and the observations", "<div class=\"wide\">\n" + table.html() + "</div>\n",
      "Each row is one experiment of the L18 array: the level of every factor, the observations "
      "as read from the data file, their mean and the experiment's S/N ratio.");
}

namespace {

// A factor's mark in a response table: significant by the test that belongs to the table,
// not, or no test at all.
enum class Mark { kNone, kNo, kYes };

// Keeps "not significant" and "not tested" apart: the first is an empty cell, the second a dash,
// so that a missing test is not read as a negative result.
TableCell mark_cell(Mark mark) {
  switch (mark) {
    case Mark::kYes: return text_cell("yes", "flag marked");
    case Mark::kNo: return text_cell("", "flag");
    case Mark::kNone: break;
  }
  return {"\xE2\x80\x93", "flag none"};
}

// `marks` per factor 1..nf: empty for a table without the column.
std::string response_table(const PageBasis& b, const char* id, const char* caption,
                           const ResponseTable& table, const std::vector<Mark>& marks) {
  // One number of decimals serves the whole table, deltas included, so a row's delta can be
  // checked against its averages by eye.
  std::vector<double> values;
  for (int f = 1; f <= table.nf; ++f)
    for (int l = 1; l <= table.factor[f].NLEV; ++l) values.push_back(table.factor[f].average[l]);
  const int decimals = decimals_for(values, kDigits);
  HtmlTable html(id, "data response", caption);
  std::vector<std::string> head = {"Factor", "Level 1", "Level 2", "Level 3", "Delta", "Rank"};
  // The heading and the cell of this column both depend on marks being non-empty, which keeps head
  // and rows equally long.
  if (!marks.empty()) head.push_back("Significant");
  html.head(head);
  for (int f = 1; f <= table.nf; ++f) {
    const FactorResponse& factor = table.factor[f];
    std::vector<TableCell> cells;
    for (int l = 1; l <= 3; ++l) {
      if (l > factor.NLEV) {
        cells.push_back(text_cell("", "empty"));
        continue;
      }
      // The second argument picks out the optimum level, which is chosen on the S/N ratio, so the
      // same level is picked out in the tables of the mean and the standard deviation. Before an
      // optimum is chosen b.optimum returns 0, which no level equals.
      cells.push_back(number_cell(fixed_text(factor.average[l], decimals), b.optimum(f) == l));
    }
    cells.push_back(number_cell(fixed_text(factor.delta, decimals)));
    cells.push_back(number_cell(std::to_string(factor.rank)));
    // Factors count from 1 and marks from 0, hence f - 1. The test for empty comes first, so a
    // table without marks is not indexed.
    const bool marked = !marks.empty() && marks[f - 1] == Mark::kYes;
    if (!marks.empty()) cells.push_back(mark_cell(marks[f - 1]));
    html.row(b.factor_html(f), cells, marked ? "significant" : "");
  }
  return html.html();
}

}  // namespace

// The marks of a table from the test of its effects; none without a test, or where it tested
// nothing (an error of 0).
std::vector<Mark> marks_of(const PageBasis& b, const EffectTest* test) {
  // The list has one entry per factor even without a test. The column then appears with dashes,
  // unlike an empty list, which removes it. Factors without a row in the test also keep their
  // dash.
  std::vector<Mark> marks(static_cast<std::size_t>(b.nf()), Mark::kNone);
  if (test != nullptr && test->tested())
    for (const EffectRow& row : test->factors)
      marks[static_cast<std::size_t>(row.slot - 1)] = row.significant ? Mark::kYes : Mark::kNo;
  return marks;
}

// Up to three response tables and a note put together from the same conditions as the tables, so
// the text describes the tests that were really made.
void response_section(const PageBasis& b, std::string& out) {
  const std::string response = b.response.empty() ? "the response" : b.response;
  const std::string unit = b.unit.empty() ? "" : " (" + b.unit + ")";
  const std::string mean_caption = "Mean of " + response + unit;
  const std::string sd_caption = "Standard deviation of " + response + unit;
  std::string body =
      response_table(b, "response-sn", "S/N ratio (dB)", b.stats.sn_table,
                     marks_of(b, &b.stats.sn_effects)) +
      response_table(b, "response-mean", mean_caption.c_str(), b.stats.mean_table,
                     marks_of(b, b.stats.observation_anova ? &*b.stats.observation_anova
                                                           : nullptr));
  // No test belongs to the standard deviations, so the empty list leaves out the column
  // "Significant".
  if (b.stats.sd_table)
    body += response_table(b, "response-sd", sd_caption.c_str(), *b.stats.sd_table, {});
  // Both texts begin with a blank and a small letter because they continue the sentence of the
  // note that breaks off at "and".
  const char* optimum =
      b.complete ? " the shaded figure is the optimum level, the one with the highest S/N ratio."
                 : " no optimum level was chosen, as the run ended at the additivity verdict.";
  std::string note =
      std::string("Each row gives the average over the experiments at each level of a factor; "
                  "delta is the largest minus the smallest average, rank 1 the factor with the "
                  "largest delta, and") +
      optimum + " A factor marked significant in the S/N table has an effect found on the S/N "
      "ratio, " +
      (b.stats.sn_effects.method == EffectMethod::kReplicate
           ? "tested against the replicate error of the S/N ratios"
           : "by the randomization test") +
      ", at the 5 % family-wise level (Holm), as the summary above says.";
  // Three cases: the means were tested; the analysis exists but had no error to test against, as
  // the observations within each experiment are equal; or there is no analysis, with one
  // observation per experiment. The order matters, since the second condition is also true in the
  // first case.
  if (b.mean_tested()) {
    note += " In the table of means it passed the analysis of variance of the observations, "
            "tested against the variation between the observations of the same experiment; "
            "these are usually its noise conditions, so that error holds the noise factors' "
            "effects too and the test is conservative.";
  } else if (b.stats.observation_anova) {
    note += " Every experiment's observations are equal, so there is no error to test the means "
            "against.";
  } else {
    note += " With one observation per experiment there is no error to test the means against.";
  }
  if (b.stats.sd_table)
    note += " The standard deviations tell a factor that moves the spread from one that moves "
            "the mean.";
  put_section(out, "response", "Response tables", body, note);
}

}  // namespace robust
