// The run sheet as a function of the factor set: its frame without a script, the level texts
// of each experiment from the L18 array, the empty cells, the run order and its seed, the
// escaping of the parameter file's texts, and the factors a first factor of three levels
// places. The page of a real run is parsed by tests/plan_page_check.py and rendered by a
// browser in tests/plan_e2e_test.cpp.
#include "results/plan_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "results/results_test_fixture.h"
#include "results/run_order.h"

namespace robust {
namespace {

std::string sheet_page(const RunState& st, int observations = 3, std::uint64_t seed = 1234) {
  const PlanSheet sheet{st.factors, st.plan, observations, seed, "01-02-2025", "13:04:05"};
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

// The body row of experiment j in the sheet.
std::string sheet_row(const std::string& page, int j) {
  const std::size_t sheet = page.find("<table id=\"run-sheet\"");
  const std::string head = "<tr><th scope=\"row\">" + std::to_string(j) + "</th>";
  const std::size_t at = page.find(head, sheet);
  if (sheet == std::string::npos || at == std::string::npos) return "";
  return page.substr(at, page.find("</tr>", at) - at);
}

TEST(PlanPage, OneSelfContainedDocumentWithoutAScript) {
  const std::string page = sheet_page(factors(8, false));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
  EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""),
            std::string::npos);
  for (const char* absent : {"<script", "<link", "<img", " src=", " href="})
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(<[^>]* on[a-z]+=)")));
  EXPECT_NE(page.find("@page { size: A4 landscape;"), std::string::npos);
  EXPECT_EQ(plan_page_file_name("WORK"), "WORK-plan.html");
}

// Experiment 10 of the L18 array is 2 1 1 3 3 2 2 1: with a two-level first factor on
// column 1, factor A at MID, B and C at LOW, D and E at HIGH, F and G at MID, H at LOW.
TEST(PlanPage, ARowSpellsOutTheLevelsOfTheArray) {
  const std::string row = sheet_row(sheet_page(factors(8, false)), 10);
  const std::vector<std::string> expected = {"MID", "LOW", "LOW", "HIGH", "HIGH", "MID", "MID",
                                             "LOW"};
  const std::vector<int> numbers = {2, 1, 1, 3, 3, 2, 2, 1};
  std::string cells;
  for (std::size_t f = 0; f < expected.size(); ++f)
    cells += "<td class=\"level\">" + expected[f] + "<span class=\"no\">" +
             std::to_string(numbers[f]) + "</span></td>";
  EXPECT_NE(row.find(cells), std::string::npos) << row;
  EXPECT_EQ(count(row, "<td class=\"obs\"></td>"), 3) << row;
}

// A first factor of three levels stands on column 2: experiment 4 (1 2 1 1 2 2 3 3) has A at
// MID, B and C at LOW, D and E at MID, F and G at HIGH; with seven factors there is no H.
TEST(PlanPage, AThreeLevelFirstFactorStandsOnColumnTwo) {
  const std::string page = sheet_page(factors(7, true), 10);
  const std::string row = sheet_row(page, 4);
  EXPECT_NE(row.find("<td class=\"level\">MID<span class=\"no\">2</span></td>"
                     "<td class=\"level\">LOW<span class=\"no\">1</span></td>"
                     "<td class=\"level\">LOW<span class=\"no\">1</span></td>"
                     "<td class=\"level\">MID<span class=\"no\">2</span></td>"
                     "<td class=\"level\">MID<span class=\"no\">2</span></td>"
                     "<td class=\"level\">HIGH<span class=\"no\">3</span></td>"
                     "<td class=\"level\">HIGH<span class=\"no\">3</span></td>"
                     "<td class=\"obs\">"),
            std::string::npos)
      << row;
  EXPECT_EQ(count(row, "<td class=\"obs\"></td>"), 10);
  EXPECT_EQ(page.find("SETTING H"), std::string::npos);
  EXPECT_NE(page.find("<th scope=\"col\">y<sub>10</sub></th>"), std::string::npos);
}

TEST(PlanPage, TheRunOrderIsTheSeedsAndThePagePrintsTheSeed) {
  const std::string page = sheet_page(factors(8, false), 3, 987654321);
  EXPECT_NE(page.find("<span id=\"seed\">987654321</span>"), std::string::npos);
  EXPECT_NE(page.find("--plan --html --seed 987654321 writes the same sheet again"),
            std::string::npos);
  const std::vector<int> sequence = run_sequence(987654321);
  std::string listed;
  for (const int j : sequence) listed += (listed.empty() ? "" : ", ") + std::to_string(j);
  EXPECT_NE(page.find("order: " + listed + ".</p>"), std::string::npos);
  const std::array<int, 19> places = run_places(sequence);
  for (int j = 1; j <= 18; ++j)
    EXPECT_NE(sheet_row(page, j).find("<td class=\"order\">" + std::to_string(places[j]) + "</td>"),
              std::string::npos)
        << j;
  EXPECT_NE(sheet_page(factors(8, false), 3, 1), sheet_page(factors(8, false), 3, 2));
}

TEST(PlanPage, TheParameterFilesTextsAreEscaped) {
  RunState st = factors(8, false);
  st.factors.TITLE = "<script>x</script> & \"Co\" 'n'";
  st.factors.factor[2].FDESC = "  <b>TEMP</b";
  st.factors.factor[2].LTEXT = {"", "a&b   ", "<i>   ", "°C>0  "};
  st.factors.factor[3].LTEXT[1] = "x\x01y   ";  // a control character
  const std::string page = sheet_page(st);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("<h1 id=\"title\">&lt;script&gt;x&lt;/script&gt; &amp; &quot;Co&quot; "
                      "&#39;n&#39;</h1>"),
            std::string::npos);
  EXPECT_NE(page.find("<title>&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("B &lt;b&gt;TEMP&lt;/b</th>"), std::string::npos);
  EXPECT_NE(page.find(">a&amp;b<span"), std::string::npos);
  EXPECT_NE(page.find(">&lt;i&gt;<span"), std::string::npos);
  EXPECT_NE(page.find(">°C&gt;0<span"), std::string::npos);
  EXPECT_NE(page.find("x\xEF\xBF\xBDy"), std::string::npos);
}

// A two-level first factor has no third level: an empty cell in the factors' table, never a
// level 3 in the sheet.
TEST(PlanPage, ATwoLevelFirstFactorHasNoThirdLevel) {
  const std::string page = sheet_page(factors(5, false));
  EXPECT_NE(page.find("<td>MID</td><td class=\"empty\"></td></tr>"), std::string::npos);
  for (int j = 1; j <= 18; ++j) {
    const std::string row = sheet_row(page, j);
    const std::string a = j <= 9 ? "LOW<span class=\"no\">1" : "MID<span class=\"no\">2";
    EXPECT_NE(row.find("<td class=\"order\">"), std::string::npos);
    EXPECT_NE(row.find("</td><td class=\"level\">" + a), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace robust
