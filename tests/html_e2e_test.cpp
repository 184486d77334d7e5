// The report page end to end. A run with --json and --html writes both files, and
// tests/page_check.py (python3's own HTML parser) checks the page against the results file:
// its structure, every table cell, every plotted point, error bar and mean line on its
// plot's scale. Then: texts with markup in the input files, a run that ends at the
// additivity verdict, the closing list, and the ends at which no page is written or its
// writing fails (the interrupt: results_e2e_test.cpp). The page in a real browser:
// browser_e2e_test.cpp.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/python_readback.h"

namespace robust::e2e {
namespace {

void expect_no_temporary(const RunResult& r) {
  for (const auto& [name, content] : r.files) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

// The KADO8 example, its settings comparison with the nominal, the optimum, a new setting and
// one that leaves factor B out.
RunResult kado8_run(const std::vector<std::string>& args) {
  return run({.program = robust8(),
              .args = args,
              .input = script({"0", "", "", "", "", "1,2,2,2,2,2,2,2", "1,3,1,2,3,3,3,3",
                               "2,3,1,2,3,1,2,3", "1,0,1,2,3,3,3,3", "0,0,0,0,0,0,0,0"}),
              .example_files = {"KADO8.PAR", "KADO8.DAT"}});
}

class HtmlE2e : public testing::Test {
 protected:
  void SetUp() override {
    if (!have_python()) GTEST_SKIP() << "python3 is missing: the page is not read back";
  }
};

TEST_F(HtmlE2e, TheKado8PageAgreesWithItsResultsFile) {
  const RunResult r = kado8_run({"--json", "--html"});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  ASSERT_TRUE(r.files.contains("KADO8.html"));
  ASSERT_TRUE(r.files.contains("KADO8.json"));
  expect_no_temporary(r);
  EXPECT_EQ(page_problems(r, "KADO8"), "");
  // the KADO8 figures the README quotes, as the page shows them: against the replicate error
  // of the S/N ratios every factor and the A x B interaction are found (results_e2e_test.cpp)
  const std::string& page = r.files.at("KADO8.html");
  EXPECT_NE(page.find("<p class=\"summary\" id=\"roles-summary\">Set A, B, C, D, E, F, G, H for "
                      "robustness: their levels move the S/N ratio"),
            std::string::npos);
  EXPECT_NE(page.find("A and B interact on the S/N ratio: set them together; their best pair of "
                      "levels is A1 B3 (17.08 dB)."),
            std::string::npos);
  EXPECT_NE(page.find("At the optimum levels A1 B3 C1 D2 E3 F3 G3 H3 the S/N ratio predicted from "
                      "the effects found (the cell of A \xC3\x97 B, C, D, E, F, G, H) is 24.84 dB, "
                      "between 24.15 and 25.53 dB with 95 % confidence; one confirmation "
                      "experiment of 4 observations should give between 23.86 and 25.82 dB."),
            std::string::npos);
  EXPECT_NE(page.find("Every factor has an effect found"), std::string::npos);
  // the pooled analysis's prediction, labelled optimistic: 23.53 dB from A, B, C, E, F, G
  EXPECT_NE(page.find("<tr><th scope=\"row\">Optimum</th><td class=\"levels\">A, B, C, E, F, "
                      "G</td><td class=\"num\">23.53</td>"),
            std::string::npos);
  EXPECT_NE(page.find("The error mean square is 1.123 % of the factor sum of squares, which "
                      "the rule calls excellent additivity."),
            std::string::npos);
  EXPECT_EQ(page.find("precision-warning"), std::string::npos);
}

// S/N ratios 39.9 + 0.02 d (larger-the-better, one observation y = 10^(S/20) per
// experiment, d the deviations 5 4 3 0 -1 -2 -2 -3 -4 3 2 1 2 1 0 -2 -3 -4): single
// precision loses the error, and the page says so under the analysis of variance.
TEST_F(HtmlE2e, APageWhoseReportsLostTheErrorSaysSo) {
  const int d[18] = {5, 4, 3, 0, -1, -2, -2, -3, -4, 3, 2, 1, 2, 1, 0, -2, -3, -4};
  std::string dat = "YIELD\r\nPCT\r\n1\r\n0\r\n";
  for (int v : d) dat += std::to_string(std::pow(10.0, (39.9 + 0.02 * v) / 20)) + "\r\n";
  std::string par = "SMALL SPREAD\r\n8\r\nA,SUPPLIER,2,ONE,TWO\r\n";
  for (char letter = 'B'; letter <= 'H'; ++letter)
    par += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MID,HIGH\r\n";
  par += "0,0\r\n";
  const RunResult r = run({.program = robust8(),
                           .args = {"--json", "--html", "SPREAD.PAR", "SPREAD.DAT"},
                           .input = script({"0", "2", "", "1,1,1,1,1,1,1,1", "0,0,0,0,0,0,0,0"}),
                           .files = {{"SPREAD.PAR", par}, {"SPREAD.DAT", dat}}});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_EQ(page_problems(r, "SPREAD"), "");
  EXPECT_NE(r.files.at("SPREAD.html").find("id=\"precision-warning\""), std::string::npos);
}

// Every experiment's four observations equal (KADO8's first of each, four times): no
// replicate error of the S/N ratios, and no variation within the experiments to test the
// mean against. The page says the effects on the mean were not tested, claims no verdict on
// them, and gives the mean no interval of its expected value (page_check.py).
TEST_F(HtmlE2e, EqualObservationsLeaveTheMeanUntested) {
  const char* y[18] = {"0.349", "0.192", "0.152", "0.130", "0.116", "0.441",
                       "0.145", "0.144", "0.163", "0.151", "0.276", "0.423",
                       "0.107", "0.372", "0.202", "0.201", "0.153", "0.348"};
  std::string dat = "WARPAGE\r\nMM\r\n4\r\n0\r\n";
  for (const char* v : y)
    dat += std::string(v) + ", " + v + ", " + v + ", " + v + "\r\n";
  const RunResult r = run({.program = robust8(),
                           .args = {"--batch", "--json", "--html", "--sn-type", "1", "--nominal",
                                    "1,2,2,2,2,2,2,2", "KADO8.PAR", "EQUAL.DAT"},
                           .files = {{"EQUAL.DAT", dat}},
                           .example_files = {"KADO8.PAR"}});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_EQ(page_problems(r, "KADO8"), "");
  const std::string& page = r.files.at("KADO8.html");
  EXPECT_NE(page.find("they are not tested."), std::string::npos);
  EXPECT_EQ(page.find("tested against the variation"), std::string::npos);
}

// robust6 on its example: six three-level factors (no interaction plot), nominal-the-best.
TEST_F(HtmlE2e, TheKado6PageAgreesWithItsResultsFile) {
  const RunResult r = run({.program = robust6(),
                           .args = {"--html", "--json"},
                           .input = script({"0", "", "", "3", "", "2,2,2,2,2,2", "1,1,1,1,1,1",
                                            "0,0,0,0,0,0"}),
                           .example_files = {"KADO6.PAR", "KADO6.DAT"}});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_EQ(page_problems(r, "KADO6"), "");
  EXPECT_EQ(r.files.at("KADO6.html").find("plot-interaction"), std::string::npos);
}

// A title, factor names and level texts that look like markup: the page shows them as the
// results file has them (as typed), and they make no element of their own.
TEST_F(HtmlE2e, TextsWithMarkupShowAsTyped) {
  std::string par = "<script>alert(\"x\")</script> & 'it' \"q\"\r\n8\r\n"
                    "A,<GATE>,2,<i>,a&b\r\n"
                    "B,\"<b>M&T</b>\",3,'q',<u>,</td>\r\n";
  for (char letter = 'C'; letter <= 'H'; ++letter)
    par += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MID,HIGH\r\n";
  par += "0,0\r\n";
  const RunResult r = run({.program = robust8(),
                           .args = {"--json", "--html", "MARKUP.PAR", "KADO8.DAT"},
                           .input = script({"0", "", "", "1,2,2,2,2,2,2,2", "0,0,0,0,0,0,0,0"}),
                           .files = {{"MARKUP.PAR", par}},
                           .example_files = {"KADO8.DAT"}});
  ASSERT_TRUE(r.files.contains("MARKUP.html")) << r.transcript;
  EXPECT_EQ(page_problems(r, "MARKUP"), "");
  const std::string& page = r.files.at("MARKUP.html");
  for (const char* raw : {"<script", "<GATE>", "<i>", "<b>", "<u>", "</td></td>"})
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  for (const char* escaped :
       {"<h1 id=\"title\">&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;it&#39; "
        "&quot;q&quot;</h1>",
        "<td>&lt;b&gt;M&amp;T&lt;/b&gt;</td>", "<td>&#39;q&#39;</td>", "<td>&lt;/td&gt;</td>",
        ">&lt;GATE&gt;</text>"})
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
}

// The early end at the additivity verdict (the fourth form; the fixture of the results file's
// test, ADDRATIO 0.5): the page has what was computed up to the verdict and says why it stops.
std::string failure_par() {
  std::string text = "LIFE TEST\r\n8\r\nA,SUPPLIER,2,ONE,TWO\r\n";
  for (char letter = 'B'; letter <= 'H'; ++letter)
    text += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MID,HIGH\r\n";
  return text + "0,0\r\n";
}

std::string failure_dat() {
  const char* y[18] = {"10000", "10000", "10000", "10", "10", "10", "10", "10", "10",
                       "100",   "100",   "100",   "1000", "1000", "1000", "10", "10", "10"};
  std::string text = "LIFE\r\nH\r\n1\r\n0\r\n";
  for (const char* v : y) text += std::string(v) + "\r\n";
  return text;
}

TEST_F(HtmlE2e, AnEarlyEndAtTheAdditivityVerdictShowsWhatWasComputed) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--json", "--html", "LIFE.PAR", "LIFE.DAT"},
                           .input = script({"0", "4"}),
                           .files = {{"LIFE.PAR", failure_par()}, {"LIFE.DAT", failure_dat()}}});
  EXPECT_EQ(r.exit_status, 3);
  EXPECT_NE(r.transcript.find("% INDICATING failure OF ADDITIVITY"), std::string::npos);
  ASSERT_TRUE(r.files.contains("LIFE.html"));
  expect_no_temporary(r);
  EXPECT_EQ(page_problems(r, "LIFE"), "");
  const std::string& page = r.files.at("LIFE.html");
  EXPECT_NE(page.find("The error mean square is 50.00 % of the factor sum of squares, which "
                      "the rule calls failure of additivity. Above 25 % the analysis stops here"),
            std::string::npos);
  EXPECT_NE(page.find("<p class=\"notice\" id=\"early-end\">This run ended at the additivity "
                      "verdict (failure of additivity)"),
            std::string::npos);
  EXPECT_EQ(page.find("<section id=\"prediction\">"), std::string::npos);
}

// The page follows file 9, or the results file when there is one, in the same column.
struct ListCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> after_file_9;
};

const ListCase kListCases[] = {
    {"PageAlone", {"--html"}, {"KADO8.html"}},
    {"AfterTheResultsFile", {"--json", "--html"}, {"KADO8.json", "KADO8.html"}},
    {"InThatOrderWhateverTheOptionsOrder", {"--html", "--json"}, {"KADO8.json", "KADO8.html"}},
};

class HtmlClosingList : public testing::TestWithParam<ListCase> {};

TEST_P(HtmlClosingList, NamesThePage) {
  const RunResult r = kado8_run(GetParam().args);
  const std::string indent(26, ' ');
  std::string list = indent + "KADO89.OUT\n";
  for (const std::string& name : GetParam().after_file_9) list += indent + name + "\n";
  list += indent + "     ^ FILE NUMBERS 1-9 APPENDED\n";
  EXPECT_NE(r.transcript.find(list), std::string::npos) << r.transcript;
  for (const std::string& name : GetParam().after_file_9) EXPECT_TRUE(r.files.contains(name));
}

INSTANTIATE_TEST_SUITE_P(Options, HtmlClosingList, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------
// When no page is written, and when writing it fails.

const std::vector<std::string> kDialogue = {"0", "", "", "", "", "1,2,2,2,2,2,2,2",
                                            "0,0,0,0,0,0,0,0"};

TEST(HtmlEnds, NoPageWithoutTheOption) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--json"},
                           .input = script(kDialogue),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_FALSE(r.files.contains("KADO8.html"));
  EXPECT_EQ(r.transcript.find("KADO8.html"), std::string::npos);
}

// The console input ends in the settings comparison: no page, and an earlier one stays.
TEST(HtmlEnds, NoPageAfterAFatalError) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--html"},
                           .input = script({"0", "", "", "", "", "1,2,2,2,2,2,2,2"}),
                           .files = {{"KADO8.html", "EARLIER"}},
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.transcript.find("Input past end of file"), std::string::npos);
  EXPECT_EQ(r.files.at("KADO8.html"), "EARLIER");
  expect_no_temporary(r);
}

// A folder of the page's name: a fatal error naming the page and the reason, after the
// results file was written; the reports are complete and in place.
TEST(HtmlEnds, AFailedWriteIsFatalAndNamesThePage) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--html", "--json"},
                           .input = script(kDialogue),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"},
                           .prepare = [](const std::string& folder) {
                             ::mkdir((folder + "/KADO8.html").c_str(), 0755);
                           }});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_TRUE(std::regex_search(
      r.transcript, std::regex("\nCannot write KADO8.html: Is a directory in module QZ18X78  at "
                               "address [0-9A-F]{4}:[0-9A-F]{4}\n")))
      << r.transcript;
  EXPECT_TRUE(r.files.contains("KADO8.json"));
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(r.files.contains("KADO8" + std::to_string(n) + ".OUT"));
  EXPECT_EQ(r.transcript.find("YOUR OUTPUT FILES"), std::string::npos);
  expect_no_temporary(r);
}

// A full disk, as the file size limit makes it: the earlier page stays.
TEST(HtmlEnds, AWriteCutShortKeepsTheEarlierPage) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--html"},
                           .input = script(kDialogue),
                           .files = {{"KADO8.html", "EARLIER"}},
                           .example_files = {"KADO8.PAR", "KADO8.DAT"},
                           .file_size_limit = 20000});  // above every report, below the page
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.transcript.find("Cannot write KADO8.html: File too large"), std::string::npos)
      << r.transcript;
  EXPECT_EQ(r.files.at("KADO8.html"), "EARLIER");
  expect_no_temporary(r);
}

}  // namespace
}  // namespace robust::e2e
