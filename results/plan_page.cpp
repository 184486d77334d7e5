/*
 * Builds the run sheet as one HTML string and puts it on disk. The parameter file's texts are
 * converted once into SheetTexts, still unescaped, and the section builders read them from there
 * together with the PlanSheet. Each builder fills an HtmlTable and hands its markup to section(),
 * which adds the frame, the heading and the note. Escaping is done where a text enters markup, so
 * a text that goes into a raw cell, a row heading or a column heading has to pass through
 * html_escaped first.
 */
#include "results/plan_page.h"

#include <cstring>
#include <vector>

#include "core/atomic_file.h"
#include "core/run_end.h"
#include "results/html_escape.h"
#include "results/html_table.h"
#include "results/page_style.h"
#include "results/run_order.h"
#include "results/text_encoding.h"

namespace robust {
namespace {

constexpr const char* kWriteSite = "8000:0012";
constexpr std::size_t kNameWidth = 10;   // a factor's description as the reports cut it
constexpr std::size_t kLevelWidth = 6;   // a level text

// What the sheet adds to the report page's styles: cells wide and high enough to write in,
// on A4 turned sideways so that eight factors and ten observations fit across: the study and
// the factors on the first page, the experiments on the second.
constexpr const char* kSheetStyle = R"CSS(
table.sheet td.obs { min-width: 5.5em; height: 2.1em; }
table.sheet tbody tr td.obs { background: #fff; }
table.sheet td.order { text-align: center; font-weight: bold; }
table.sheet td.level { white-space: nowrap; }
table.sheet td.level .no { color: #777; font-size: 85%; margin-left: 0.3em; }
p.sequence { font-variant-numeric: tabular-nums; }
@page { size: A4 landscape; margin: 12mm 12mm 12mm; }
@media print {
  body { font-size: 9pt; }
  table.sheet { font-size: 8.5pt; width: 100%; }
  table.sheet td.obs { min-width: 9mm; height: 6.6mm; }
  table.sheet td, table.sheet th { padding: 1px 4px; }
  section#sheet { break-before: page; page-break-before: always; }
}
)CSS";

// The texts of the parameter file as the page shows them: UTF-8, without their padding.
struct SheetTexts {
  std::string title;
  std::string base;
  // Indexed by factor slot from 1; element 0 and the slots above NF stay empty. In `level` the
  // second index is the level number, so its element 0 stays empty too.
  std::array<std::string, kFactorSlots + 1> letter;
  std::array<std::string, kFactorSlots + 1> name;
  std::array<std::array<std::string, 4>, kFactorSlots + 1> level;
};

SheetTexts sheet_texts(const FactorSet& factors) {
  SheetTexts t;
  t.title = input_text_as_utf8(factors.TITLE);
  // An empty title and one of nothing but blanks both give npos here; either would leave the page
  // without a visible heading.
  if (t.title.find_first_not_of(' ') == std::string::npos) t.title = "Untitled experiment";
  t.base = input_text_as_utf8(factors.base_name);
  for (int f = 1; f <= factors.NF; ++f) {
    const FactorRecord& record = factors.factor[f];
    t.letter[f] = input_field_as_utf8(record.FLETTER);
    if (t.letter[f].empty()) t.letter[f] = "#" + std::to_string(f);
    // The name starts at the third character and is cut to ten: two blanks and TEMPERATURE give
    // TEMPERATUR. FDESC must hold at least two characters, since substr throws std::out_of_range
    // for a start past the end.
    t.name[f] = input_field_as_utf8(std::string_view(record.FDESC).substr(2), kNameWidth);
    for (int l = 1; l <= 3; ++l) t.level[f][l] = input_field_as_utf8(record.LTEXT[l], kLevelWidth);
  }
  return t;
}

std::string section(std::string_view id, std::string_view heading, const std::string& body,
                    std::string_view note) {
  // `id` and `body` go in as they are and must already be valid markup; the heading and the note
  // are escaped here, so callers pass those as plain text.
  return "<section id=\"" + std::string(id) + "\">\n<h2>" + html_escaped(heading) + "</h2>\n" +
         body + "<p class=\"note\">" + html_escaped(note) + "</p>\n</section>\n";
}

std::string facts_section(const BuildConfig& config, const PlanSheet& sheet,
                          const SheetTexts& t) {
  HtmlTable facts("sheet-facts", "facts", "");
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
  facts.row("Seed", {{"<span id=\"seed\">" + std::to_string(sheet.seed) + "</span>", ""}});
  return section("sheet-run", "The study", facts.html(),
                 "The run order below comes from the seed: " + program + " --plan --html --seed " +
                     std::to_string(sheet.seed) + " writes the same sheet again.");
}

std::string factors_section(const PlanSheet& sheet, const SheetTexts& t) {
  HtmlTable table("sheet-factors", "data", "");
  table.head({"Factor", "Name", "L18 column", "Level 1", "Level 2", "Level 3"});
  for (int f = 1; f <= sheet.factors.NF; ++f) {
    const FactorRecord& record = sheet.factors.factor[f];
    std::vector<TableCell> cells = {text_cell(t.name[f]),
                                    number_cell(record.FCOL > 0 ? std::to_string(record.FCOL) : "")};
    // Three cells are added even for a two-level factor, to match the six headings above; with
    // NLEV 2 the third is blank and has the class `empty`.
    for (int l = 1; l <= 3; ++l)
      cells.push_back(l <= record.NLEV ? text_cell(t.level[f][l]) : text_cell("", "empty"));
    table.row("<span class=\"key\">" + html_escaped(t.letter[f]) + "</span>", cells);
  }
  return section("sheet-factor-levels", "Factors and levels", table.html(),
                 "The levels of each factor as the parameter file names them; the sheet below "
                 "gives each experiment's levels by these texts and, small, their numbers.");
}

// A factor's level in experiment j: its text and, small, its number.
TableCell level_cell(const PlanSheet& sheet, const SheetTexts& t, int f, int j) {
  const FactorRecord& record = sheet.factors.factor[f];
  // This check has to come before LNUM is read, since FCOL is its column index; a factor without a
  // column from 1 to kColumns gets a blank cell.
  if (record.FCOL < 1 || record.FCOL > kColumns) return text_cell("", "level blank");
  // The row of the array is the experiment, the column the factor's FCOL: experiment 10 has level
  // 3 in column 4, so a factor placed there shows its third text and a small 3.
  const int level = sheet.plan.LNUM[j][record.FCOL];
  const std::string& text = t.level[f][level];
  return {html_escaped(text) + "<span class=\"no\">" + std::to_string(level) + "</span>",
          text.empty() ? "level blank" : "level"};
}

std::string sheet_section(const PlanSheet& sheet, const SheetTexts& t) {
  // `sequence` lists the experiments in the order they are run, and `places` is its inverse: if
  // the sequence starts 7, 3, then places[7] is 1 and places[3] is 2. The printed list and the
  // table's second column therefore agree.
  const std::vector<int> sequence = run_sequence(sheet.seed);
  const std::array<int, 19> places = run_places(sequence);

  HtmlTable table("run-sheet", "data plan sheet", "");
  std::vector<std::string> head = {"Expt", "Run order"};
  for (int f = 1; f <= sheet.factors.NF; ++f)
    head.push_back(html_escaped(t.letter[f]) + " " + html_escaped(t.name[f]));
  for (int k = 1; k <= sheet.observations; ++k)
    head.push_back("y<sub>" + std::to_string(k) + "</sub>");
  table.head(head);
  // Rows stay in the order of the experiment numbers, as in the data file; the second column tells
  // when to run them.
  for (int j = 1; j <= kExperiments; ++j) {
    std::vector<TableCell> cells = {{std::to_string(places[static_cast<std::size_t>(j)]), "order"}};
    for (int f = 1; f <= sheet.factors.NF; ++f) cells.push_back(level_cell(sheet, t, f, j));
    for (int k = 1; k <= sheet.observations; ++k) cells.push_back({"", "obs"});
    table.row(std::to_string(j), cells);
  }
  std::string order;
  for (const int j : sequence) order += (order.empty() ? "" : ", ") + std::to_string(j);
  const std::string body = "<p class=\"sequence\" id=\"sequence\">Run the experiments in this "
                           "order: " + order + ".</p>\n<div class=\"wide\">\n" + table.html() +
                           "</div>\n";
  return section("sheet", "The experiments", body,
                 "Set the levels of a row, run the experiment and write its observations in "
                 "its cells; run the rows in the run order, which spreads a drift of the "
                 "process over the levels of every factor. The data file lists the "
                 "observations by experiment number, 1 to 18, whatever the run order.");
}

}  // namespace

std::string plan_page_file_name(const std::string& base_name) { return base_name + "-plan.html"; }

std::string plan_page(const BuildConfig& config, const PlanSheet& sheet) {
  const SheetTexts t = sheet_texts(sheet.factors);
  // page_head escapes its title, so it gets the plain text, while the h1 below has to escape its
  // own. The three escaped bytes are a dash in UTF-8; the blank after them also ends the last hex
  // escape.
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n" +
                     page_head(config, t.title + " \xE2\x80\x94 run sheet", kSheetStyle) +
                     "<body>\n";
  page += "<header>\n<p class=\"kicker\">Robust design on the L18 array \xE2\x80\x94 run "
          "sheet</p>\n<h1 id=\"title\">" + html_escaped(t.title) + "</h1>\n</header>\n";
  page += facts_section(config, sheet, t);
  page += factors_section(sheet, t);
  page += sheet_section(sheet, t);
  page += "<footer>Written by " + html_escaped(config.program_name) + " " +
          html_escaped(config.version) + " (module " + html_escaped(config.module_name) +
          ") on " + html_escaped(sheet.date) + " at " + html_escaped(sheet.time) + ".</footer>\n";
  return page + "</body>\n</html>\n";
}

void write_plan_page(const BuildConfig& config, const PlanSheet& sheet) {
  const std::string name = plan_page_file_name(sheet.factors.base_name);
  // The page is complete in memory before the file is written. Zero means success; another value
  // is an error number that strerror turns into the reason in the message.
  const int error = write_file_atomically(name, plan_page(config, sheet));
  if (error != 0) fatal("Cannot write " + name + ": " + std::strerror(error), kWriteSite);
}

}  // namespace robust
