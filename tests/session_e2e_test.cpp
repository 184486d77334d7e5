// The session's own dialogue, end to end with a scripted standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

int count_lines(const std::string& transcript, const std::string& line) {
  int n = 0;
  for (const std::string& l : lines(transcript)) n += l == line;
  return n;
}

// A whole run of the example, with the given answer to the chart question and answers to the
// SN type question, through one optimum pass.
RunResult run_example(const std::string& chart, const std::vector<std::string>& sn_answers) {
  std::string input = chart + "\n\n\n";
  for (const std::string& answer : sn_answers) input += answer + "\n";
  input += "\n1,2,2,2,2,2,2,2\n1,1,1,1,1,1,1,1\n0,0,0,0,0,0,0,0\n\n";
  return run({.program = robust8(), .input = input, .example_files = {"KADO8.PAR", "KADO8.DAT"}});
}

TEST(SessionE2e, EndOfInputAtTheFirstEntryIsFatal) {
  for (const auto& [program, module] : {std::pair{robust8(), "QZ18X78"}, {robust6(), "QZ18X56"}}) {
    RunResult r = run({.program = program, .input = ""});
    EXPECT_EQ(r.exit_status, 1);
    std::vector<std::string> out = lines(mask_clock(r.transcript));
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], std::string("  THIS IS VERSION /") + module +
                          "/ - RELEASE DATE JAN 1995   TODAY MM-DD-YYYY");
    EXPECT_TRUE(std::regex_match(
        out.back(), std::regex(std::string("Input past end of file in module ") + module +
                               "  at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << out.back();
  }
}

// Only an answer that reads as exactly 1 asks for the chart; the chart's range line shows it.
TEST(SessionE2e, TheChartIsDrawnForAnAnswerOfOneOnly) {
  const struct {
    const char* answer;
    bool chart;
  } cases[] = {{"1", true}, {"1.0", true}, {"", false}, {"0", false}, {"2", false}, {"-1", false}};
  for (const auto& c : cases) {
    const RunResult r = run_example(c.answer, {"1"});
    EXPECT_EQ(r.exit_status, 0) << c.answer;
    EXPECT_EQ(r.transcript.find("  MAXFACT =") != std::string::npos, c.chart) << c.answer;
  }
}

// The SN type question is asked again, both lines, until the answer is 1 to 4; an empty answer
// is type 1. Type 4 has no type lines in the settings comparison, type 1 has.
TEST(SessionE2e, TheSnTypeQuestionIsAskedAgainOutsideOneToFour) {
  const std::string menu = " (1) SMALLER-THE-BETTER  (2) LARGER-THE-BETTER (3) NOMINAL-THE-BEST ";
  const std::string types = "     TYPE --> 1 (DEFAULT)    TYPE --> 2            TYPE --> 3      ";
  const struct {
    std::vector<std::string> answers;
    int asked;
    bool smaller_the_better;
  } cases[] = {
      {{""}, 1, true},
      {{"0", "5", "-3", "1"}, 4, true},
      {{"4"}, 1, false},
      {{"9", "4"}, 2, false},
  };
  for (const auto& c : cases) {
    const RunResult r = run_example("0", c.answers);
    EXPECT_EQ(r.exit_status, 0) << c.answers.size();
    EXPECT_EQ(count_lines(r.transcript, menu), c.asked) << c.answers.size();
    EXPECT_EQ(count_lines(r.transcript, types), c.asked) << c.answers.size();
    EXPECT_EQ(r.transcript.find(" FOR NOMINAL = ") != std::string::npos, c.smaller_the_better)
        << c.answers.size();
  }
}

// The closing list names files 1 to 7 and 9, not 8, which exists all the same. A parameter
// file named with a folder part (a file dropped onto the program from another folder) has the
// reports in the current folder all the same: the list says where that is.
TEST(SessionE2e, TheClosingListNamesEveryFileButTheEighthAndWhereTheyAre) {
  const struct {
    const char* typed;   // the parameter file's name as typed
    const char* folder;  // where the example files are
    bool says_where;
  } cases[] = {{"", "", false}, {"KADO8.PAR", "", false}, {"TRIAL/KADO8.PAR", "TRIAL", true},
               {"./KADO8.PAR", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string folder = c.folder;
    const RunResult r = run(
        {.program = robust8(),
         .input = script({"0", c.typed, "", "1", "", "1,2,2,2,2,2,2,2", "1,1,1,1,1,1,1,1",
                          "0,0,0,0,0,0,0,0", ""}),
         .prepare = [&](const std::string& work) {
           const std::filesystem::path to = std::filesystem::path(work) / folder;
           std::filesystem::create_directories(to);
           for (const char* name : {"KADO8.PAR", "KADO8.DAT"})
             std::filesystem::copy_file(std::filesystem::path(source_dir()) / "examples" / name,
                                        to / name);
         }});
    EXPECT_EQ(r.exit_status, 0) << r.transcript;
    const std::vector<std::string> out = lines(r.transcript);
    const std::string indent(26, ' ');
    std::vector<std::string> expected = {" ", " YOUR OUTPUT FILES ARE :- "};
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "9"})
      expected.push_back(indent + "KADO8" + digit + ".OUT");
    expected.push_back(indent + "     ^ FILE NUMBERS 1-9 APPENDED");
    if (c.says_where)
      expected.push_back(" THE REPORT FILES ARE IN " +
                         std::filesystem::canonical(r.folder).string());
    expected.push_back(" ");
    expected.push_back(" ");
    auto at = std::find(out.begin(), out.end(), " YOUR OUTPUT FILES ARE :- ");
    ASSERT_NE(at, out.end());
    ASSERT_GE(out.end() - at, static_cast<long>(expected.size()));
    EXPECT_EQ(std::vector<std::string>(at - 1, at - 1 + static_cast<long>(expected.size())),
              expected);
    EXPECT_EQ(r.files.count("KADO88.OUT"), 1u);
    // The stop report closes the transcript: two empty lines, then the report.
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 3], "");
    EXPECT_EQ(out[out.size() - 2], "");
    EXPECT_TRUE(std::regex_match(
        out.back(), std::regex("STOP in module QZ18X78  at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << out.back();
  }
}

}  // namespace
}  // namespace robust::e2e
