// --plan end to end: report files 1 to 3 byte for byte as a full run writes them (the clock
// masked) for both programs, first factors of two and of three levels and 5 to 8 factors,
// with no data file in the folder; a refused parameter file; the run sheet and the
// confirmation sheet checked by tests/plan_page_check.py (the rows in run order, the level
// texts and numbers, the empty cells, the heading, escaping) and printed by headless Chromium
// to PDF, where tests/sheet_pdf_check.py finds A4 pages turned sideways and measures the cells
// to write in; the console lines of both sheets.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/python_readback.h"
#include "tests/pty_harness.h"
#include "tests/temp_folder.h"

namespace robust::e2e {
namespace {

namespace fs = std::filesystem;

// A parameter file of `nf` factors, the first with `first_levels` levels.
std::string parameter_file(int nf, int first_levels, const std::string& title = "PLAN TRIAL") {
  std::string par = "\"" + title + "\"\r\n" + std::to_string(nf) + "\r\n";
  for (int f = 1; f <= nf; ++f) {
    const char letter = static_cast<char>('A' + f - 1);
    par += std::string(1, letter) + ",SETTING " + letter + "," +
           std::to_string(f == 1 ? first_levels : 3) + ",LOW " + letter + ",MID " + letter;
    if (f > 1 || first_levels == 3) par += ",HIGH " + std::string(1, letter);
    par += "\r\n";
  }
  return par + "0,0\r\n";
}

// Three observations per experiment, spread so that the analysis runs to its end.
std::string data_file() {
  std::string dat = "LENGTH\r\nMM\r\n3\r\n0\r\n";
  for (int i = 1; i <= 18; ++i) {
    for (int k = 1; k <= 3; ++k)
      dat += std::to_string(1 + (i * 7 + k * 3) % 11) + "." + std::to_string((i * k) % 10) +
             (k < 3 ? "," : "\r\n");
  }
  return dat;
}

std::string zeros(int nf) {
  std::string line = "0";
  for (int f = 2; f <= nf; ++f) line += ",0";
  return line;
}

struct PlanCase {
  const char* name;
  bool six_factor;
  int nf;
  int first_levels;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanFiles : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanFiles, AreTheFullRunsFilesOneToThree) {
  const PlanCase& c = GetParam();
  const std::string program = c.six_factor ? robust6() : robust8();
  const std::string par = parameter_file(c.nf, c.first_levels);
  // The full run, typed: no chart, the parameter file, the default data file, S/N type 1,
  // continue, then zeros at the settings (unread where the build asks for none).
  const RunResult full = run({.program = program,
                              .input = "0\nT.PAR\n\n\n\n" + zeros(c.nf) + "\n" + zeros(c.nf) + "\n",
                              .files = {{"T.PAR", par}, {"T.DAT", data_file()}}});
  ASSERT_TRUE(full.exit_status == 0 || full.exit_status == 3) << full.transcript;
  const RunResult plan =
      run({.program = program, .args = {"--plan", "T.PAR"}, .files = {{"T.PAR", par}}});
  ASSERT_EQ(plan.exit_status, 0) << plan.transcript;
  std::vector<std::string> names;
  for (const auto& [name, content] : plan.files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"T.PAR", "T1.OUT", "T2.OUT", "T3.OUT"}));
  for (const char* name : {"T1.OUT", "T2.OUT", "T3.OUT"}) {
    ASSERT_TRUE(full.files.contains(name)) << name;
    ASSERT_TRUE(plan.files.contains(name)) << name;
    EXPECT_TRUE(mask_clock(plan.files.at(name)) == mask_clock(full.files.at(name)))
        << name << " differs:\n" << plan.files.at(name) << "\nthe full run's:\n"
        << full.files.at(name);
  }
  // Table 4.3 has its 18 rows where the build writes it.
  const bool log_written = c.six_factor ? c.nf <= 6 : c.nf >= 7;
  const std::string& log = plan.files.at("T3.OUT");
  EXPECT_EQ(log.find("|  18 ") != std::string::npos, log_written) << log;
  EXPECT_TRUE(plan.transcript.ends_with("STOP in module " +
                                        std::string(c.six_factor ? "QZ18X56" : "QZ18X78") +
                                        "  at address 0100:0016\n"))
      << plan.transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Factors, PlanFiles,
    testing::Values(PlanCase{"Eight", false, 8, 2}, PlanCase{"SevenThreeLevelFirst", false, 7, 3},
                    PlanCase{"SevenTwoLevelFirst", false, 7, 2}, PlanCase{"Six", false, 6, 2},
                    PlanCase{"FiveThreeLevelFirst", false, 5, 3},
                    PlanCase{"SixFactorBuildSix", true, 6, 2},
                    PlanCase{"SixFactorBuildFiveThreeLevelFirst", true, 5, 3},
                    PlanCase{"SixFactorBuildEight", true, 8, 2}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// The console of a plan: the banner, the parameter file's dialogue, the title block, the names
// of the files and the stop report; nothing of a data file.
TEST(PlanE2e, TheConsoleNamesTheFilesWritten) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--plan", "--html", "--seed", "18446744073709551615"},
                           .input = "\n",
                           .example_files = {"KADO8.PAR"}});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  const std::string indent(26, ' ');
  EXPECT_NE(mask_clock(r.transcript)
                .find("  <CR> TO READ FROM THE DEFAULT FILE 'KADO8.PAR' \n? \n NF = 8 \n"
                      " TAGUCHI METHOD.   L18 EXPT....VORN  MM-DD-YYYY  HH:MM:SS\n\n"
                      "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE\n\n"
                      " \n YOUR OUTPUT FILES ARE :- \n" + indent + "KADO81.OUT\n" + indent +
                      "KADO82.OUT\n" + indent + "KADO83.OUT\n" + indent + "KADO8-plan.html\n" +
                      indent + "     ^ FILE NUMBERS 1-3 APPENDED\n"
                      " RUN SHEET KADO8-plan.html, RUN ORDER OF SEED 18446744073709551615\n"
                      " (THE SAME SEED GIVES THE SAME ORDER: --seed 18446744073709551615)\n"
                      " \n \n\n\n"
                      "STOP in module QZ18X78  at address 0100:0016\n"),
            std::string::npos)
      << r.transcript;
  for (const std::string& line : lines(r.transcript)) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(r.transcript.find("MEASURED"), std::string::npos) << r.transcript;
  EXPECT_TRUE(r.files.contains("KADO8-plan.html"));
  EXPECT_EQ(r.files.size(), 5u);  // KADO8.PAR, files 1 to 3, the page
}

// A refused parameter file: its messages and the question again, as a run does; the next
// name answered is planned.
TEST(PlanE2e, ARefusedParameterFileIsAskedAgain) {
  const std::string bad = "BAD TRIAL\r\n5\r\nA,ONE,3,L,M,H\r\nB,TWO,2,L,H\r\n";
  const RunResult r = run({.program = robust8(),
                           .args = {"--plan", "BAD.PAR"},
                           .input = "KADO8.PAR\n",
                           .files = {{"BAD.PAR", bad}},
                           .example_files = {"KADO8.PAR"}});
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_NE(r.transcript.find(" ERROR IN PARAMETER FILE!  PARAMETER    TWO        SHOULD BE A "
                              "3-LEVEL FACTOR\n ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS "
                              "THE FIRST FACTOR\n =======\n"),
            std::string::npos)
      << r.transcript;
  EXPECT_NE(r.transcript.find("'KADO8.PAR' \n? KADO8.PAR\n NF = 8 \n"), std::string::npos);
  EXPECT_TRUE(r.files.contains("KADO81.OUT"));
  EXPECT_FALSE(r.files.contains("BAD1.OUT"));
}

// Refused with nothing more to answer: the end of the input is the fatal error, and nothing
// is written. A number of factors out of range is the early end, exit status 3.
TEST(PlanE2e, ARefusedParameterFileWritesNothing) {
  const RunResult refused = run({.program = robust8(),
                                 .args = {"--plan", "--batch", "BAD.PAR"},
                                 .files = {{"BAD.PAR", "BAD\r\n5\r\nA,ONE,3,L,M,H\r\nB,TWO,2,L,H\r\n"}}});
  EXPECT_EQ(refused.exit_status, 1) << refused.transcript;
  EXPECT_NE(refused.transcript.find("Input past end of file in module QZ18X78"), std::string::npos)
      << refused.transcript;
  EXPECT_EQ(refused.files.size(), 1u);
  const RunResult range = run({.program = robust8(),
                               .args = {"--plan", "FOUR.PAR"},
                               .files = {{"FOUR.PAR", "FOUR\r\n4\r\n"}}});
  EXPECT_EQ(range.exit_status, 3) << range.transcript;
  EXPECT_NE(range.transcript.find("  NUMBER OF FACTORS = 4   IS OUT OF RANGE (5 TO 8)\n"),
            std::string::npos)
      << range.transcript;
  EXPECT_EQ(range.files.size(), 1u);
}

// The plan keeps the reports of an earlier run in place until its own are complete, and puts
// them in place as a run does.
TEST(PlanE2e, ReplacesEarlierReportsAndLeavesNoTemporaryFile) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--plan", "KADO8.PAR"},
                           .files = {{"KADO81.OUT", "old\r\n"}, {"KADO84.OUT", "old\r\n"},
                                     {"KADO81.OUT.partial", "stale\r\n"}},
                           .example_files = {"KADO8.PAR"}});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_TRUE(r.files.at("KADO81.OUT").starts_with(" TAGUCHI METHOD."));
  EXPECT_EQ(r.files.at("KADO84.OUT"), "old\r\n");  // not a file of the plan
  EXPECT_FALSE(r.files.contains("KADO81.OUT.partial"));
  for (const auto& [name, content] : r.files) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

// On a terminal the plan ends as a run does: the stop report, then the wait for a key, and
// the terminal as it was.
TEST(PlanE2e, OnATerminalThePlanEndsWithTheStopReport) {
  pty::PtySpec spec;
  spec.command = {robust8(), "--plan", "KADO8.PAR"};
  spec.example_files = {"KADO8.PAR"};
  pty::PtyRun run(spec);
  ASSERT_TRUE(run.expect("? KADO8.PAR\n NF = 8 \n")) << run.screen();
  ASSERT_TRUE(run.expect("STOP in module QZ18X78  at address 0100:0016\n\nHit any key to return "
                         "to system"))
      << run.screen();
  EXPECT_TRUE(run.await_input());
  run.type("x");
  const pty::PtyExit end = run.wait();
  EXPECT_EQ(end.exit_status, 0) << run.screen();
  EXPECT_TRUE(pty::same_modes(run.modes_now(), run.modes_before()));
  EXPECT_TRUE(run.files().contains("KADO83.OUT"));
}

// ---------------------------------------------------------------------------------------
// The run sheet page.

std::string shell_quoted(const std::string& text) { return "'" + text + "'"; }

void write(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Runs tests/plan_page_check.py on `page`; its report, empty when every check passed.
std::string check_page(const std::string& page, const std::string& expected_json) {
  TempFolder folder("robust-plan-check");
  write(folder.path() / "page.html", page);
  write(folder.path() / "expected.json", expected_json);
  const fs::path out = folder.path() / "out.txt";
  const std::string command = "python3 " + shell_quoted(source_dir() + "/tests/plan_page_check.py") +
                              " " + shell_quoted((folder.path() / "page.html").string()) + " " +
                              shell_quoted((folder.path() / "expected.json").string()) + " > " +
                              shell_quoted(out.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string report = read_file(out.string());
  return status == 0 ? "" : report.empty() ? "the checker failed to run" : report;
}

// A title and texts that are markup and quotes, and UTF-8.
const std::string kTrickyPar =
    "<script>alert('x')</script> & Co\r\n7\r\n"
    "A,\"<b>TEMP</b>\",3,\"<i>\",\"a&b\",\"°C>0\"\r\n"
    "B,PRESS,3,LOW,MID,HIGH\r\nC,TIME,3,1,2,3\r\nD,FEED,3,1,2,3\r\n"
    "E,SPEED,3,1,2,3\r\nF,DEPTH,3,1,2,3\r\nG,COOL,3,1,2,3\r\n0,0\r\n";

// The factors of the example and of kTrickyPar as the checker expects them.
const std::string kKadoFactors = R"("factors": [["A", "GATE TYPE", ["EDGE", "FAN"]],
    ["B", "MELT TEMP", ["230 C", "250 C", "270 C"]], ["C", "MOULD TEMP", ["40 C", "60 C", "80 C"]],
    ["D", "INJ SPEED", ["40MM/S", "60MM/S", "80MM/S"]],
    ["E", "HOLD PRESS", ["40 MPA", "60 MPA", "80 MPA"]], ["F", "HOLD TIME", ["4 S", "6 S", "8 S"]],
    ["G", "COOL TIME", ["10 S", "15 S", "20 S"]], ["H", "RESIN DRY", ["2 H", "3 H", "4 H"]]])";
const std::string kTrickyFactors = R"("factors": [["A", "<b>TEMP</b", ["<i>", "a&b", "°C>0"]],
    ["B", "PRESS", ["LOW", "MID", "HIGH"]], ["C", "TIME", ["1", "2", "3"]],
    ["D", "FEED", ["1", "2", "3"]], ["E", "SPEED", ["1", "2", "3"]],
    ["F", "DEPTH", ["1", "2", "3"]], ["G", "COOL", ["1", "2", "3"]]])";

struct SheetCase {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> files;
  std::vector<std::string> examples;
  std::string page;
  std::string expected;  // JSON for the checker
  bool six_factor = false;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class Sheet : public testing::TestWithParam<SheetCase> {};

// The page as the checker expects it, and the same page again from the same options (but for
// the clock). The confirmation sheet is the only file a run with --confirm-sheet writes.
TEST_P(Sheet, HoldsWhatTheOptionsSay) {
  if (!have_python()) GTEST_SKIP() << "python3 is missing: the page is not parsed";
  const SheetCase& c = GetParam();
  const RunSpec spec{.program = c.six_factor ? robust6() : robust8(), .args = c.args,
                     .files = c.files, .example_files = c.examples};
  const RunResult r = run(spec);
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  ASSERT_TRUE(r.files.contains(c.page));
  const std::string& page = r.files.at(c.page);
  EXPECT_EQ(check_page(page, c.expected), "");
  if (c.page.ends_with("-confirm.html")) {
    EXPECT_EQ(r.files.size(), c.files.size() + c.examples.size() + 1);
  }
  const RunResult again = run(spec);
  ASSERT_EQ(again.exit_status, 0);
  EXPECT_TRUE(mask_clock(again.files.at(c.page)) == mask_clock(page));
}

// The expected texts are those of the parameter files and the options; the level of every
// experiment the checker takes from its own copy of the L18 array.
INSTANTIATE_TEST_SUITE_P(
    Pages, Sheet,
    testing::Values(
        SheetCase{"Example",
                  {"--plan", "--html", "--seed", "1234", "--batch", "--response",
                   "Warpage of the flange, mm"},
                  {},
                  {"KADO8.PAR"},
                  "KADO8-plan.html",
                  R"({"kind": "run",
                      "title": "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE",
                      "seed": 1234, "observations": 3, "first_levels": 2,
                      "response": "Warpage of the flange, mm",
                      )" + kKadoFactors + "}"},
        SheetCase{"EscapedTextsTenObservationsThreeLevelFirst",
                  {"--plan", "--html", "--seed=18446744073709551615", "--observations=10",
                   "--response", "<b>µm</b> & 'x'", "X.PAR"},
                  {{"X.PAR", kTrickyPar}},
                  {},
                  "X-plan.html",
                  R"({"kind": "run", "title": "<script>alert('x')</script> & Co",
                      "seed": 18446744073709551615, "observations": 10, "first_levels": 3,
                      "response": "<b>µm</b> & 'x'",
                      )" + kTrickyFactors + "}"},
        SheetCase{"OneObservationFiveFactors",
                  {"--plan", "--html", "--seed", "0", "--observations", "1", "F.PAR"},
                  {{"F.PAR", parameter_file(5, 2, "FIVE")}},
                  {},
                  "F-plan.html",
                  R"({"kind": "run", "title": "FIVE", "seed": 0, "observations": 1,
                      "first_levels": 2, "response": null,
                      "factors": [["A", "SETTING A", ["LOW A", "MID A"]],
                                  ["B", "SETTING B", ["LOW B", "MID B", "HIGH B"]],
                                  ["C", "SETTING C", ["LOW C", "MID C", "HIGH C"]],
                                  ["D", "SETTING D", ["LOW D", "MID D", "HIGH D"]],
                                  ["E", "SETTING E", ["LOW E", "MID E", "HIGH E"]]]})"},
        SheetCase{"ConfirmationExample",
                  {"--plan", "--html", "--batch", "--confirm-sheet", "1,3,1,2,3,3,3,3"},
                  {},
                  {"KADO8.PAR"},
                  "KADO8-confirm.html",
                  R"({"kind": "confirm",
                      "title": "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE",
                      "levels": [1, 3, 1, 2, 3, 3, 3, 3], "runs": 3, "observations": 3,
                      "response": null,
                      )" + kKadoFactors + "}"},
        SheetCase{"ConfirmationEscapedTextsOneRunTenObservations",
                  {"--plan", "--html", "--confirm-sheet=3,1,2,3,1,2,3", "--runs", "1",
                   "--observations", "10", "--response", "<i>mm</i>", "X.PAR"},
                  {{"X.PAR", kTrickyPar}},
                  {},
                  "X-confirm.html",
                  R"({"kind": "confirm", "title": "<script>alert('x')</script> & Co",
                      "levels": [3, 1, 2, 3, 1, 2, 3], "runs": 1, "observations": 10,
                      "response": "<i>mm</i>",
                      )" + kTrickyFactors + "}"},
        // With the study's data: the prediction at the optimum for three experiments of the
        // study's four observations, by hand as in confirm_e2e_test.cpp: the S/N ratio 24.84
        // +- 0.80 dB, the mean -0.0592 +- 0.0689 mm, below 0 and so not judged.
        SheetCase{"ConfirmationWithTheStudysPrediction",
                  {"--plan", "--html", "--batch", "--confirm-sheet", "1,3,1,2,3,3,3,3",
                   "KADO8.PAR", "KADO8.DAT"},
                  {},
                  {"KADO8.PAR", "KADO8.DAT"},
                  "KADO8-confirm.html",
                  R"({"kind": "confirm",
                      "title": "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE",
                      "levels": [1, 3, 1, 2, 3, 3, 3, 3], "runs": 3, "observations": 4,
                      "response": null,
                      "prediction": {"sn": ["24.84", "24.04", "25.64"],
                                     "mean": ["-0.0592", "-0.1281", "0.0097"], "unit": "MM",
                                     "mean_judged": false},
                      )" + kKadoFactors + "}"},
        // robust6 asks for no settings with eight factors, but a confirmation sheet is one.
        SheetCase{"ConfirmationSixFactorBuildEightFactors",
                  {"--plan", "--html", "--confirm-sheet", "2,1,1,1,1,1,1,1", "--runs=10",
                   "KADO8.PAR"},
                  {},
                  {"KADO8.PAR"},
                  "KADO8-confirm.html",
                  R"({"kind": "confirm",
                      "title": "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE",
                      "levels": [2, 1, 1, 1, 1, 1, 1, 1], "runs": 10, "observations": 3,
                      "response": null,
                      )" + kKadoFactors + "}",
                  true}),
    [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

// The experiment numbers of the run sheet, row by row.
std::vector<std::string> sheet_order(const std::string& page) {
  std::vector<std::string> order;
  const std::regex expt(R"(<td class="expt">(\d+)</td>)");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), expt); it != std::sregex_iterator();
       ++it)
    order.push_back((*it)[1]);
  return order;
}

// Without --seed the seed comes from the clock, printed on the page and on the console:
// given back, it gives the same order.
TEST(PlanE2e, TheSeedFromTheClockReproducesTheOrder) {
  const RunResult first = run({.program = robust8(), .args = {"--plan", "--html", "--batch"},
                               .example_files = {"KADO8.PAR"}});
  ASSERT_EQ(first.exit_status, 0) << first.transcript;
  const std::string& page = first.files.at("KADO8-plan.html");
  std::smatch seed;
  ASSERT_TRUE(std::regex_search(page, seed, std::regex(R"(<span id="seed">(\d+)</span>)")));
  EXPECT_NE(first.transcript.find("\n RUN SHEET KADO8-plan.html, RUN ORDER OF SEED " +
                                  seed[1].str() + "\n"),
            std::string::npos)
      << first.transcript;
  const RunResult again = run({.program = robust8(),
                               .args = {"--plan", "--html", "--batch", "--seed", seed[1]},
                               .example_files = {"KADO8.PAR"}});
  ASSERT_EQ(again.exit_status, 0);
  EXPECT_EQ(sheet_order(page).size(), 18u);
  EXPECT_EQ(sheet_order(page), sheet_order(again.files.at("KADO8-plan.html")));
}

// The confirmation sheet's console: the title block, the sheet as the one file written and
// its setting, the stop report. The study's reports and its run sheet stay as they were.
TEST(PlanE2e, TheConfirmationSheetLeavesTheStudysFilesAlone) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--plan", "--html", "--batch", "--confirm-sheet",
                                    "1,3,1,2,3,3,3,3", "--runs", "1"},
                           .files = {{"KADO81.OUT", "study\r\n"}, {"KADO8-plan.html", "sheet"}},
                           .example_files = {"KADO8.PAR"}});
  ASSERT_EQ(r.exit_status, 0) << r.transcript;
  const std::string indent(26, ' ');
  EXPECT_TRUE(mask_clock(r.transcript)
                  .ends_with(" NF = 8 \n"
                             " TAGUCHI METHOD.   L18 EXPT....VORN  MM-DD-YYYY  HH:MM:SS\n\n"
                             "INJECTION MOULDING OF A PUMP HOUSING - WARPAGE OF THE FLANGE\n\n"
                             " \n YOUR OUTPUT FILES ARE :- \n" + indent + "KADO8-confirm.html\n"
                             " CONFIRMATION SHEET KADO8-confirm.html: 1 EXPERIMENT AT "
                             "1,3,1,2,3,3,3,3\n \n \n\n\n"
                             "STOP in module QZ18X78  at address 0100:0016\n"))
      << r.transcript;
  for (const std::string& line : lines(r.transcript)) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(r.files.at("KADO81.OUT"), "study\r\n");
  EXPECT_EQ(r.files.at("KADO8-plan.html"), "sheet");
  EXPECT_EQ(r.files.size(), 4u);  // KADO8.PAR, the two above, the confirmation sheet
  const RunResult three = run({.program = robust8(),
                               .args = {"--plan", "--html", "--batch", "--confirm-sheet",
                                        "2,1,1,1,1,1,1,1"},
                               .example_files = {"KADO8.PAR"}});
  EXPECT_NE(three.transcript.find(
                "\n CONFIRMATION SHEET KADO8-confirm.html: 3 EXPERIMENTS AT 2,1,1,1,1,1,1,1\n"),
            std::string::npos)
      << three.transcript;
}

// A sheet that cannot be written (a folder of its name): the fatal error names it and the
// reason, and no temporary file stays.
TEST(PlanE2e, ASheetThatCannotBeWrittenIsFatal) {
  for (const auto& [page, option] : {std::pair<std::string, std::vector<std::string>>{
                                         "KADO8-plan.html", {"--seed", "1"}},
                                     {"KADO8-confirm.html", {"--confirm-sheet", "1,1,1,1,1,1,1,1"}}}) {
    std::vector<std::string> args = {"--plan", "--html", "--batch"};
    args.insert(args.end(), option.begin(), option.end());
    const std::string name = page;
    const RunResult r = run({.program = robust8(),
                             .args = args,
                             .example_files = {"KADO8.PAR"},
                             .prepare = [&name](const std::string& folder) {
                               fs::create_directory(folder + "/" + name);
                             }});
    EXPECT_EQ(r.exit_status, 1) << r.transcript;
    EXPECT_NE(r.transcript.find("\nCannot write " + page +
                                ": Is a directory in module QZ18X78  at address 8000:"),
              std::string::npos)
        << r.transcript;
    EXPECT_EQ(r.transcript.find("YOUR OUTPUT FILES"), std::string::npos);
    for (const auto& [file, content] : r.files) EXPECT_FALSE(file.ends_with(".tmp")) << file;
  }
}

// ---------------------------------------------------------------------------------------
// The sheets in headless Chromium (ROBUST_CHROMIUM, else chromium on PATH).

std::string find_browser(std::string& why) {
  const char* set = std::getenv("ROBUST_CHROMIUM");
  if (set != nullptr && *set != '\0') return set;
  for (const char* name : {"chromium", "chromium-browser"}) {
    const std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
    if (std::system(command.c_str()) == 0) return name;
  }
  why = "no headless Chromium: neither chromium nor chromium-browser is on PATH, and "
        "ROBUST_CHROMIUM is not set";
  return "";
}

// Runs the browser on `page` inside `folder`, with a profile, a home and a temporary folder of
// its own there; its log in `log`.
int run_browser(const std::string& browser, const fs::path& folder, const std::string& args,
                const fs::path& page, std::string& log) {
  static int runs = 0;
  const std::string n = std::to_string(++runs);
  for (const char* sub : {"home", "tmp"}) fs::create_directories(folder / sub);
  const fs::path log_file = folder / ("log-" + n + ".txt");
  std::string command = "cd " + shell_quoted(folder.string()) + " && env HOME=" +
                        shell_quoted((folder / "home").string()) + " TMPDIR=" +
                        shell_quoted((folder / "tmp").string()) + " XDG_CONFIG_HOME=" +
                        shell_quoted((folder / "home/.config").string()) + " XDG_CACHE_HOME=" +
                        shell_quoted((folder / "home/.cache").string()) + " timeout 120 " +
                        shell_quoted(browser) +
                        " --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --hide-scrollbars --enable-logging=stderr --v=0"
                        " --user-data-dir=" + shell_quoted((folder / ("profile-" + n)).string());
  if (::geteuid() == 0) command += " --no-sandbox";
  command += " " + args + " " + shell_quoted("file://" + page.string()) + " > /dev/null 2> " +
             shell_quoted(log_file.string()) + " < /dev/null";
  const int status = std::system(command.c_str());
  log = read_file(log_file.string());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expect_no_page_errors(const std::string& log, const char* what) {
  for (const std::string& line : lines(log))
    if (line.find(":CONSOLE") != std::string::npos || line.find("Uncaught") != std::string::npos)
      ADD_FAILURE() << what << ": the browser reported " << line;
}

// Level texts that end in digits, beside the numbers of their levels, texts of six wide
// letters, which the columns must make room for, and a title on two lines.
const std::string kLotsPar =
    "THE WARPAGE OF THE FLANGE OF A PUMP HOUSING MOULDED FROM TWO LOTS OF RESIN IN TWO SHIFTS "
    "ON TWO MACHINES\r\n8\r\nA,MATERIAL,2,Lot 1,Lot 2\r\nB,MELT TEMP,3,230 C,250 C,270 C\r\n"
    "C,MOULD,3,WWWWWW,MMMMMM,40MM/S\r\nD,INJ SPEED,3,40MM/S,60MM/S,80MM/S\r\n"
    "E,BATCH,3,Lot 1,Lot 2,Lot 3\r\nF,HOLD TIME,3,4 S,6 S,8 S\r\nG,COOL TIME,3,10 S,15 S,20 S\r\n"
    "H,RESIN DRY,3,2 H,3 H,4 H\r\n0,0\r\n";

// Runs tests/sheet_pdf_check.py on the printed `pdf` of `page`; its report, empty when every
// check passed.
std::string check_print(const fs::path& pdf, const fs::path& page, int pages, double min_width) {
  const fs::path folder = pdf.parent_path();
  write(folder / "print.json", "{\"pages\": " + std::to_string(pages) + ", \"min_width_mm\": " +
                                   std::to_string(min_width) + ", \"min_height_mm\": 9}");
  const fs::path out = folder / "print-check.txt";
  const std::string command = "python3 " + shell_quoted(source_dir() + "/tests/sheet_pdf_check.py") +
                              " " + shell_quoted(pdf.string()) + " " + shell_quoted(page.string()) +
                              " " + shell_quoted((folder / "print.json").string()) + " > " +
                              shell_quoted(out.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string report = read_file(out.string());
  return status == 0 ? "" : report.empty() ? "the checker failed to run" : report;
}

struct PrintCase {
  const char* name;
  std::vector<std::string> args;
  std::string page;
  int pages;         // of A4 turned sideways
  double min_width;  // of a cell to write an observation in, mm; 9 mm high
  bool screenshot = false;  // also taken as a screenshot
};

// The run sheet on its second page, the confirmation sheet on one, every cell to write in at
// least 14 x 9 mm up to five observations; beyond, 100 mm for the observations of a run.
const PrintCase kPrintCases[] = {
    {"ExampleRunSheet", {"--seed", "5", "KADO8.PAR"}, "KADO8-plan.html", 2, 14.0, true},
    {"FiveObservations", {"--seed", "6", "--observations", "5", "--response",
                          "Warpage of the flange, mm", "KADO8.PAR"}, "KADO8-plan.html", 2, 14.0},
    {"TenObservationsLevelsEndingInDigits", {"--seed", "7", "--observations", "10", "LOTS.PAR"},
     "LOTS-plan.html", 2, 9.5},
    {"ExampleConfirmationSheet", {"--confirm-sheet", "1,3,1,2,3,3,3,3", "KADO8.PAR"},
     "KADO8-confirm.html", 1, 14.0},
    {"ConfirmationSheetWithTheStudysPrediction",
     {"--confirm-sheet", "1,3,1,2,3,3,3,3", "--runs", "5", "KADO8.PAR", "KADO8.DAT"},
     "KADO8-confirm.html", 1, 14.0},
    {"TenConfirmationsOfTen", {"--confirm-sheet", "2,3,3,1,2,2,2,2", "--runs", "10",
                               "--observations", "10", "--response",
                               "Warpage of the flange in µm, measured at the four corners, …",
                               "LOTS.PAR"}, "LOTS-confirm.html", 1, 14.0},
};

// The sheets printed by headless Chromium, and the run sheet's screenshot, without a complaint
// from the browser about the page.
TEST(PlanE2e, TheSheetsPrintOnA4WithCellsToWriteIn) {
  std::string why;
  const std::string browser = find_browser(why);
  if (browser.empty()) GTEST_SKIP() << why;
  if (!have_python()) GTEST_SKIP() << "python3 is missing: the PDF is not read";
  for (const PrintCase& c : kPrintCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--plan", "--html", "--batch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = run({.program = robust8(), .args = args, .files = {{"LOTS.PAR", kLotsPar}},
                             .example_files = {"KADO8.PAR", "KADO8.DAT"}});
    ASSERT_EQ(r.exit_status, 0) << r.transcript;
    TempFolder folder("robust-plan-browser");
    const fs::path page = folder.path() / c.page;
    write(page, r.files.at(c.page));

    std::string log;
    if (c.screenshot) {
      const fs::path png = folder.path() / "sheet.png";
      EXPECT_EQ(run_browser(browser, folder.path(),
                            "--window-size=1000,1400 --screenshot=" + shell_quoted(png.string()),
                            page, log),
                0)
          << log;
      expect_no_page_errors(log, "the screenshot");
      const std::string image = read_file(png.string());
      ASSERT_TRUE(image.starts_with("\x89PNG\r\n\x1a\n")) << log;
      EXPECT_GT(image.size(), 20000u) << "a blank screenshot?";
    }

    const fs::path pdf = folder.path() / "sheet.pdf";
    EXPECT_EQ(run_browser(browser, folder.path(),
                          "--print-to-pdf=" + shell_quoted(pdf.string()) + " --no-pdf-header-footer",
                          page, log),
              0)
        << log;
    expect_no_page_errors(log, "printing");
    ASSERT_TRUE(read_file(pdf.string()).starts_with("%PDF-")) << log;
    EXPECT_EQ(check_print(pdf, page, c.pages, c.min_width), "");
  }
}

}  // namespace
}  // namespace robust::e2e
