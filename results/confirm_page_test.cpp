// The confirmation sheet as a function of its setting, its counts and a prediction: the
// setting in level texts, a row of empty cells per experiment, the comparison left blank
// without a prediction and filled with one (a prediction made up here: the statistics of a
// study give it in a run), the escaping of every text. A real run's sheet is parsed by
// tests/plan_page_check.py and printed by a browser in tests/plan_e2e_test.cpp.
#include "results/confirm_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "results/results_test_fixture.h"

namespace robust {
namespace {

RunState eight_factors() {
  RunState st;
  test::set_up_factors(st, 8, false);
  return st;
}

ConfirmSheet sheet_of(const RunState& st, int runs = 3, int observations = 3) {
  ConfirmSheet sheet{st.factors, {}, runs, observations, "01-02-2025", "13:04:05"};
  const std::int16_t levels[] = {2, 3, 1, 2, 3, 3, 3, 3};
  for (int f = 1; f <= 8; ++f) sheet.levels[f] = levels[f - 1];
  return sheet;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The markup of table `id`.
std::string table(const std::string& page, const std::string& id) {
  const std::size_t at = page.find("<table id=\"" + id + "\"");
  if (at == std::string::npos) return "";
  return page.substr(at, page.find("</table>", at) - at);
}

std::string level(const std::string& text, int number) {
  return "<td class=\"level\"><div class=\"lv\"><span class=\"text\">" + text +
         "</span><span class=\"no\">" + std::to_string(number) + "</span></div></td>";
}

// The frame of every sheet (results/sheet_parts.h) is tested with the run sheet; here, that
// nothing of this page's own parts runs or fetches anything.
TEST(ConfirmPage, OneSelfContainedDocumentWithoutAScript) {
  const RunState st = eight_factors();
  const std::string page = confirm_page(config_8factor(), sheet_of(st));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n") && page.ends_with("</body>\n</html>\n"));
  EXPECT_FALSE(std::regex_search(
      page, std::regex(R"(<script|<link|<img| src=| href=| style=|<[^>]* on[a-z]+=)")));
  EXPECT_EQ(confirm_page_file_name("WORK"), "WORK-confirm.html");
}

// The setting 2,3,1,2,3,3,3,3 in the texts of the fixture's levels, each with its number;
// one row per experiment, its cells empty.
TEST(ConfirmPage, TheSettingInLevelTextsAndARowPerExperiment) {
  const RunState st = eight_factors();
  const std::string page = confirm_page(config_8factor(), sheet_of(st, 4, 5));
  EXPECT_NE(table(page, "confirm-setting")
                .find("<tr><th scope=\"row\">Level</th>" + level("MID", 2) + level("HIGH", 3) +
                      level("LOW", 1) + level("MID", 2) + level("HIGH", 3) + level("HIGH", 3) +
                      level("HIGH", 3) + level("HIGH", 3) + "</tr>"),
            std::string::npos)
      << table(page, "confirm-setting");
  EXPECT_NE(page.find("<span id=\"setting-levels\">2,3,1,2,3,3,3,3</span>"), std::string::npos);
  const std::string runs = table(page, "confirm-sheet");
  const std::string cells = "<td class=\"obs\"></td><td class=\"obs\"></td><td class=\"obs\"></td>"
                            "<td class=\"obs\"></td><td class=\"obs\"></td><td class=\"remarks\"></td>";
  for (int run = 1; run <= 4; ++run)
    EXPECT_NE(runs.find("<tr><th scope=\"row\">" + std::to_string(run) + "</th>" + cells + "</tr>"),
              std::string::npos)
        << run;
  EXPECT_EQ(count(runs, "<tr><th scope=\"row\">"), 4);
  EXPECT_NE(runs.find("y<sub>5</sub></th><th scope=\"col\">Remarks</th>"), std::string::npos);
  EXPECT_NE(page.find("Run 4 confirmation experiments at this setting, each with 5 observations"),
            std::string::npos);
  const std::string one = confirm_page(config_8factor(), sheet_of(st, 1, 1));
  EXPECT_NE(one.find("Run 1 confirmation experiment at this setting, each with 1 observation "),
            std::string::npos);
  EXPECT_NE(one.find("<th scope=\"col\">Measured</th>"), std::string::npos);
}

// Without a prediction every figure of the comparison is a cell to write in, and the note
// says what to write there.
TEST(ConfirmPage, WithoutAPredictionTheComparisonIsBlank) {
  const RunState st = eight_factors();
  const std::string page = confirm_page(config_8factor(), sheet_of(st));
  const std::string comparison = table(page, "confirm-prediction");
  const std::string blank = "<td class=\"fill\"></td>";
  EXPECT_NE(comparison.find("<tr><th scope=\"row\">S/N ratio, dB</th>" + blank + blank + blank +
                            blank + blank + "</tr>"),
            std::string::npos)
      << comparison;
  EXPECT_NE(comparison.find("<tr><th scope=\"row\">Mean</th>" + blank + blank + blank + blank +
                            blank + "</tr>"),
            std::string::npos);
  EXPECT_EQ(comparison.find("given"), std::string::npos);
  EXPECT_NE(page.find("Without the study&#39;s figures: write in the predicted S/N ratio and "
                      "mean at this setting and their intervals for 3 confirmation "
                      "experiments."),
            std::string::npos);
  EXPECT_NE(page.find("Average of the 3 measured"), std::string::npos);
}

// A prediction made up for the test: the S/N ratio 12.3456 dB within [10.1, 14.59], shown
// with two decimals; the mean 0.31234 mm within [0.28706, 0.33762], with the four decimals
// that give its largest figure four significant digits.
TEST(ConfirmPage, APredictionIsShownToCompareWith) {
  const RunState st = eight_factors();
  ConfirmSheet sheet = sheet_of(st, 5);
  sheet.prediction = ConfirmPrediction{PredictedFigure{12.3456, 10.1, 14.59},
                                       PredictedFigure{0.31234, 0.28706, 0.33762}, "mm", 95};
  const std::string page = confirm_page(config_8factor(), sheet);
  const std::string comparison = table(page, "confirm-prediction");
  const std::string blank = "<td class=\"fill\"></td>";
  EXPECT_NE(comparison.find("<tr><th scope=\"row\">S/N ratio, dB</th><td class=\"num given\">12.35"
                            "</td><td class=\"num given\">10.10</td><td class=\"num given\">14.59"
                            "</td>" + blank + blank + "</tr>"),
            std::string::npos)
      << comparison;
  EXPECT_NE(comparison.find("<tr><th scope=\"row\">Mean, mm</th><td class=\"num given\">0.3123"
                            "</td><td class=\"num given\">0.2871</td><td class=\"num given\">"
                            "0.3376</td>" + blank + blank + "</tr>"),
            std::string::npos)
      << comparison;
  EXPECT_NE(page.find("The prediction at this setting, and the interval the average of the 5 "
                      "confirmation experiments is expected in (95 %)"),
            std::string::npos);
  EXPECT_EQ(page.find("Without the study&#39;s figures"), std::string::npos);

  // Only the S/N ratio predicted: the mean's figures stay to write in.
  sheet.prediction->mean.reset();
  const std::string sn_only = table(confirm_page(config_8factor(), sheet), "confirm-prediction");
  EXPECT_NE(sn_only.find("<tr><th scope=\"row\">Mean, mm</th>" + blank + blank + blank), std::string::npos);
}

TEST(ConfirmPage, EveryTextIsEscaped) {
  RunState st = eight_factors();
  st.factors.TITLE = "<script>x</script> & Co";
  st.factors.factor[1].FDESC = "  <b>GATE</b";
  st.factors.factor[1].LTEXT[2] = "<i>&  ";
  ConfirmSheet sheet = sheet_of(st);
  sheet.response = "<u>warp</u> \"mm\"";
  sheet.prediction = ConfirmPrediction{PredictedFigure{1, 0, 2}, PredictedFigure{1, 0, 2},
                                       "<em>mm", 95};
  const std::string page = confirm_page(config_8factor(), sheet);
  for (const char* absent : {"<script>", "<b>", "<i>", "<u>", "<em>"})
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  EXPECT_NE(page.find("<h1 id=\"title\">&lt;script&gt;x&lt;/script&gt; &amp; Co</h1>"),
            std::string::npos);
  EXPECT_NE(page.find("<span class=\"key\">A</span> &lt;b&gt;GATE&lt;/b</th>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"text\">&lt;i&gt;&amp;</span>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"response given\">&lt;u&gt;warp&lt;/u&gt; &quot;mm&quot;</td>"),
            std::string::npos);
  EXPECT_NE(page.find("<th scope=\"row\">Mean, &lt;em&gt;mm</th>"), std::string::npos);
}

}  // namespace
}  // namespace robust
