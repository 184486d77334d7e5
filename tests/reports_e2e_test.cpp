// The report file set and the plan tables, end to end: the nine files a run leaves (names,
// title blocks with one date and time, CR LF line ends, file 8 without a title block), Tables
// 4.1 to 4.3 of the example experiments and of a seven-factor three-level file, and the
// listing of the files on the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

// The examples with their default files and the given SN type, through the settings
// comparison (nominal, optimum, the end by zeros) to the stop report.
RunResult run_example(const std::string& program, const std::string& base, const std::string& sn,
                      const std::string& nominal, const std::string& zeros,
                      const std::string& parameter_entry = "") {
  return run({.program = program,
              .input = script({"0", parameter_entry, "", sn, "", nominal, nominal, zeros}),
              .example_files = {base + ".PAR", base + ".DAT"}});
}

std::vector<std::string> report(const RunResult& r, const std::string& name) {
  const auto file = r.files.find(name);
  if (file == r.files.end()) {
    ADD_FAILURE() << name << " was not written";
    return {};
  }
  return crlf_lines(file->second);
}

// The lines of `lines` from the first one equal to `first`, `count` of them.
std::vector<std::string> block(const std::vector<std::string>& lines, const std::string& first,
                               std::size_t count) {
  const auto begin = std::find(lines.begin(), lines.end(), first);
  if (begin == lines.end()) return {"<no line [" + first + "]>"};
  const auto end = lines.end() - begin < static_cast<long>(count) ? lines.end() : begin + count;
  return {begin, end};
}

const std::regex kTitleLine(
    R"( TAGUCHI METHOD\.   L18 EXPT\.\.\.\.VORN  \d\d-\d\d-\d\d\d\d  \d\d:\d\d:\d\d)");

// Every file 1 to 9 exists with CR LF lines; files 1 to 7 and 9 begin with the same title
// block, file 8 with none.
void expect_report_set(const RunResult& r, const std::string& base, const std::string& title) {
  std::vector<std::string> names;
  for (const auto& [name, content] : r.files)
    if (name.ends_with(".OUT")) names.push_back(name);
  std::vector<std::string> expected;
  for (int n = 1; n <= 9; ++n) expected.push_back(base + std::to_string(n) + ".OUT");
  EXPECT_EQ(names, expected);

  std::string first_title_line;
  for (int n = 1; n <= 9; ++n) {
    const std::string name = base + std::to_string(n) + ".OUT";
    const std::vector<std::string> lines = report(r, name);
    for (const std::string& line : lines)
      EXPECT_FALSE(line.ends_with("<bare LF>") || line.ends_with("<missing CR LF>"))
          << name << ": [" << line << "]";
    if (n == 8) {
      ASSERT_FALSE(lines.empty()) << name;
      EXPECT_FALSE(std::regex_match(lines[0], kTitleLine)) << name;
      continue;
    }
    ASSERT_GE(lines.size(), 4u) << name;
    EXPECT_TRUE(std::regex_match(lines[0], kTitleLine)) << name << ": [" << lines[0] << "]";
    if (first_title_line.empty()) first_title_line = lines[0];
    EXPECT_EQ(lines[0], first_title_line) << name << ": one date and time for all files";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4),
              (std::vector<std::string>{"", title, ""}))
        << name;
  }
  // The same block on the console, right after the SN type was chosen.
  const std::vector<std::string> out = lines(r.transcript);
  EXPECT_EQ(block(out, first_title_line, 4),
            (std::vector<std::string>{first_title_line, "", title, ""}));
}

TEST(ReportsE2e, Robust8OnKado8) {
  const RunResult r =
      run_example(robust8(), "KADO8", "1", "1,2,2,2,2,2,2,2", "0,0,0,0,0,0,0,0");
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  const std::string title = "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE";
  expect_report_set(r, "KADO8", title);

  const std::vector<std::string> table1 = report(r, "KADO81.OUT");
  EXPECT_EQ(std::vector<std::string>(table1.begin() + 4, table1.end()),
            (std::vector<std::string>{
                "           TABLE 4.1 CONTROL FACTORS AND THEIR LEVELS          ",
                "    |----------------------------------------------------|",
                "    |                                LEVEL               |",
                "    |                                                    |",
                "    | CONTROL FACTOR        1          2          3      |",
                "    |                                                    |",
                "    |----------------------------------------------------|",
                "    |                                                    |",
                "    | A.   GATE TYPE       EDGE       FAN                |",
                "    | B.   MELT TEMP       230 C      250 C      270 C   |",
                "    | C.   MOULD TEMP      40 C       60 C       80 C    |",
                "    | D.   INJ SPEED       40MM/S     60MM/S     80MM/S  |",
                "    | E.   HOLD PRESS      40 MPA     60 MPA     80 MPA  |",
                "    | F.   HOLD TIME       4 S        6 S        8 S     |",
                "    | G.   COOL TIME       10 S       15 S       20 S    |",
                "    | H.   RESIN DRY       2 H        3 H        4 H     |",
                "    |                                                    |",
                "    |----------------------------------------------------|",
                "",
            }));

  const std::vector<std::string> table2 = report(r, "KADO82.OUT");
  ASSERT_EQ(table2.size(), 4u + 9u + 18u + 3u);
  EXPECT_EQ(table2[10], "    |  No.           A       B       C       D       E       F       G       H   |");
  EXPECT_EQ(table2[22], "    |  10            2       1       1       3       3       2       2       1   |");
  EXPECT_EQ(table2.back(), " ");

  const std::vector<std::string> table3 = report(r, "KADO83.OUT");
  ASSERT_EQ(table3.size(), 4u + 7u + 18u + 3u);
  EXPECT_EQ(table3[4], "    .                               TABLE 4.3 EXPERIMENTER'S LOG");
  EXPECT_EQ(table3[7],
            "    | No.    GATE TYPE   MELT TEMP   MOULD TEMP  INJ SPEED   HOLD PRESS  HOLD TIME "
            "  COOL TIME   RESIN DRY |");
  EXPECT_EQ(table3[11],
            "    |  1     EDGE        230 C       40 C        40MM/S      40 MPA      4 S       "
            "  10 S        2 H       |");
  EXPECT_EQ(table3[28],
            "    |  18    FAN         270 C       80 C        60MM/S      40 MPA      6 S       "
            "  20 S        2 H       |");
  for (std::size_t i = 5; i + 1 < table3.size(); ++i)
    EXPECT_EQ(table3[i].size(), 108u) << "line " << i + 1;
  EXPECT_EQ(table3.back(), " ");

  // The example gives the excellent verdict: 100 times the additivity ratio is 1.1231.
  const std::vector<std::string> out = lines(r.transcript);
  EXPECT_NE(std::find(out.begin(), out.end(),
                      " ANOVA ERROR IS very low  1.123% INDICATING excellent ADDITIVITY"),
            out.end());
}

// The listing shows files 1 to 6 and 9, in that order, each line without its surrounding
// blanks; file 1 begins with the title line without its leading blank.
TEST(ReportsE2e, ListingOfTheFilesOnTheConsole) {
  const RunResult r =
      run_example(robust8(), "KADO8", "1", "1,2,2,2,2,2,2,2", "0,0,0,0,0,0,0,0");
  const std::vector<std::string> out = lines(r.transcript);
  const auto listing = std::find(out.begin(), out.end(), " TYPE A <CR>  OR  <ENTER>  TO CONTINUE");
  ASSERT_NE(listing, out.end());
  const std::vector<std::string> listed(listing, out.end());

  const std::vector<std::string> table1 = report(r, "KADO81.OUT");
  ASSERT_FALSE(table1.empty());
  const std::string title_line = table1[0].substr(1);
  EXPECT_EQ(block(listed, title_line, 14),
            (std::vector<std::string>{
                title_line, "", "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE", "",
                "TABLE 4.1 CONTROL FACTORS AND THEIR LEVELS",
                "|----------------------------------------------------|",
                "|                                LEVEL               |",
                "|                                                    |",
                "| CONTROL FACTOR        1          2          3      |",
                "|                                                    |",
                "|----------------------------------------------------|",
                "|                                                    |",
                "| A.   GATE TYPE       EDGE       FAN                |",
                "| B.   MELT TEMP       230 C      250 C      270 C   |"}));
  // One title block per listed file, and no listing of files 7 and 8 (file 7 carries the
  // TCVALUE trace, file 8 the pooling record).
  EXPECT_EQ(std::count(listed.begin(), listed.end(), title_line), 7);
  std::vector<std::string> order;
  for (const std::string& line : listed)
    if (line.find("TABLE 4.") != std::string::npos) order.push_back(line.substr(line.find("TABLE 4."), 9));
  EXPECT_EQ(order, (std::vector<std::string>{"TABLE 4.1", "TABLE 4.2", "TABLE 4.3", "TABLE 4.4",
                                             "TABLE 4.5", "TABLE 4.6", "TABLE 4.9"}));
  const auto trace = std::find_if(listed.begin(), listed.end(), [](const std::string& line) {
    return line.starts_with("TCVALUE(");
  });
  EXPECT_EQ(trace, listed.end()) << *trace;
}

TEST(ReportsE2e, Robust6OnKado6) {
  const RunResult r = run_example(robust6(), "KADO6", "3", "1,2,2,2,2,2", "0,0,0,0,0,0");
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  expect_report_set(r, "KADO6", "NICKEL PLATING OF BRASS FITTINGS - DEPOSIT THICKNESS");

  const std::vector<std::string> table1 = report(r, "KADO61.OUT");
  ASSERT_EQ(table1.size(), 4u + 11u + 6u);
  EXPECT_EQ(std::vector<std::string>(table1.begin() + 12, table1.begin() + 18),
            (std::vector<std::string>{
                "    | A.   CURRENT         1A/DM2     2A/DM2     3A/DM2  |",
                "    | B.   BATH TEMP       45 C       55 C       65 C    |",
                "    | C.   BATH PH         3.8        4.2        4.6     |",
                "    | D.   AGITATION       NONE       AIR        PUMP    |",
                "    | E.   BRIGHTENER      LOW        MEDIUM     HIGH    |",
                "    | F.   NI CONTENT      240G/L     280G/L     320G/L  |"}));

  const std::vector<std::string> table2 = report(r, "KADO62.OUT");
  ASSERT_GE(table2.size(), 11u);
  EXPECT_EQ(table2[10], "    |  No.                   A       B       C       D       E       F" +
                            std::string(11, ' ') + "|");

  const std::vector<std::string> table3 = report(r, "KADO63.OUT");
  ASSERT_EQ(table3.size(), 4u + 7u + 18u + 3u);
  EXPECT_EQ(table3[4], "    ." + std::string(20, ' ') + " TABLE 4.3 EXPERIMENTER'S LOG");
  EXPECT_EQ(table3[7], "    | No.    CURRENT     BATH TEMP   BATH PH     AGITATION   BRIGHTENER  NI CONTENT|");
  EXPECT_EQ(table3[11], "    |  1     1A/DM2      45 C        3.8         NONE        LOW         240G/L    |");
  EXPECT_EQ(table3[28], "    |  18    3A/DM2      65 C        4.2         NONE        MEDIUM      320G/L    |");

  // Nominal-the-best gives the excellent verdict: 100 times the additivity ratio is 0.8227.
  const std::vector<std::string> out = lines(r.transcript);
  EXPECT_NE(std::find(out.begin(), out.end(),
                      " ANOVA ERROR IS very low  .8227% INDICATING excellent ADDITIVITY"),
            out.end());
}

// Six factors in the 8-factor build: Table 4.3 holds nothing but the title block and " ".
TEST(ReportsE2e, Robust8WithSixFactorsWritesNoLog) {
  const RunResult r = run_example(robust8(), "KADO6", "3", "1,2,2,2,2,2,2,2", "0,0,0,0,0,0,0,0", "KADO6.PAR");
  const std::vector<std::string> table3 = report(r, "KADO63.OUT");
  ASSERT_EQ(table3.size(), 5u);
  EXPECT_EQ(table3[4], " ");
  EXPECT_EQ(report(r, "KADO61.OUT").size(), 4u + 11u + 6u);
}

// Seven three-level factors: column 1 stays without a factor.
std::string seven_factor_file() {
  std::string par = "SEVEN FACTOR TRIAL\r\n7\r\n";
  for (char letter = 'A'; letter <= 'G'; ++letter) {
    const std::string l(1, letter);
    par += l + ",NAME " + l + ",3," + l + "-L1," + l + "-L2," + l + "-L3\r\n";
  }
  return par + "0,0\r\n";
}

std::string seven_factor_data() {
  // 10, 20, ... 180: lines 1, 2, ... 18 would be taken for the experiment numbers.
  std::string dat = "LENGTH\r\nMM\r\n1\r\n0\r\n";
  for (int j = 1; j <= 18; ++j) dat += std::to_string(10 * j) + "\r\n";
  return dat;
}

// Runs up to the listing; the tables of files 1 to 3 are complete once the experiments ran.
RunResult run_seven_factors(const std::string& program) {
  return run({.program = program,
              .input = script({"0", "", "", "1", ""}),
              .files = {{program == robust8() ? "KADO8.PAR" : "KADO6.PAR", seven_factor_file()},
                        {program == robust8() ? "KADO8.DAT" : "KADO6.DAT", seven_factor_data()}}});
}

TEST(ReportsE2e, SevenThreeLevelFactorsInRobust8) {
  const RunResult r = run_seven_factors(robust8());
  const std::vector<std::string> table2 = report(r, "KADO82.OUT");
  ASSERT_EQ(table2.size(), 4u + 9u + 18u + 3u);
  EXPECT_EQ(table2[10], "    |  No.                   A       B       C       D       E       F       G   |");

  const std::vector<std::string> table3 = report(r, "KADO83.OUT");
  ASSERT_EQ(table3.size(), 4u + 7u + 18u + 3u);
  EXPECT_EQ(table3[4], "    ." + std::string(25, ' ') + " TABLE 4.3 EXPERIMENTER'S LOG");
  EXPECT_EQ(table3[5], "    |" + std::string(90, '-') + "|");
  EXPECT_EQ(table3[6], "    |Expt" + std::string(86, ' ') + "|");
  EXPECT_EQ(table3[7],
            "    | No.    NAME A      NAME B      NAME C      NAME D      NAME E      NAME F      "
            "NAME G    |");
  // Factor 1 takes its level from column 2: level 1 in experiment 1, level 2 in experiment 4.
  EXPECT_EQ(table3[11],
            "    |  1     A-L1        B-L1        C-L1        D-L1        E-L1        F-L1        "
            "G-L1      |");
  EXPECT_EQ(table3[14],
            "    |  4     A-L2        B-L1        C-L1        D-L2        E-L2        F-L3        "
            "G-L3      |");
  EXPECT_EQ(table3[29], "    |" + std::string(90, ' ') + "|");
  EXPECT_EQ(table3[30], "    |" + std::string(90, '-') + "|");
  EXPECT_EQ(table3[31], " ");
}

TEST(ReportsE2e, SevenFactorsInRobust6WriteNoLog) {
  const RunResult r = run_seven_factors(robust6());
  const std::vector<std::string> table3 = report(r, "KADO63.OUT");
  ASSERT_EQ(table3.size(), 5u);
  EXPECT_EQ(table3[2], "SEVEN FACTOR TRIAL");
  EXPECT_EQ(table3[4], " ");
  EXPECT_EQ(report(r, "KADO62.OUT").size(), 4u + 9u + 18u + 3u);
}

// A second run in the same folder replaces every report file.
TEST(ReportsE2e, ExistingReportFilesAreReplaced) {
  std::map<std::string, std::string> files = {{"KADO8.PAR", seven_factor_file()},
                                              {"KADO8.DAT", seven_factor_data()}};
  for (int n = 1; n <= 9; ++n) files["KADO8" + std::to_string(n) + ".OUT"] = std::string(20000, 'x');
  const RunResult r = run({.program = robust8(), .input = script({"0", "", "", "1", ""}), .files = files});
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "KADO8" + std::to_string(n) + ".OUT";
    EXPECT_EQ(r.files.at(name).find("xxxx"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace robust::e2e

namespace robust::e2e {
namespace {

// The folder of a user who reruns an experiment: the good reports of the first run, then a
// second run whose data file was cut short by an editor.
TEST(ReportsE2e, AnEarlierRunsReportsSurviveARunThatFailsAndGoWithTheNextCompleteOne) {
  const std::string entries = script({"0", "", "", "1", "", "1,2,2,2,2,2,2,2",
                                      "1,1,1,1,1,1,1,1", "0,0,0,0,0,0,0,0"});
  const RunResult good = run({.program = robust8(), .input = entries,
                              .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  ASSERT_EQ(good.exit_status, 0);
  std::map<std::string, std::string> folder = good.files;  // the reports and the inputs
  const std::string data = folder.at("KADO8.DAT");
  folder["KADO8.DAT"] = data.substr(0, data.size() / 2);

  const RunResult failed = run({.program = robust8(), .input = entries, .files = folder});
  EXPECT_EQ(failed.exit_status, 1);
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "KADO8" + std::to_string(n) + ".OUT";
    EXPECT_EQ(failed.files.at(name), good.files.at(name)) << name << " is the earlier run's";
    ASSERT_TRUE(failed.files.contains(name + ".partial")) << name;
  }
  // Table 4.4 up to where the data ended.
  const std::string table44 = mask_clock(failed.files.at("KADO84.OUT.partial"));
  EXPECT_TRUE(mask_clock(good.files.at("KADO84.OUT")).starts_with(table44));
  EXPECT_LT(table44.size(), good.files.at("KADO84.OUT").size());
  for (const auto& [name, content] : failed.files) EXPECT_FALSE(name.ends_with(".tmp")) << name;

  // A complete run replaces the reports and takes the stale output of the failed one away.
  folder = failed.files;
  folder["KADO8.DAT"] = data;
  const RunResult again = run({.program = robust8(), .input = entries, .files = folder});
  EXPECT_EQ(again.exit_status, 0);
  for (const auto& [name, content] : again.files) {
    EXPECT_FALSE(name.ends_with(".partial")) << name;
    EXPECT_FALSE(name.ends_with(".tmp")) << name;
  }
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "KADO8" + std::to_string(n) + ".OUT";
    EXPECT_EQ(mask_clock(again.files.at(name)), mask_clock(good.files.at(name))) << name;
  }
}

}  // namespace
}  // namespace robust::e2e
