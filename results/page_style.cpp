/*
 * Supplies the head element of the HTML page with its stylesheet inside it, so the page needs no
 * other file to be displayed. page_head writes the metadata and the title, then a style element
 * holding the text of page_style followed by the caller's extra rules. The class names in the
 * stylesheet are those the sections give to their cells, rows and paragraphs, so a name changed on
 * one side must be changed on the other.
 */
#include "results/page_style.h"

#include "results/html_escape.h"

namespace robust {

// The view refers to a string literal and so stays valid for the whole run. The text ends at the
// raw string's closing delimiter and needs no escapes. Among the rules, the striping of even rows
// in data tables excludes marked cells, because its longer selector would otherwise override their
// highlight. The print rules ask for exact colours, so the shading survives on paper, and keep
// tables, figures and summaries from being split between pages.
std::string_view page_style() {
  return R"CSS(
:root { color-scheme: light; }
* { box-sizing: border-box; }
html { background: #eef0f2; }
body {
  margin: 0 auto; max-width: 1060px; padding: 28px 40px 40px; background: #fff; color: #222;
  font: 14px/1.45 "DejaVu Sans", "Liberation Sans", Arial, Helvetica, sans-serif;
}
header { border-bottom: 2px solid #1f4e79; margin-bottom: 8px; padding-bottom: 10px; }
header .kicker { margin: 0; color: #1f4e79; font-size: 12px; letter-spacing: 0.08em;
  text-transform: uppercase; }
h1 { margin: 4px 0 0; font-size: 22px; line-height: 1.25; overflow-wrap: anywhere; }
h2 { margin: 26px 0 8px; font-size: 17px; color: #1f4e79; border-bottom: 1px solid #c8d3de;
  padding-bottom: 3px; }
section { margin: 0; }
p { margin: 6px 0; }
p.note { margin: 8px 0 0; color: #555; font-size: 12.5px; font-style: italic; }
.notice { margin: 14px 0 4px; padding: 8px 12px; border-left: 4px solid #b5452b;
  background: #fbeee9; }
.summary { margin: 4px 0 10px; }
.verdict { margin: 4px 0; padding: 8px 12px; border-left: 4px solid #2e7d32; background: #edf5ee; }
.verdict.bad { border-left-color: #b5452b; background: #fbeee9; }
table { border-collapse: collapse; margin: 6px 0 12px; font-variant-numeric: tabular-nums; }
caption { caption-side: top; text-align: left; font-weight: bold; font-size: 13px;
  padding: 4px 0; }
th, td { border: 1px solid #cfd6dd; padding: 3px 8px; vertical-align: baseline; }
thead th { background: #e8eef4; font-size: 12.5px; text-align: center; vertical-align: bottom; }
tbody th { background: #f5f7f9; text-align: left; font-weight: normal; white-space: nowrap; }
td.num { text-align: right; white-space: nowrap; }
td.lvl { text-align: center; }
td.none { color: #999; text-align: center; }
td.flag { text-align: center; }
td.levels { white-space: nowrap; }
td.caution { color: #b5452b; font-size: 12.5px; }
td.marked { font-weight: bold; background: #fde3bd; }
td.found { font-weight: bold; }
td.role.robustness { font-weight: bold; color: #1f4e79; }
td.role.adjustment { font-weight: bold; color: #2e7d32; }
td.role.none { color: #777; }
tr.error th, tr.total th { font-style: italic; }
tr.total td, tr.total th { border-top: 2px solid #9aa7b4; }
tr.significant th { font-weight: bold; }
.key { font-weight: bold; }
table.facts th { width: 9em; }
table.facts td { border-color: #e1e6eb; }
table.facts th { border-color: #e1e6eb; }
table.plan { font-size: 12.5px; }
table.plan td, table.plan th { padding: 2px 6px; }
table.plan td.first { border-left: 2px solid #9aa7b4; }
table.plan tbody tr:nth-child(even) td, table.plan tbody tr:nth-child(even) th,
table.data tbody tr:nth-child(even) td:not(.marked) { background-color: #fafbfc; }
.wide { overflow-x: auto; }
figure { margin: 10px 0 16px; }
.plots-row { display: flex; flex-wrap: wrap; gap: 0 28px; }
.plots-row figure { max-width: 360px; }
td.judged { color: #2e7d32; font-weight: bold; }
td.judged.bad { color: #b5452b; }
figcaption { color: #555; font-size: 12.5px; margin-top: 2px; }
svg.plot { display: block; max-width: 100%; height: auto; }
footer { margin-top: 28px; padding-top: 6px; border-top: 1px solid #c8d3de; color: #777;
  font-size: 11.5px; }
@page { size: A4; margin: 14mm 12mm 16mm; }
@media print {
  html { background: #fff; }
  body { max-width: none; padding: 0; font-size: 9.5pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  h1 { font-size: 16pt; }
  h2 { font-size: 12pt; margin-top: 14pt; break-after: avoid; page-break-after: avoid; }
  table, figure, .verdict, .summary { break-inside: avoid; page-break-inside: avoid; }
  p.note { break-before: avoid; page-break-before: avoid; font-size: 8.5pt; }
  caption { break-after: avoid; page-break-after: avoid; }
  table { font-size: 8.5pt; }
  th, td { padding: 2px 5px; }
  table.plan { font-size: 8pt; }
  .wide { overflow: visible; }
  footer { font-size: 8pt; }
}
)CSS";
}

// The program's name, the version and the title are plain text and are escaped here. The extra
// style is inserted as it is and must be valid CSS; coming last, it wins over a rule of the base
// stylesheet with equal specificity.
std::string page_head(const BuildConfig& config, std::string_view title,
                      std::string_view extra_style) {
  // The policy blocks whatever it does not name, so a script, an image file or a web font added to
  // the page would not load. Inline styles must be allowed, or the browser would ignore the
  // stylesheet below.
  constexpr const char* kPolicy = "default-src 'none'; style-src 'unsafe-inline'";
  // The charset stands first because browsers look for it near the start of the document, and the
  // page holds UTF-8 signs such as ± and ×. The policy comes before the style element, as it
  // governs what follows it.
  return "<head>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" "
         "content=\"" + std::string(kPolicy) + "\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"" + html_escaped(config.program_name) + " " +
         html_escaped(config.version) + "\">\n<title>" + html_escaped(title) +
         "</title>\n<style>" + std::string(page_style()) + std::string(extra_style) +
         "</style>\n</head>\n";
}

}  // namespace robust
