/*
 * Puts the report page together in one string and writes it as a whole. html_page settles the
 * basis and the title first, then appends head, header, sections and footer in reading order; the
 * sections share one PageBasis and add to the same string. Texts of the input are converted to
 * UTF-8 before html_escaped sees them, because it replaces bytes that are not valid UTF-8.
 */
#include "results/html_page.h"

#include "core/run_end.h"
#include "results/html_escape.h"
#include "results/page_sections.h"
#include "results/page_style.h"
#include "results/text_encoding.h"
#include "results/written_file.h"

namespace robust {
namespace {

constexpr const char* kWriteSite = "8000:0011";

// `title` arrives unescaped and is escaped here once; escaped text passed in would show its
// character references to the reader.
std::string page_header(const PageBasis& b, const std::string& title) {
  std::string out = "<header>\n<p class=\"kicker\">Robust design on the L18 array \xE2\x80\x94 "
                    "report of the analysis</p>\n<h1 id=\"title\">" + html_escaped(title) +
                    "</h1>\n</header>\n";
  if (!b.complete) {
    out += "<p class=\"notice\" id=\"early-end\">" +
           html_escaped("This run ended at the additivity verdict (" +
                        verdict_words(b.st.anova.verdict) +
                        "): the page shows what was computed up to it, and no optimum or "
                        "prediction.") +
           "</p>\n";
  }
  return out;
}

std::string page_footer(const BuildConfig& config, const RunState& st) {
  const std::string base = input_text_as_utf8(st.factors.base_name);
  return "<footer>Written by " + html_escaped(config.program_name) + " " +
         html_escaped(config.version) + " (module " + html_escaped(config.module_name) +
         ") on " + html_escaped(st.report_date) + " at " + html_escaped(st.report_time) +
         ", beside the report files " + html_escaped(base) + "1.OUT to " + html_escaped(base) +
         "9.OUT.</footer>\n";
}

}  // namespace

std::string html_file_name(const std::string& base_name) { return base_name + ".html"; }

std::string html_page(const BuildConfig& config, const RunState& st, const RunStatistics& stats,
                      ResultsEnd end) {
  const PageBasis b = page_basis(config, st, stats, end == ResultsEnd::kNormal);
  std::string title = input_text_as_utf8(st.factors.TITLE);
  // npos covers both an empty title and one of blanks. The replacement comes before the head and
  // the header are made, so both get the same title.
  if (title.find_first_not_of(' ') == std::string::npos) title = "Untitled experiment";
  std::string page;
  page.reserve(192 * 1024);  // the example's page is 115 KB: no copy as it grows
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n";
  page += page_head(config, title);
  page += "<body>\n";
  page += page_header(b, title);
  // The list's order is the order on the page. All entries must have the same signature, or the
  // list's type cannot be deduced.
  for (const auto section : {run_section, factors_section, plan_section, summary_section,
                             response_section, plots_section, anova_section, verdict_section,
                             prediction_section, confirmation_section})
    section(b, page);
  page += page_footer(config, st);
  page += "</body>\n</html>\n";
  return page;
}

void write_html_file(const BuildConfig& config, const RunState& st, const RunStatistics& stats,
                     ResultsEnd end) {
  // The page is complete before the writing starts, as it is an argument of the call. The file
  // name keeps the base name's own bytes, whereas the footer shows them converted to UTF-8.
  write_whole_or_end(html_file_name(st.factors.base_name), html_page(config, st, stats, end), kWriteSite);
}

}  // namespace robust
