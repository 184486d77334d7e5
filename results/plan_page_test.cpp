// The run sheet as a function of the factor set: its frame without a script, the rows in the
// seed's run order with each experiment's number and the level texts of the L18 array, the
// numbers apart from the texts, the empty cells, the heading to fill in, the escaping of the
// parameter file's texts and the response, and the factors a first factor of three levels
// places. The page of a real run is parsed by tests/plan_page_check.py and printed by a
// browser in tests/plan_e2e_test.cpp, where tests/sheet_pdf_check.py measures its cells.
#include "results/plan_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "results/results_test_fixture.h"
#include "results/run_order.h"

namespace robust {
namespace {

std::string sheet_page(const RunState& st, int observations = 3, std::uint64_t seed = 1234,
                       const std::string& response = "") {
  const PlanSheet sheet{st.factors, st.plan, observations, seed, "01-02-2025", "13:04:05",
                        response};
  return plan_page(config_8factor(), sheet);
}

RunState factors(int nf, bool three_level_first) {
  RunState st;
  test::set_up_factors(st, nf, three_level_first);
  return st;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The body row of the sheet that starts with `head` after the run order, or "".
std::string sheet_row_where(const std::string& page, const std::string& head) {
  const std::size_t sheet = page.find("<table id=\"run-sheet\"");
  const std::size_t at = sheet == std::string::npos ? sheet : page.find(head, sheet);
  if (at == std::string::npos) return "";
  const std::size_t start = page.rfind("<tr>", at);
  return page.substr(start, page.find("</tr>", at) - start);
}

// The row of experiment j.
std::string experiment_row(const std::string& page, int j) {
  return sheet_row_where(page, "</th><td class=\"expt\">" + std::to_string(j) + "</td>");
}

std::string level(const std::string& text, int number) {
  return "<td class=\"level\"><div class=\"lv\"><span class=\"text\">" + text +
         "</span><span class=\"no\">" + std::to_string(number) + "</span></div></td>";
}

TEST(PlanPage, OneSelfContainedDocumentWithoutAScript) {
  const std::string page = sheet_page(factors(8, false));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
  EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""),
            std::string::npos);
  for (const char* absent : {"<script", "<link", "<img", " src=", " href=", " style="})
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(<[^>]* on[a-z]+=)")));
  EXPECT_NE(page.find("@page { size: A4 landscape;"), std::string::npos);
  EXPECT_EQ(plan_page_file_name("WORK"), "WORK-plan.html");
}

// Experiment 10 of the L18 array is 2 1 1 3 3 2 2 1: with a two-level first factor on
// column 1, factor A at MID, B and C at LOW, D and E at HIGH, F and G at MID, H at LOW; then
// three empty cells and one for remarks.
TEST(PlanPage, ARowSpellsOutTheLevelsOfTheArray) {
  const std::string row = experiment_row(sheet_page(factors(8, false)), 10);
  const std::vector<std::string> expected = {"MID", "LOW", "LOW", "HIGH", "HIGH", "MID", "MID",
                                             "LOW"};
  const std::vector<int> numbers = {2, 1, 1, 3, 3, 2, 2, 1};
  std::string cells = "<td class=\"expt\">10</td>";
  for (std::size_t f = 0; f < expected.size(); ++f) cells += level(expected[f], numbers[f]);
  cells += "<td class=\"obs\"></td><td class=\"obs\"></td><td class=\"obs\"></td>"
           "<td class=\"remarks\"></td>";
  EXPECT_TRUE(row.ends_with(cells)) << row;
}

// A first factor of three levels stands on column 2: experiment 4 (1 2 1 1 2 2 3 3) has A at
// MID, B and C at LOW, D and E at MID, F and G at HIGH; with seven factors there is no H.
TEST(PlanPage, AThreeLevelFirstFactorStandsOnColumnTwo) {
  const std::string page = sheet_page(factors(7, true), 10);
  const std::string row = experiment_row(page, 4);
  EXPECT_NE(row.find(level("MID", 2) + level("LOW", 1) + level("LOW", 1) + level("MID", 2) +
                     level("MID", 2) + level("HIGH", 3) + level("HIGH", 3) + "<td class=\"obs\">"),
            std::string::npos)
      << row;
  EXPECT_EQ(count(row, "<td class=\"obs\"></td>"), 10);
  EXPECT_EQ(page.find("SETTING H"), std::string::npos);
  EXPECT_NE(page.find("<th scope=\"col\">y<sub>10</sub></th><th scope=\"col\">Remarks</th>"),
            std::string::npos);
}

// The rows stand in the order to run them: row k is the k-th of the seed's sequence, with its
// run order as the row's header and its experiment number beside it.
TEST(PlanPage, TheRowsAreInTheSeedsRunOrder) {
  const std::string page = sheet_page(factors(8, false), 3, 987654321);
  EXPECT_NE(page.find("<span id=\"seed\">987654321</span>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"kind\">Run sheet, seed 987654321</span>"), std::string::npos);
  EXPECT_NE(page.find("--plan --html --seed 987654321 gives the same order again"),
            std::string::npos);
  EXPECT_NE(page.find("<th scope=\"col\">Run</th><th scope=\"col\">Expt</th>"), std::string::npos);
  const std::vector<int> sequence = run_sequence(987654321);
  const std::size_t body = page.find("<tbody>", page.find("<table id=\"run-sheet\""));
  std::size_t at = body;
  for (int k = 1; k <= 18; ++k) {
    const std::string head = "<tr><th scope=\"row\">" + std::to_string(k) +
                             "</th><td class=\"expt\">" + std::to_string(sequence[k - 1]) + "</td>";
    const std::size_t row = page.find("<tr>", at + 1);
    EXPECT_EQ(page.compare(row, head.size(), head), 0) << k << ": " << page.substr(row, 80);
    at = row;
  }
  EXPECT_EQ(count(page.substr(body), "<td class=\"expt\">"), 18);
  EXPECT_NE(sheet_page(factors(8, false), 3, 1), sheet_page(factors(8, false), 3, 2));
}

// The heading of the sheet: the response as given, or a blank line; the date, the operator
// and the machine always blank.
TEST(PlanPage, TheHeadingHoldsTheResponseOrABlankLine) {
  const std::string blank = sheet_page(factors(8, false));
  EXPECT_NE(blank.find("<th scope=\"row\">Response</th><td class=\"response blank\"><span "
                       "class=\"hint\">name and unit</span></td>"),
            std::string::npos);
  for (const char* field : {"Date</th><td class=\"date blank\"></td>",
                            "Operator</th><td class=\"operator blank\"></td>",
                            "Machine</th><td class=\"machine blank\"></td>"})
    EXPECT_NE(blank.find(field), std::string::npos) << field;
  EXPECT_NE(blank.find("<td>to fill in on the sheet</td>"), std::string::npos);
  EXPECT_EQ(sheet_page(factors(8, false), 3, 1234, "   "), blank);

  const std::string given = sheet_page(factors(8, false), 3, 1234, "Warpage of the flange, mm");
  EXPECT_NE(given.find("<td class=\"response given\">Warpage of the flange, mm</td>"),
            std::string::npos);
  EXPECT_NE(given.find("<th scope=\"row\">Response</th><td>Warpage of the flange, mm</td>"),
            std::string::npos);
}

TEST(PlanPage, TheParameterFilesTextsAndTheResponseAreEscaped) {
  RunState st = factors(8, false);
  st.factors.TITLE = "<script>x</script> & \"Co\" 'n'";
  st.factors.factor[2].FDESC = "  <b>TEMP</b";
  st.factors.factor[2].LTEXT = {"", "a&b   ", "<i>   ", "°C>0  "};
  st.factors.factor[3].LTEXT[1] = "x\x01y   ";  // a control character
  const std::string page = sheet_page(st, 3, 1234, "<u>mm</u> & \"µm\"");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_EQ(page.find("<u>"), std::string::npos);
  EXPECT_NE(page.find("<h1 id=\"title\">&lt;script&gt;x&lt;/script&gt; &amp; &quot;Co&quot; "
                      "&#39;n&#39;</h1>"),
            std::string::npos);
  EXPECT_NE(page.find("<title>&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"title\">&lt;script&gt;x"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"key\">B</span> &lt;b&gt;TEMP&lt;/b</th>"), std::string::npos);
  EXPECT_NE(page.find(">a&amp;b</span>"), std::string::npos);
  EXPECT_NE(page.find(">&lt;i&gt;</span>"), std::string::npos);
  EXPECT_NE(page.find(">°C&gt;0</span>"), std::string::npos);
  EXPECT_NE(page.find("x\xEF\xBF\xBDy"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"response given\">&lt;u&gt;mm&lt;/u&gt; &amp; &quot;µm&quot;</td>"),
            std::string::npos);
}

// A two-level first factor has no third level: an empty cell in the factors' table, never a
// level 3 in the sheet.
TEST(PlanPage, ATwoLevelFirstFactorHasNoThirdLevel) {
  const std::string page = sheet_page(factors(5, false));
  EXPECT_NE(page.find("<td>MID</td><td class=\"empty\"></td></tr>"), std::string::npos);
  for (int j = 1; j <= 18; ++j) {
    const std::string row = experiment_row(page, j);
    const std::string a = j <= 9 ? level("LOW", 1) : level("MID", 2);
    EXPECT_NE(row.find("<td class=\"expt\">" + std::to_string(j) + "</td>" + a), std::string::npos)
        << row;
  }
}

}  // namespace
}  // namespace robust
