/*
 * Builds the run sheet as one HTML string and writes it to BASE-plan.html. plan_page first derives
 * the display texts and the run table, then joins the page start, the sections on the study, the
 * factors and the use of the sheet, the sheet itself and the page end. The run table has to exist
 * before the page start, because its style goes into the head. The seed alone fixes the order of
 * the rows, through run_sequence, and is printed so that the order can be made again. Texts are
 * escaped where they enter the markup.
 */
#include "results/plan_page.h"

#include <algorithm>
#include <vector>

#include "core/run_end.h"
#include "results/html_escape.h"
#include "results/html_table.h"
#include "results/run_order.h"
#include "results/sheet_parts.h"
#include "results/written_file.h"

namespace robust {
namespace {

constexpr const char* kWriteSite = "8000:0012";

// The least widths of the sheet's columns in mm, 277 mm across on paper. Up to five
// observations their cells are 15 mm wide; beyond, they share 100 mm. A factor's column is
// wide enough for its header on two lines, or for its widest level.
constexpr double kOrderWidth = 11.0;
// This is also the upper limit in observation_width: six observations would get 100 / 6 = 16.7 mm
// each and are held to 15.
constexpr double kFullCellWidth = 15.0;
constexpr int kFullCells = 5;
// With eight factors and ten observations the fixed columns take 22 + 128 + 100 = 250 mm of the
// 277, which leaves 27 mm for the remarks.
constexpr double kManyCellsWidth = 100.0;
constexpr double kFactorWidth = 16.0;

// Seven observations get about 14.3 mm each and ten get 10 mm. The division is reached only above
// kFullCells, so a count of zero cannot divide.
double observation_width(int observations) {
  if (observations <= kFullCells) return kFullCellWidth;
  return std::min(kFullCellWidth, kManyCellsWidth / observations);
}

// The facts that identify the sheet later: program, time of writing, report files, size of the
// study, response and seed.
std::string facts_section(const BuildConfig& config, const PlanSheet& sheet,
                          const SheetTexts& t) {
  HtmlTable facts("sheet-facts", "facts", "");
  // Values pass through text_cell, so they are treated as text. The seed's row below is added
  // directly, since its cell holds markup.
  const auto fact = [&](const char* item, const std::string& value) {
    facts.row(item, {text_cell(value)});
  };
  const std::string program(config.program_name);
  fact("Program", program + " " + std::string(config.version) + ", module " +
                      std::string(config.module_name));
  fact("Written", sheet.date + " " + sheet.time + ", with the report files " + t.base +
                      "1.OUT to " + t.base + "3.OUT");
  fact("Factors", std::to_string(sheet.factors.NF) + " on the L18 orthogonal array, 18 experiments");
  fact("Observations", std::to_string(sheet.observations) + " per experiment");
  // A response that is empty or only spaces yields no value here, and the row then says that it is
  // to be filled in by hand.
  fact("Response", sheet_response(sheet.response).value_or("to fill in on the sheet"));
  facts.row("Seed", {{"<span id=\"seed\">" + std::to_string(sheet.seed) + "</span>", ""}});
  return sheet_section("sheet-run", "The study", facts.html(),
                       "The run order of the sheet comes from the seed: " + program +
                           " --plan --html --seed " + std::to_string(sheet.seed) +
                           " gives the same order again.");
}

// Every row has the same cells whatever the factor, so that the columns line up: a level beyond
// NLEV becomes an empty cell. A two-level factor shows its two texts and then a blank.
std::string factors_section(const PlanSheet& sheet, const SheetTexts& t) {
  HtmlTable table("sheet-factors", "data", "");
  table.head({"Factor", "Name", "L18 column", "Level 1", "Level 2", "Level 3"});
  for (int f = 1; f <= sheet.factors.NF; ++f) {
    const FactorRecord& record = sheet.factors.factor[f];
    std::vector<TableCell> cells = {text_cell(t.name[f]),
                                    number_cell(record.FCOL > 0 ? std::to_string(record.FCOL) : "")};
    for (int l = 1; l <= 3; ++l)
      cells.push_back(l <= record.NLEV ? text_cell(t.level[f][l]) : text_cell("", "empty"));
    // The row header is given as markup, so the letter from the parameter file is escaped here.
    table.row("<span class=\"key\">" + html_escaped(t.letter[f]) + "</span>", cells);
  }
  return sheet_section("sheet-factor-levels", "Factors and levels", table.html(),
                       "The levels of each factor as the parameter file names them; the sheet "
                       "gives each experiment's levels by these texts and, in a box beside "
                       "each, their numbers.");
}

// The only value put into this markup is a number, so nothing in it needs escaping.
std::string use_section(const PlanSheet& sheet) {
  const std::string n = std::to_string(sheet.observations);
  const std::string body =
      "<p>The sheet on the next page lists the 18 experiments in the order to run them: the "
      "row of run 1 first. For each row, set every factor to the level shown, run the "
      "experiment and write its observations in the cells y<sub>1</sub> to y<sub>" + n +
      "</sub>, and anything unusual under Remarks. Fill in the heading first: the response "
      "measured and its unit, the date, the operator and the machine.</p>\n";
  return sheet_section("sheet-use", "At the machine", body,
                       "The run order spreads a drift of the process (a warming machine, a "
                       "wearing tool, a new batch of material) over the levels of every factor. "
                       "The data file lists the observations by experiment number (Expt), 1 to "
                       "18, whatever the order they were run in.");
}

// A factor's level in experiment j, or an empty cell for a factor without a column.
TableCell experiment_level(const PlanSheet& sheet, const SheetTexts& t, int f, int j) {
  // The check on FCOL also guards the index into LNUM. For a factor on column 1, experiment 10 has
  // level 2 in the array, and the cell shows the text of level 2 with its number.
  const FactorRecord& record = sheet.factors.factor[f];
  if (record.FCOL < 1 || record.FCOL > kColumns) return text_cell("", "level blank");
  return level_cell(t, f, sheet.plan.LNUM[j][record.FCOL]);
}

// The columns and the cells of each row are built in the same order: experiment, factors,
// observations, remarks, with the run number as the row header. A column added to one needs its
// cell in the other.
SheetTable run_table(const PlanSheet& sheet, const SheetTexts& t) {
  const int nf = sheet.factors.NF;
  const int n = sheet.observations;
  std::vector<SheetColumn> columns = {{"run", kOrderWidth, "Run"}, {"expt", kOrderWidth, "Expt"}};
  for (int f = 1; f <= nf; ++f) columns.push_back({"factor", kFactorWidth, factor_head(t, f)});
  for (int k = 1; k <= n; ++k)
    columns.push_back({"obs", observation_width(n), "y<sub>" + std::to_string(k) + "</sub>"});
  columns.push_back({"remarks", 0, "Remarks"});

  SheetTable table("run-sheet", std::move(columns));
  const std::vector<int> sequence = run_sequence(sheet.seed);
  for (std::size_t place = 0; place < sequence.size(); ++place) {
    const int j = sequence[place];
    std::vector<TableCell> cells = {{std::to_string(j), "expt"}};
    for (int f = 1; f <= nf; ++f) cells.push_back(experiment_level(sheet, t, f, j));
    for (int k = 1; k <= n; ++k) cells.push_back({"", "obs"});
    cells.push_back({"", "remarks"});
    table.row(std::to_string(place + 1), cells);
  }
  return table;
}

// The page to take to the machine: the study named, the heading, the experiments.
std::string sheet_page_section(const PlanSheet& sheet, const SheetTexts& t,
                               const SheetTable& table) {
  // The seed is repeated here because this section is printed on a page of its own and may be
  // carried without the first one.
  return "<section id=\"sheet\" class=\"sheet-page\">\n<p class=\"sheet-title\"><span "
         "class=\"kind\">Run sheet, seed " + std::to_string(sheet.seed) + "</span><span "
         "class=\"title\">" + html_escaped(t.title) + "</span><span class=\"hint\">Run the rows "
         "in this order; the data file takes them by Expt, 1 to 18.</span></p>\n" +
         sheet_heading(sheet.response) + table.html() + "</section>\n";
}

}  // namespace

std::string plan_page_file_name(const std::string& base_name) { return base_name + "-plan.html"; }

// The same texts serve all the sections, so a factor reads alike in the factors' table and on the
// sheet.
std::string plan_page(const BuildConfig& config, const PlanSheet& sheet) {
  const SheetTexts t = sheet_texts(sheet.factors);
  const SheetTable table = run_table(sheet, t);
  return sheet_page_start(config, t, "run sheet", table.style()) +
         facts_section(config, sheet, t) + factors_section(sheet, t) + use_section(sheet) +
         sheet_page_section(sheet, t, table) + sheet_page_end(config, sheet.date, sheet.time);
}

// The page is complete in memory before the file is touched.
void write_plan_page(const BuildConfig& config, const PlanSheet& sheet) {
  write_whole_or_end(plan_page_file_name(sheet.factors.base_name), plan_page(config, sheet), kWriteSite);
}

}  // namespace robust
