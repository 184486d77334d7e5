/*
 * Builds the pieces of a printable sheet as HTML strings, which a caller joins in page order from
 * start to end. The texts of a factor set are first converted to UTF-8 into a SheetTexts, from
 * which the page start, factor headers and level cells then read. A SheetTable gathers its rows as
 * finished markup, while its column widths come out separately as CSS for the `style` argument of
 * sheet_page_start. The columns must therefore be settled before the page is begun. Plain texts
 * are escaped as they are written, but arguments that hold markup, ids or class names go in
 * unchanged.
 */
#include "results/sheet_parts.h"

#include <cstdio>
#include <set>
#include <utility>

#include "results/html_escape.h"
#include "results/page_style.h"
#include "results/text_encoding.h"

namespace robust {
namespace {

// The sheets' own styles, after the report page's. The cells to write in have widths of
// their own (SheetTable::style) and the column of remarks takes what the others leave; a
// level keeps its text and number on one line, which its column is made wide enough for.
// Printed, the 18 rows of 9.3 mm, the heading and the header row fill one page of A4 turned
// sideways.
constexpr const char* kSheetStyle = R"CSS(
table.sheet { width: 100%; }
table.sheet th, table.sheet td { line-height: 1.2; }
table.sheet thead th { font-weight: normal; vertical-align: bottom; }
table.sheet tbody th { text-align: center; font-weight: bold; font-size: 115%;
  background: #e8eef4; }
table.sheet td.expt { text-align: center; }
table.sheet tbody tr:nth-child(even) td.level, table.sheet tbody tr:nth-child(even) td.expt {
  background: #f3f6f9; }
table.sheet td.obs { height: 2.4em; background: #fffffe; }
table.sheet td.remarks { background: #fffeff; }
td.level .lv { display: flex; align-items: baseline; column-gap: 0.6em; white-space: nowrap; }
td.level .no { margin-left: auto; padding: 0 0.3em; border: 1px solid #8a96a3;
  border-radius: 3px; background: #fff; color: #444; font-size: 85%; }
p.sheet-title { display: flex; column-gap: 2em; margin: 0 0 4px; white-space: nowrap; }
p.sheet-title .kind, p.sheet-title .title { font-weight: bold; }
p.sheet-title .title { overflow: hidden; text-overflow: ellipsis; }
p.sheet-title .hint { margin-left: auto; color: #555; font-style: italic; }
table.fill { table-layout: fixed; width: 100%; margin: 2px 0 8px; }
table.fill th, table.fill td { border: none; background: none; padding: 0 4px;
  vertical-align: bottom; }
table.fill th { text-align: right; font-weight: bold; font-size: 90%; white-space: nowrap; }
table.fill td { border-bottom: 1px solid #444; height: 2.2em; }
table.fill td .hint { color: #999; font-size: 80%; }
table.fill col.response-label { width: 8%; }
table.fill col.response { width: 36%; }
table.fill col.date-label { width: 4.5%; }
table.fill col.date { width: 11%; }
table.fill col.operator-label { width: 7.5%; }
table.fill col.operator { width: 13%; }
table.fill col.machine-label { width: 7%; }
table.fill col.machine { width: 13%; }
@page { size: A4 landscape; margin: 7mm 10mm; }
@media print {
  body { font-size: 9pt; }
  table.sheet { font-size: 8.5pt; margin: 0; }
  table.sheet thead th { font-size: 8pt; }
  table.sheet th, table.sheet td { padding: 1px 3px; }
  table.sheet td.obs { height: 9.3mm; }
  table.fill { margin: 0 0 2mm; }
  table.fill td { height: 7mm; font-size: 8.5pt; }
  section.sheet-page { break-before: page; page-break-before: always; }
  footer { display: none; }
}
)CSS";

// A CSS length with two decimals: 14 becomes "14.00mm". snprintf never writes past the 32 bytes
// and would cut a longer number short.
std::string millimetres(double width) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fmm", width);
  return text;
}

// One label and its field, two cells of the heading's row. Nothing is escaped here, so `html` must
// already be markup, as sheet_heading makes sure for the response.
std::string fill_field(std::string_view cls, std::string_view label, const std::string& html) {
  return "<th scope=\"row\">" + std::string(label) + "</th><td class=\"" + std::string(cls) +
         "\">" + html + "</td>";
}

}  // namespace

SheetTexts sheet_texts(const FactorSet& factors) {
  SheetTexts t;
  t.title = input_text_as_utf8(factors.TITLE);
  // Only spaces count as blank, so an empty title and one of spaces both get the substitute.
  if (t.title.find_first_not_of(' ') == std::string::npos) t.title = "Untitled experiment";
  t.base = input_text_as_utf8(factors.base_name);
  // Factors are numbered from 1, so slot 0 stays empty, as do the slots above NF. NF must not
  // exceed kFactorSlots, since the array index is not checked.
  for (int f = 1; f <= factors.NF; ++f) {
    FactorTexts texts = factor_texts(factors, f);
    t.letter[f] = std::move(texts.label);
    t.name[f] = std::move(texts.name);
    t.level[f] = std::move(texts.level);
  }
  return t;
}

std::string sheet_page_start(const BuildConfig& config, const SheetTexts& t, std::string_view kind,
                             std::string_view style) {
  // The UTF-8 bytes of an em dash between two spaces. The space after \x94 also ends the escape,
  // which would otherwise take in a following hex digit.
  const std::string dash = " \xE2\x80\x94 ";
  // The caller's rules come after kSheetStyle, so they win over sheet rules of equal specificity.
  // `kind` goes into the kicker unescaped and must not hold markup characters; the title is
  // escaped for the h1.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n" +
         page_head(config, t.title + dash + std::string(kind), kSheetStyle + std::string(style)) +
         "<body>\n<header>\n<p class=\"kicker\">Robust design on the L18 array" + dash +
         std::string(kind) + "</p>\n<h1 id=\"title\">" + html_escaped(t.title) +
         "</h1>\n</header>\n";
}

std::string sheet_page_end(const BuildConfig& config, const std::string& date,
                           const std::string& time) {
  // Closes the body and html elements that sheet_page_start opened, so it has to come last. The
  // print rules in kSheetStyle hide this footer on paper.
  return "<footer>Written by " + html_escaped(config.program_name) + " " +
         html_escaped(config.version) + " (module " + html_escaped(config.module_name) + ") on " +
         html_escaped(date) + " at " + html_escaped(time) + ".</footer>\n</body>\n</html>\n";
}

std::string sheet_section(std::string_view id, std::string_view heading, const std::string& body,
                          std::string_view note) {
  // `id` is written into the attribute unescaped, so it has to be a plain identifier.
  return "<section id=\"" + std::string(id) + "\">\n<h2>" + html_escaped(heading) + "</h2>\n" +
         body + "<p class=\"note\">" + html_escaped(note) + "</p>\n</section>\n";
}

std::string factor_head(const SheetTexts& t, int f) {
  return "<span class=\"key\">" + html_escaped(t.letter[f]) + "</span> " + html_escaped(t.name[f]);
}

// `level` runs from 1 to 3, as the texts are stored, and neither index is checked. A level without
// a text still shows its number, and its cell gets the class "level blank" in place of "level".
TableCell level_cell(const SheetTexts& t, int f, int level) {
  const std::string& text = t.level[f][level];
  return {"<div class=\"lv\"><span class=\"text\">" + html_escaped(text) +
              "</span><span class=\"no\">" + std::to_string(level) + "</span></div>",
          text.empty() ? "level blank" : "level"};
}

std::optional<std::string> sheet_response(std::string_view response) {
  // Tested before the conversion; an empty response finds no character either and also gives
  // nullopt.
  if (response.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  return input_text_as_utf8(response);
}

std::string sheet_heading(std::string_view response) {
  const std::optional<std::string> text = sheet_response(response);
  const bool given = text.has_value();
  // The hint is markup of our own and must stay unescaped, whereas the given text is escaped;
  // fill_field does neither.
  const std::string response_html =
      given ? html_escaped(*text) : std::string("<span class=\"hint\">name and unit</span>");
  std::string html = "<table id=\"sheet-heading\" class=\"fill\">\n<colgroup>";
  // Four pairs of label and field, in the order of the cells below. The class names must match the
  // `table.fill col` rules in kSheetStyle, whose widths add up to 100%: 8 + 36 + 4.5 + 11 + 7.5 +
  // 13 + 7 + 13.
  for (const char* col : {"response-label", "response", "date-label", "date", "operator-label",
                          "operator", "machine-label", "machine"})
    html += "<col class=\"" + std::string(col) + "\">";
  html += "</colgroup>\n<tbody>\n<tr>";
  html += fill_field(given ? "response given" : "response blank", "Response", response_html);
  html += fill_field("date blank", "Date", "");
  html += fill_field("operator blank", "Operator", "");
  html += fill_field("machine blank", "Machine", "");
  return html + "</tr>\n</tbody>\n</table>\n";
}

SheetTable::SheetTable(std::string_view id, std::vector<SheetColumn> columns)
    : id_(id), columns_(std::move(columns)) {}

// Rows appear in the order of the calls, and returning the table lets calls be chained. The head
// cell fills the first column, so `cells` needs one entry fewer than there are columns; this is
// not checked. The head and the cells are markup and are not escaped.
SheetTable& SheetTable::row(std::string_view head_html, const std::vector<TableCell>& cells) {
  body_ += "<tr><th scope=\"row\">" + std::string(head_html) + "</th>";
  for (const TableCell& cell : cells)
    body_ += "<td" + (cell.cls.empty() ? std::string() : " class=\"" + cell.cls + "\"") + ">" +
             cell.html + "</td>";
  body_ += "</tr>\n";
  return *this;
}

// Leaves the table unchanged, so it can be called again after more rows and then shows them too.
std::string SheetTable::html() const {
  std::string html = "<table id=\"" + id_ + "\" class=\"sheet\">\n<colgroup>";
  for (const SheetColumn& column : columns_) html += "<col class=\"" + column.cls + "\">";
  html += "</colgroup>\n<thead>\n<tr>";
  for (const SheetColumn& column : columns_)
    html += "<th scope=\"col\">" + column.head_html + "</th>";
  return html + "</tr>\n</thead>\n<tbody>\n" + body_ + "</tbody>\n</table>\n";
}

std::string SheetTable::style() const {
  std::string style;
  std::set<std::string> done;
  for (const SheetColumn& column : columns_) {
    // Columns sharing a class share one rule, taken from the first of them with a positive width:
    // five "obs" columns of 14 mm give a single rule of 14.00mm. The width is tested first, so a
    // column without one does not use up its class for a later column.
    if (column.width_mm <= 0 || !done.insert(column.cls).second) continue;
    // The table's id in the selector keeps the widths of two tables on one page apart, even where
    // their column classes are the same.
    style += "#" + id_ + " col." + column.cls + " { width: " + millimetres(column.width_mm) +
             "; }\n";
  }
  return style;
}

}  // namespace robust
