// A table of the HTML page: header cells for the columns and for each row's name, numbers
// aligned on the right, marks by class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace robust {

// One cell: its content as markup (already escaped) and its classes.
struct TableCell {
  std::string html;
  std::string cls;  // "num", "num marked", ... ; empty for plain text
};

// A cell holding plain `text`, escaped.
TableCell text_cell(std::string_view text, std::string_view cls = "");
// A number as the page shows it; `marked` adds the class "marked" (bold, shaded).
TableCell number_cell(std::string number, bool marked = false);
// A dash, for a figure that does not exist.
TableCell none_cell();
// "yes" for a significant effect, empty otherwise.
TableCell significance_cell(bool significant);

class HtmlTable {
 public:
  // `id` and `cls` as the attributes of <table>; `caption` plain text.
  HtmlTable(std::string_view id, std::string_view cls, std::string_view caption);

  // A row of column headers (<th scope="col">), each given as markup; an empty label makes an
  // empty header cell. Several calls make several header rows.
  HtmlTable& head(const std::vector<std::string>& labels);
  // A body row: its name as a row header (<th scope="row">, markup), then its cells.
  HtmlTable& row(std::string_view name_html, const std::vector<TableCell>& cells,
                 std::string_view row_cls = "");

  std::string html() const;

 private:
  std::string open_;
  std::string head_;
  std::string body_;
};

}  // namespace robust
