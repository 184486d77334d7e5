/*
 * Builds an HTML table as text in three strings: the opening tag with its caption, the header rows
 * and the body rows. The free functions make the cells, each a pair of markup and classes; head()
 * and row() append in the order of the calls, and html() joins the three parts. Text cells, the id
 * and the caption are escaped here, while header labels, row names and finished cells go in as
 * they stand, so a caller must escape those first.
 */
#include "results/html_table.h"

#include "results/html_escape.h"

namespace robust {
namespace {

std::string class_attribute(std::string_view cls) {
  return cls.empty() ? std::string() : " class=\"" + std::string(cls) + "\"";
}

// Appends `<tag class="cls">` (no class attribute for an empty `cls`).
void open_tag(std::string& out, std::string_view tag, std::string_view cls) {
  out += '<';
  out += tag;
  if (!cls.empty()) {
    out += " class=\"";
    out += cls;
    out += '"';
  }
  out += '>';
}

}  // namespace

TableCell text_cell(std::string_view text, std::string_view cls) {
  return {html_escaped(text), std::string(cls)};
}

// The number is taken as markup without escaping, so it must hold no text of the input files.
TableCell number_cell(std::string number, bool marked) {
  return {std::move(number), marked ? "num marked" : "num"};
}

// The three bytes are the en dash in UTF-8.
TableCell none_cell() { return {"\xE2\x80\x93", "num none"}; }

TableCell significance_cell(bool significant) {
  return significant ? text_cell("yes", "flag marked") : text_cell("", "flag none");
}

HtmlTable::HtmlTable(std::string_view id, std::string_view cls, std::string_view caption) {
  open_ = "<table id=\"" + html_escaped(id) + "\"" + class_attribute(cls) + ">\n";
  if (!caption.empty()) open_ += "<caption>" + html_escaped(caption) + "</caption>\n";
}

HtmlTable& HtmlTable::head(const std::vector<std::string>& labels) {
  head_ += "<tr>";
  for (const std::string& label : labels) head_ += "<th scope=\"col\">" + label + "</th>";
  head_ += "</tr>\n";
  return *this;
}

HtmlTable& HtmlTable::row(std::string_view name_html, const std::vector<TableCell>& cells,
                          std::string_view row_cls) {
  open_tag(body_, "tr", row_cls);
  body_ += "<th scope=\"row\">";
  body_ += name_html;
  body_ += "</th>";
  for (const TableCell& cell : cells) {
    open_tag(body_, "td", cell.cls);
    body_ += cell.html;
    body_ += "</td>";
  }
  body_ += "</tr>\n";
  return *this;
}

// Without a call of head() the thead element is left out, while tbody is written even with no
// rows.
std::string HtmlTable::html() const {
  const std::string head = head_.empty() ? "" : "<thead>\n" + head_ + "</thead>\n";
  return open_ + head + "<tbody>\n" + body_ + "</tbody>\n</table>\n";
}

}  // namespace robust
