/*
 * Builds the confirmation sheet as one HTML string and writes it to disk. Three tables are made
 * from the same ConfirmSheet: the setting, the empty rows for the experiments, and the comparison
 * with the prediction. confirm_page builds them first, because the page start needs their styles,
 * and then joins heading, sections and closing facts in reading order. The sheet is only read, and
 * its factors are held by reference, so they must outlive the call. Without a prediction the same
 * comparison is laid out with blanks in place of figures.
 */
#include "results/confirm_page.h"

#include <vector>

#include "core/run_end.h"
#include "results/html_escape.h"
#include "results/confirmation.h"
#include "results/page_number.h"
#include "results/sheet_parts.h"
#include "results/written_file.h"

namespace robust {
namespace {

constexpr const char* kWriteSite = "8000:0013";

// The least widths in mm, 277 mm across on paper: ten cells of 15 mm fit beside the run and the
// remarks.
constexpr double kRunWidth = 15.0;
// With ten observations the run and the cells take 15 + 150 = 165 mm, which leaves 112 of the 277
// mm to the remarks.
constexpr double kCellWidth = 15.0;
constexpr double kRowHeadWidth = 30.0;
constexpr double kFigureWidth = 32.0;
// The comparison's fixed columns add up to 30 + 3 x 32 + 50 = 176 mm; the last column, given as 0,
// has the other 101 mm.
constexpr double kMeasuredWidth = 50.0;
constexpr int kSnDecimals = 2;
// Significant digits, not decimals as for the S/N ratio: the size of the mean depends on the
// response's unit.
constexpr int kMeanDigits = 4;

// The page is one sheet, ten experiments of ten observations and a title on two lines
// included: a smaller title than the report page's, the tables close together.
constexpr const char* kConfirmStyle = R"CSS(
table.sheet { margin-top: 10px; }
table.sheet td.fill { height: 2.4em; background: #fff; }
table.sheet td.num { text-align: right; }
#confirm-prediction thead th:first-child { font-weight: bold; text-align: left; }
@media print {
  h1 { font-size: 13pt; }
  table.sheet { margin-top: 2.5mm; }
  table.sheet td.fill { height: 7.5mm; }
}
)CSS";

std::string experiments_text(int runs) {
  return std::to_string(runs) + (runs == 1 ? " confirmation experiment" : " confirmation experiments");
}

// The levels of factors 1 to NF joined by commas without blanks, such as 2,3,1, the form
// facts_note shows after --confirm-sheet. Index 0 of the levels is not used.
std::string levels_line(const ConfirmSheet& sheet) {
  std::string line;
  for (int f = 1; f <= sheet.factors.NF; ++f)
    line += (f > 1 ? "," : "") + std::to_string(sheet.levels[f]);
  return line;
}

// Heads and cells are matched by position, so both loops must go through the factors in the same
// order. The "what" column belongs to the row head and has no entry in the cells.
SheetTable setting_table(const ConfirmSheet& sheet, const SheetTexts& t) {
  std::vector<SheetColumn> columns = {{"what", kRowHeadWidth, "Setting"}};
  for (int f = 1; f <= sheet.factors.NF; ++f) columns.push_back({"factor", 0, factor_head(t, f)});
  SheetTable table("confirm-setting", std::move(columns));
  std::vector<TableCell> cells;
  for (int f = 1; f <= sheet.factors.NF; ++f) cells.push_back(level_cell(t, f, sheet.levels[f]));
  table.row("Level", cells);
  return table;
}

SheetTable runs_table(const ConfirmSheet& sheet) {
  std::vector<SheetColumn> columns = {{"run", kRunWidth, "Run"}};
  // Column heads reach the page as markup, which is what makes the subscript work; text that may
  // hold special characters has to be escaped before it is put in one.
  for (int k = 1; k <= sheet.observations; ++k)
    columns.push_back({"obs", kCellWidth, "y<sub>" + std::to_string(k) + "</sub>"});
  columns.push_back({"remarks", 0, "Remarks"});
  SheetTable table("confirm-sheet", std::move(columns));
  for (int run = 1; run <= sheet.runs; ++run) {
    std::vector<TableCell> cells;
    for (int k = 1; k <= sheet.observations; ++k) cells.push_back({"", "obs"});
    cells.push_back({"", "remarks"});
    table.row(std::to_string(run), cells);
  }
  return table;
}

// The setting, then the experiments to run at it: one page with the comparison below.
std::string experiments_section(const ConfirmSheet& sheet, const SheetTable& setting,
                                const SheetTable& runs) {
  const std::string n = std::to_string(sheet.observations);
  return "<section id=\"sheet\">\n" + setting.html() + "<p class=\"note\">Run " +
         experiments_text(sheet.runs) + " at this setting, each with " + n +
         (sheet.observations == 1 ? " observation" : " observations") +
         " under the study's noise conditions, and write them in their row.</p>\n" + runs.html() +
         "</section>\n";
}

// A row of the comparison: the prediction's three figures, or cells to write them in, then
// the cells for the measured average and the verdict; a figure not to be judged says so.
std::vector<TableCell> comparison_cells(const std::optional<PredictedFigure>& figure, int decimals,
                                        bool judged = true) {
  // Both branches must give five cells, one for each column after the row head. The loop's order,
  // value, low, high, is that of the columns Predicted, Interval from and to.
  std::vector<TableCell> cells;
  if (figure) {
    for (const double v : {figure->value, figure->low, figure->high})
      cells.push_back({fixed_text(v, decimals), "num given"});
  } else {
    for (int k = 0; k < 3; ++k) cells.push_back({"", "fill"});
  }
  cells.push_back({"", "fill"});
  // Only the verdict cell is closed for a figure not judged; the measured average before it can
  // still be written in.
  cells.push_back(judged ? TableCell{"", "fill"} : TableCell{"not judged", "given"});
  return cells;
}

// One number of decimals for all three figures, so that the mean and its interval can be compared
// digit by digit: 0.31234 within 0.28706 to 0.33762 gives 4, shown as 0.3123, 0.2871 and 0.3376.
// The 0 for no mean is never used, as comparison_cells then formats nothing.
int mean_decimals(const std::optional<PredictedFigure>& mean) {
  if (!mean) return 0;
  const double values[] = {mean->value, mean->low, mean->high};
  return decimals_for(values, kMeanDigits);
}

SheetTable comparison_table(const ConfirmSheet& sheet) {
  const std::string average = "Average of the " + std::to_string(sheet.runs);
  SheetTable table("confirm-prediction",
                   {{"what", kRowHeadWidth, "Compare with the prediction"},
                    {"predicted", kFigureWidth, "Predicted"},
                    {"low", kFigureWidth, "Interval from"},
                    {"high", kFigureWidth, "to"},
                    {"measured", kMeasuredWidth,
                     sheet.runs == 1 ? std::string("Measured") : html_escaped(average) + " measured"},
                    {"within", 0, "Within the interval?"}});
  const std::optional<ConfirmPrediction>& p = sheet.prediction;
  const std::string unit = p ? p->unit : "";
  // A missing prediction and a prediction without this figure both become nullopt here, so either
  // leaves the row blank. The two rows are independent: the S/N ratio can be filled in while the
  // mean is not.
  table.row("S/N ratio, dB", comparison_cells(p ? p->sn : std::nullopt, kSnDecimals));
  table.row(unit.empty() ? std::string("Mean") : "Mean, " + html_escaped(unit),
            comparison_cells(p ? p->mean : std::nullopt, mean_decimals(p ? p->mean : std::nullopt),
                             !(p && p->mean_below_zero)));
  return table;
}

std::string comparison_section(const ConfirmSheet& sheet, const SheetTable& table) {
  const std::optional<ConfirmPrediction>& p = sheet.prediction;
  // The 95 is never shown: without a prediction the note names no percentage.
  const std::string percent = std::to_string(p ? p->percent : 95);
  std::string note =
      p ? "The prediction at this setting, and the interval the average of the " +
              experiments_text(sheet.runs) + " is expected in (" + percent + " %) when the "
              "factors' effects add up as the study found them. "
        : "Without the study's figures: write in the predicted S/N ratio and mean at this "
          "setting and their intervals for " + experiments_text(sheet.runs) + ". ";
  // Explains the "not judged" cell that comparison_table sets on the same flag; the two conditions
  // must stay alike.
  if (p && p->mean_below_zero)
    note += "The mean is predicted below 0, where no observation of the study is: the additive "
            "model of the mean cannot hold there, and the S/N ratio judges the setting. ";
  // The wording comes from the constants verdict_text returns, so sheet and verdict say the same.
  note += "An average within its interval: " + std::string(kModelHolds) + "; outside it: " +
          std::string(kLookBeforeAdopting) + ".";
  // The note is plain text up to here and is escaped once as a whole. Escaping a part of it
  // earlier would turn its & into a visible &amp;.
  return "<section id=\"sheet-prediction\">\n" + table.html() + "<p class=\"note\">" +
         html_escaped(note) + "</p>\n</section>\n";
}

// What wrote the sheet, and the options that give its setting and its cells: one line.
std::string facts_note(const BuildConfig& config, const ConfirmSheet& sheet) {
  // The texts are escaped one by one because the line has tags of its own; the levels and counts
  // are numbers and need none.
  return "<p class=\"note\" id=\"sheet-facts\">Written " + html_escaped(sheet.date) + " " +
         html_escaped(sheet.time) + " by " + html_escaped(config.program_name) + " " +
         html_escaped(config.version) + " (module " + html_escaped(config.module_name) +
         "): --confirm-sheet <span id=\"setting-levels\">" + levels_line(sheet) +
         "</span> --runs " + std::to_string(sheet.runs) + " --observations " +
         std::to_string(sheet.observations) + "</p>\n";
}

}  // namespace

std::string confirm_page_file_name(const std::string& base_name) {
  return base_name + "-confirm.html";
}

std::string confirm_page(const BuildConfig& config, const ConfirmSheet& sheet) {
  const SheetTexts t = sheet_texts(sheet.factors);
  const SheetTable setting = setting_table(sheet, t);
  const SheetTable runs = runs_table(sheet);
  const SheetTable comparison = comparison_table(sheet);
  const std::string style =
      kConfirmStyle + setting.style() + runs.style() + comparison.style();
  return sheet_page_start(config, t, "confirmation sheet", style) +
         sheet_heading(sheet.response) + experiments_section(sheet, setting, runs) +
         comparison_section(sheet, comparison) + facts_note(config, sheet) +
         sheet_page_end(config, sheet.date, sheet.time);
}

void write_confirm_page(const BuildConfig& config, const ConfirmSheet& sheet) {
  // The name depends on the study's base name alone, so a sheet for another setting replaces the
  // earlier one.
  write_whole_or_end(confirm_page_file_name(sheet.factors.base_name), confirm_page(config, sheet), kWriteSite);
}

}  // namespace robust
