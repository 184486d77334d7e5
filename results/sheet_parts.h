// What the two sheets for the shop floor share: the run sheet (results/plan_page.h) and the
// confirmation sheet (results/confirm_page.h). The texts of the parameter file as they show
// them, the heading an operator fills in at the machine, a factor's level, and the tables of
// cells to write in, whose widths hold on the printed page whatever the texts.
//
// Printed, a sheet is A4 turned sideways with margins of 7 and 10 mm: 277 mm across. A
// cell to write an observation in is at least 14 mm wide and 9 mm high up to five
// observations; the cells to write in are white in two whites of their own (#fffffe for an
// observation, #fffeff for a remark), by which tests/sheet_pdf_check.py finds them in a PDF.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/build_config.h"
#include "core/run_state.h"
#include "results/html_table.h"

namespace robust {

// The texts of the parameter file as the sheets show them: UTF-8, without their padding.
struct SheetTexts {
  std::string title;  // "Untitled experiment" for a blank one
  std::string base;
  std::array<std::string, kFactorSlots + 1> letter;  // "#f" for a blank one
  std::array<std::string, kFactorSlots + 1> name;
  std::array<std::array<std::string, 4>, kFactorSlots + 1> level;  // 1..3
};

SheetTexts sheet_texts(const FactorSet& factors);

// The start of a sheet's page up to its header: the head with the report page's style, the
// sheets' own (sheet_style) and `style`, then the kicker naming the `kind` of sheet ("run
// sheet") and the study's title.
std::string sheet_page_start(const BuildConfig& config, const SheetTexts& t, std::string_view kind,
                             std::string_view style);
// The end of a sheet's page: the footer with the program and when the sheet was written.
std::string sheet_page_end(const BuildConfig& config, const std::string& date,
                           const std::string& time);

// <section id="ID"><h2>HEADING</h2>BODY<p class="note">NOTE</p></section>; the heading and
// the note plain text, the body markup.
std::string sheet_section(std::string_view id, std::string_view heading, const std::string& body,
                          std::string_view note);

// Factor f as a column header: its letter in bold, then its name, escaped.
std::string factor_head(const SheetTexts& t, int f);

// A factor's level as a cell: its text, and set apart from it in a box of its own, its
// number, so that a text ending in a digit ("Lot 1") never runs into it.
TableCell level_cell(const SheetTexts& t, int f, int level);

// The response and its unit as given (--response) in UTF-8; nullopt when it holds nothing
// but blanks.
std::optional<std::string> sheet_response(std::string_view response);

// The heading of a sheet, to fill in at the machine: the response and its unit (`response`,
// UTF-8 as given, escaped here; a blank line when it holds nothing but blanks), the date, the
// operator and the machine on blank lines.
std::string sheet_heading(std::string_view response);

// A column of a sheet's table.
struct SheetColumn {
  std::string cls;        // "run", "expt", "factor", "obs", "remarks", ...
  double width_mm;        // its least width, printed as on the screen; 0: none
  std::string head_html;  // its header, markup
};

// The table of a sheet: the header row, then a row per call of row(): its header cell (the
// run order), then its cells. A column is as wide as given, or wider where its texts need
// it; a column without a width shares what the others leave (the remarks take it all).
class SheetTable {
 public:
  SheetTable(std::string_view id, std::vector<SheetColumn> columns);

  SheetTable& row(std::string_view head_html, const std::vector<TableCell>& cells);

  std::string html() const;
  // The widths of its columns, for the page's style sheet.
  std::string style() const;

 private:
  std::string id_;
  std::vector<SheetColumn> columns_;
  std::string body_;
};

}  // namespace robust
