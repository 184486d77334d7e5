// The options that answer the dialogue, end to end: each gives exactly the transcript and the
// nine reports of the run that types its answer (the clock masked); --batch alone, and with
// settings; --batch on a terminal reads no key; every refused value with its one line on
// standard error and exit status 2, before anything is written, also where the value depends
// on the parameter file.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/pty_harness.h"

namespace robust::e2e {
namespace {

// The KADO8 example typed: no chart, the default files, S/N type 1, continue, nominal,
// optimum (the optimum levels of its Table 4.9: A1 B3 C1 D2 E3 F3 G3 H3), one new setting,
// the end.
const std::vector<std::string> kTyped8 = {"0", "", "", "", "", "1,2,2,2,2,2,2,2",
                                          "1,3,1,2,3,3,3,3", "2,3,1,2,3,1,2,3",
                                          "0,0,0,0,0,0,0,0"};
// Positions in kTyped8, so the order must stay that of the dialogue: kNominal is 5 and picks
// "1,2,2,2,2,2,2,2", kEnd is 8 and picks the closing zeros. The enum is unscoped so that its
// values pass as the plain int that with() and without() take. An entry added to kTyped8 needs its
// name here at the same place.
enum Entry { kChart, kParameterFile, kDataFile, kSnType, kContinue, kNominal, kOptimum, kNew,
             kEnd };

// One claim of equivalence: a run without options fed `typed`, and a run with `options` fed only
// `asked`, must look the same. An empty `asked` means that standard input holds no answer at all.
struct AsTypedCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  // Chooses the program and its example files together: robust6 with KADO6, else robust8 with
  // KADO8.
  bool six_factor;
  std::vector<std::string> options;
  std::vector<std::string> typed;  // the whole dialogue of the typed run
  std::vector<std::string> asked;  // what the run with the options still reads
};

// GoogleTest finds this overload through the argument's namespace and uses it where it prints the
// parameter; without it a failure would show the bytes of the struct.
void PrintTo(const AsTypedCase& c, std::ostream* os) { *os << c.name; }

// kTyped8 with entry `at` replaced.
std::vector<std::string> with(std::vector<std::string> entries, int at, const std::string& line) {
  // The list came by value, so kTyped8 itself is untouched and calls can be nested to replace
  // several entries. The index is not checked: `at` must lie within the list.
  entries[static_cast<std::size_t>(at)] = line;
  return entries;
}

// kTyped8 without the entries `answered`.
std::vector<std::string> without(std::vector<std::string> entries, std::vector<int> answered) {
  std::vector<std::string> rest;
  // The indices refer to the list as it came in, and a removal does not shift the later ones:
  // without {kNew, kEnd}, entries 7 and 8 go and the first seven stay in order.
  for (int k = 0; k < static_cast<int>(entries.size()); ++k)
    if (std::find(answered.begin(), answered.end(), k) == answered.end())
      rest.push_back(entries[static_cast<std::size_t>(k)]);
  return rest;
}

// Holds no state; it gives the parameterised tests their suite name and their parameter type.
class AnsweredAsTyped : public testing::TestWithParam<AsTypedCase> {};

// The typed run is the reference and no expected text is stored here, so a change in the program's
// wording that affects both runs alike passes. What fails is a difference between answering by
// option and answering by key.
TEST_P(AnsweredAsTyped, GivesTheTypedRunsTranscriptAndReports) {
  const AsTypedCase& c = GetParam();
  const std::string program = c.six_factor ? robust6() : robust8();
  const std::vector<std::string> examples =
      c.six_factor ? std::vector<std::string>{"KADO6.PAR", "KADO6.DAT"}
                   : std::vector<std::string>{"KADO8.PAR", "KADO8.DAT"};
  // No arguments at all: the whole dialogue comes from standard input. Where a case leaves a file
  // name empty, the default name is taken, so the example files must lie in the folder under those
  // names.
  const RunResult typed = run({.program = program, .input = script(c.typed),
                               .example_files = examples});
  // Only the answers that the options leave open are supplied. If the program still read an answer
  // for a question that an option covers, it would take the next entry out of turn, or meet the
  // end of the input, and the transcripts would part.
  const RunResult given = run({.program = program, .args = c.options, .input = script(c.asked),
                               .example_files = examples});
  // Fatal, unlike the check of the other run: a reference that failed gives nothing to compare
  // with.
  ASSERT_EQ(typed.exit_status, 0) << typed.transcript;
  EXPECT_EQ(given.exit_status, 0) << given.transcript;
  // Compared inside EXPECT_TRUE so that a failure prints the two transcripts as plain text, line
  // by line, and not as escaped strings. The clock is masked because the runs happen one after the
  // other and may show different times.
  EXPECT_TRUE(mask_clock(given.transcript) == mask_clock(typed.transcript))
      << "typed:\n" << typed.transcript << "\ngiven:\n" << given.transcript;
  // The loop below goes through the typed run's files only; this count is what catches an extra
  // file left by the run with options.
  EXPECT_EQ(given.files.size(), typed.files.size());
  for (const auto& [name, content] : typed.files) {
    // Only reports are compared by content; the example input files are in the same map and are
    // passed over.
    if (!name.ends_with(".OUT")) continue;
    // Fatal, since at() on the next line would throw for a missing name.
    ASSERT_TRUE(given.files.contains(name)) << name;
    EXPECT_TRUE(mask_clock(given.files.at(name)) == mask_clock(content)) << name << " differs";
  }
}

// Most typed lists are kTyped8 with one change. They are written out in full where the options
// alter the number of questions: an optimum of 0,0,1,1,1,1,1,1 begins with two zeros and ends the
// comparison, so no setting follows it. BatchAlone corresponds to zeros typed for both the nominal
// and the optimum settings; with --nominal given, the batch run compares the optimum
// 1,3,1,2,3,3,3,3 and then ends with zeros.
INSTANTIATE_TEST_SUITE_P(
    Options, AnsweredAsTyped,
    testing::Values(
        AsTypedCase{"Chart", false, {"--chart"}, with(kTyped8, kChart, "1"),
                    without(kTyped8, {kChart})},
        AsTypedCase{"NoChart", false, {"--no-chart"}, kTyped8, without(kTyped8, {kChart})},
        AsTypedCase{"SnTypeNominalTheBest", false, {"--sn-type", "3"},
                    with(kTyped8, kSnType, "3"), without(kTyped8, {kSnType})},
        AsTypedCase{"SnTypeFourth", false, {"--sn-type=4"}, with(kTyped8, kSnType, "4"),
                    without(kTyped8, {kSnType})},
        AsTypedCase{"Nominal", false, {"--nominal", "1,2,2,2,2,2,2,2"}, kTyped8,
                    without(kTyped8, {kNominal})},
        AsTypedCase{"OptimumLevels", false, {"--optimum", "1,1,1,1,1,1,1,1"},
                    with(kTyped8, kOptimum, "1,1,1,1,1,1,1,1"), without(kTyped8, {kOptimum})},
        AsTypedCase{"OptimumBest", false, {"--optimum", "best"}, kTyped8,
                    without(kTyped8, {kOptimum})},
        AsTypedCase{"OptimumEndsTheComparison", false, {"--optimum", "0,0,1,1,1,1,1,1"},
                    {"0", "", "", "", "", "1,2,2,2,2,2,2,2", "0,0,1,1,1,1,1,1"},
                    {"0", "", "", "", "", "1,2,2,2,2,2,2,2"}},
        AsTypedCase{"Settings", false,
                    {"--setting", "2,3,1,2,3,1,2,3", "--setting=0,0,0,0,0,0,0,0"}, kTyped8,
                    without(kTyped8, {kNew, kEnd})},
        AsTypedCase{"EverythingWithTheNames", false,
                    {"--no-chart", "--sn-type", "1", "--nominal", "1,2,2,2,2,2,2,2", "--optimum",
                     "best", "--setting", "2,3,1,2,3,1,2,3", "--setting", "0,0,0,0,0,0,0,0",
                     "KADO8.PAR", "KADO8.DAT"},
                    with(with(with(kTyped8, kParameterFile, "KADO8.PAR"), kDataFile, "KADO8.DAT"),
                         kSnType, "1"),
                    {""}},  // the continue entry: read; the rest never
        AsTypedCase{"BatchAlone", false, {"--batch"},
                    {"", "", "", "", "", "0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0"}, {}},
        AsTypedCase{"BatchWithNominalComparesTheOptimum", false,
                    {"--batch", "--nominal", "1,2,2,2,2,2,2,2"},
                    {"", "", "", "", "", "1,2,2,2,2,2,2,2", "1,3,1,2,3,3,3,3",
                     "0,0,0,0,0,0,0,0"},
                    {}},
        AsTypedCase{"BatchWithSettings", false,
                    {"--batch", "--nominal=1,2,2,2,2,2,2,2", "--setting", "2,3,1,2,3,1,2,3",
                     "--chart", "--sn-type", "1"},
                    {"1", "", "", "1", "", "1,2,2,2,2,2,2,2", "1,3,1,2,3,3,3,3",
                     "2,3,1,2,3,1,2,3", "0,0,0,0,0,0,0,0"},
                    {}},
        AsTypedCase{"SixFactorProgramBatch", true,
                    {"--batch", "--sn-type", "3", "--nominal", "2,2,2,2,2,2", "--optimum",
                     "2,2,1,3,3,2"},
                    {"", "", "", "3", "", "2,2,2,2,2,2", "2,2,1,3,3,2", "0,0,0,0,0,0"},
                    {}}),
    [](const testing::TestParamInfo<AsTypedCase>& info) { return std::string(info.param.name); });

// The "EverythingWithTheNames" case above still reads the S/N type and the continue entry from
// the console; here nothing is left to read, and an input that would answer wrongly is never
// touched.
TEST(AnswersE2e, BatchReadsNothingFromStandardInput) {
  // The input is a trap: read as answers, it would ask for the chart and then name a parameter
  // file that is not in the folder.
  const RunResult r = run({.program = robust8(),
                           .args = {"--batch", "--sn-type", "3"},
                           .input = "1\nNONE.PAR\n",
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  // The empty line after "? " is the echo of an empty answer, which accepts the default file name;
  // the factor count right behind it shows that this file was then read.
  EXPECT_NE(r.transcript.find("'KADO8.PAR' \n? \n NF = 8 \n"), std::string::npos)
      << r.transcript;
  EXPECT_TRUE(r.files.contains("KADO89.OUT"));
}

// On a terminal: no key is waited for, the screen is not cleared, the modes stay.
TEST(AnswersE2e, BatchOnATerminalWaitsForNoKey) {
  pty::PtySpec spec;
  spec.command = {robust8(), "--batch", "--nominal", "1,2,2,2,2,2,2,2"};
  spec.example_files = {"KADO8.PAR", "KADO8.DAT"};
  pty::PtyRun run(spec);
  // Nothing is typed in this test, so a program that waited for a key would never end by itself.
  // The limit turns that into a reported timeout.
  const pty::PtyExit end = run.wait(20000);
  EXPECT_FALSE(end.timed_out) << run.screen();
  EXPECT_EQ(end.exit_status, 0) << run.screen();
  // No --optimum was given: the batch run must supply the best levels itself and echo them as if
  // typed.
  EXPECT_NE(run.screen().find("? 1,3,1,2,3,3,3,3\n"), std::string::npos) << run.screen();
  EXPECT_EQ(run.screen().find("Hit any key"), std::string::npos);
  // The sequence is cursor home followed by erase display, the usual way to clear a terminal.
  EXPECT_EQ(run.raw_screen().find("\x1b[H\x1b[2J"), std::string::npos);
  EXPECT_TRUE(pty::same_modes(run.modes_now(), run.modes_before()));
  EXPECT_TRUE(run.files().contains("KADO87.OUT"));
}

// On a terminal without --batch: the answered questions are echoed, the others asked.
TEST(AnswersE2e, OnATerminalTheAnswersAreEchoedAndTheRestAsked) {
  pty::PtySpec spec;
  spec.command = {robust8(), "--no-chart", "--sn-type", "2", "KADO8.PAR", "KADO8.DAT"};
  spec.example_files = {"KADO8.PAR", "KADO8.DAT"};
  pty::PtyRun run(spec);
  // The value echoed is what a user would have typed, not the option's name: --no-chart appears as
  // 0, and below --sn-type 2 appears as 2.
  EXPECT_TRUE(run.expect(pty::kChartQuestion + "0\n")) << run.screen();
  EXPECT_TRUE(run.expect("TYPE --> 3      \n? 2\n")) << run.screen();
  EXPECT_TRUE(run.expect("TYPE A <CR> OR <ENTER> TO PROCEED")) << run.screen();
  // Ctrl-C at the first question that no option answers. The check that follows asks for death by
  // SIGINT, not for an ordinary exit status, and the terminal must still get its modes back.
  run.type("\x03");
  EXPECT_EQ(run.wait().signal, SIGINT);
  EXPECT_TRUE(pty::same_modes(run.modes_now(), run.modes_before()));
}

// ---------------------------------------------------------------------------------------
// Refused values: one line on standard error (the transcript holds nothing else), exit
// status 2, no file written.

struct RefusalCase {
  // Used as the test's name, under the same limits as in AsTypedCase. The struct serves both the
  // refused values and the refused combinations.
  const char* name;
  std::vector<std::string> args;
  std::string message;  // after "robust8: "
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedOption : public testing::TestWithParam<RefusalCase> {};

// A complete dialogue is supplied on purpose: if the value were accepted, the run could go on and
// write a transcript and reports, and the checks below would fail instead of the program stopping
// for lack of input.
TEST_P(RefusedOption, EndsWithOneLineAndStatus2) {
  const RefusalCase& c = GetParam();
  const RunResult r = run({.program = robust8(), .args = c.args, .input = script(kTyped8),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.transcript, "");
  EXPECT_EQ(r.standard_error, "robust8: " + c.message + "\n");
  EXPECT_EQ(r.files.size(), 2u);  // the two example files
}

// What can be checked without the parameter file: the form of the list, at most 8 entries, each
// from 0 to 3. So 1,2,4,2,2,2,2,2 is refused here, while 3,1,1,1,1,1,1,1 passes this stage and is
// refused later if factor 1 has two levels.
const std::string kLevels = "give a level 0 to 3 for each factor, at most 8, separated by commas";

// The numeric cases sit just outside their limits: observations 0 and 11 around 1 to 10, nine
// levels where eight are allowed, and a seed of 18446744073709551616, one more than 64 unsigned
// bits can hold. SettingAfterTheEnd is refused because a setting that starts with two zeros has
// already ended the comparison, so a later one could not take effect.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedOption,
    testing::Values(
        RefusalCase{"SnTypeSeven", {"--sn-type", "7"},
                    "option '--sn-type' refuses '7': the S/N types are 1 to 4"},
        RefusalCase{"SnTypeZero", {"--sn-type=0"},
                    "option '--sn-type' refuses '0': the S/N types are 1 to 4"},
        RefusalCase{"SnTypeWord", {"--sn-type", "two"},
                    "option '--sn-type' refuses 'two': the S/N types are 1 to 4"},
        RefusalCase{"SnTypeEmpty", {"--sn-type="},
                    "option '--sn-type' refuses '': the S/N types are 1 to 4"},
        RefusalCase{"LevelFour", {"--nominal", "1,2,4,2,2,2,2,2"},
                    "option '--nominal' refuses '1,2,4,2,2,2,2,2': " + kLevels},
        RefusalCase{"NegativeLevel", {"--setting", "1,-1,2"},
                    "option '--setting' refuses '1,-1,2': " + kLevels},
        RefusalCase{"NineLevels", {"--nominal", "1,1,1,1,1,1,1,1,1"},
                    "option '--nominal' refuses '1,1,1,1,1,1,1,1,1': " + kLevels},
        RefusalCase{"BlankInLevels", {"--nominal", "1, 2"},
                    "option '--nominal' refuses '1, 2': " + kLevels},
        RefusalCase{"TrailingComma", {"--nominal", "1,2,"},
                    "option '--nominal' refuses '1,2,': " + kLevels},
        RefusalCase{"OptimumWord", {"--optimum", "worst"},
                    "option '--optimum' refuses 'worst': " + kLevels + ", or best"},
        RefusalCase{"SettingAfterTheEnd",
                    {"--setting", "0,0,0,0,0,0,0,0", "--setting", "1,1,1,1,1,1,1,1"},
                    "option '--setting' refuses '1,1,1,1,1,1,1,1': the settings before it end "
                    "the comparison (0 for the first two factors)"},
        RefusalCase{"ObservationsEleven", {"--plan", "--html", "--observations", "11"},
                    "option '--observations' refuses '11': the run sheet holds 1 to 10 "
                    "observations per experiment"},
        RefusalCase{"ObservationsZero", {"--plan", "--html", "--observations=0"},
                    "option '--observations' refuses '0': the run sheet holds 1 to 10 "
                    "observations per experiment"},
        RefusalCase{"SeedNegative", {"--plan", "--html", "--seed", "-1"},
                    "option '--seed' refuses '-1': a seed is a whole number from 0 to "
                    "18446744073709551615"},
        RefusalCase{"SeedTooLarge", {"--plan", "--html", "--seed", "18446744073709551616"},
                    "option '--seed' refuses '18446744073709551616': a seed is a whole number "
                    "from 0 to 18446744073709551615"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Options that do not go together: the message and the hint, exit status 2, nothing written.
class RefusedCombination : public testing::TestWithParam<RefusalCase> {};

// Differs from RefusedOption in the second line of standard error: a misuse of the options
// themselves points to --help, a bad value does not.
TEST_P(RefusedCombination, EndsWithTheHint) {
  const RefusalCase& c = GetParam();
  const RunResult r = run({.program = robust8(), .args = c.args, .input = script(kTyped8),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.transcript, "");
  EXPECT_EQ(r.standard_error, "robust8: " + c.message + "\nTry 'robust8 --help'.\n");
  EXPECT_EQ(r.files.size(), 2u);
}

// The message names the option at fault, which need not be the last one given: with --json before
// --plan it is still --json. Under --batch, --optimum and --setting need --nominal, because
// without it the batch run answers with zeros and compares nothing.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedCombination,
    testing::Values(
        RefusalCase{"ChartTwice", {"--chart", "--no-chart"},
                    "option '--no-chart' answers a question already answered"},
        RefusalCase{"SnTypeTwice", {"--sn-type", "1", "--sn-type", "2"},
                    "option '--sn-type' answers a question already answered"},
        RefusalCase{"PlanWithADataFile", {"--plan", "KADO8.PAR", "KADO8.DAT"},
                    "'--plan' reads no data file: extra argument 'KADO8.DAT'"},
        RefusalCase{"PlanWithAnAnswer", {"--plan", "--sn-type", "2"},
                    "option '--sn-type' cannot be used with '--plan'"},
        RefusalCase{"PlanWithJson", {"--json", "--plan"},
                    "option '--json' cannot be used with '--plan'"},
        RefusalCase{"SeedWithoutThePage", {"--plan", "--seed", "3"},
                    "option '--seed' is for the run sheet: give it with '--plan --html'"},
        RefusalCase{"ObservationsInARun", {"--html", "--observations", "3"},
                    "option '--observations' is for the run sheet: give it with '--plan --html'"},
        RefusalCase{"BatchOptimumWithoutNominal", {"--batch", "--optimum", "1,1,1,1,1,1,1,1"},
                    "option '--optimum' needs '--nominal' with '--batch'"},
        RefusalCase{"BatchSettingWithoutNominal", {"--batch", "--setting", "1,1,1,1,1,1,1,1"},
                    "option '--setting' needs '--nominal' with '--batch'"},
        RefusalCase{"MissingValue", {"--sn-type"}, "option '--sn-type' requires a value"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Values that the parameter file refuses: checked when it is read, after " NF =" (and before
// the data file's question); the same one line on standard error and status 2; no report.
struct FileRefusalCase {
  const char* name;
  // Chooses the program only. The parameter file is KADO8.PAR in either case, so robust6 meets
  // eight factors, more than it takes settings for.
  bool six_factor;
  std::vector<std::string> args;
  std::string message;
};

void PrintTo(const FileRefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedByTheFile : public testing::TestWithParam<FileRefusalCase> {};

TEST_P(RefusedByTheFile, EndsWhenTheParameterFileIsRead) {
  const FileRefusalCase& c = GetParam();
  // The bare name for the message's prefix; robust6() and robust8() below supply the program to
  // start.
  const std::string program = c.six_factor ? "robust6" : "robust8";
  std::vector<std::string> args = c.args;
  // Added to the case's own options so that no question waits for an answer, which is why this run
  // is given no input. The file is named so that it is certain which one refuses the levels.
  args.push_back("--batch");
  args.push_back("KADO8.PAR");
  const RunResult r = run({.program = c.six_factor ? robust6() : robust8(), .args = args,
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 2) << r.transcript;
  // The transcript is not empty here, as the file has to be read first. It may stop at the factor
  // count or at the end of a further notice, but nothing may follow either.
  EXPECT_TRUE(r.transcript.ends_with(" NF = 8 \n") ||
              r.transcript.ends_with(" AND THE SETTINGS COMPARISON\n"))
      << r.transcript;
  EXPECT_EQ(r.standard_error, program + ": " + c.message + "\n");
  EXPECT_EQ(r.transcript.find("MEASURED"), std::string::npos);
  EXPECT_EQ(r.files.size(), 2u);
}

// ASettingLater has a good first setting and a short second one: the later one is refused at this
// point too, not when its turn comes. In BestWithoutSettings the message names --nominal although
// --optimum stands first. The last case runs robust6 with eight factors and is still refused for
// its level, 3 where factor 1 has 2, and not for the build.
INSTANTIATE_TEST_SUITE_P(
    Levels, RefusedByTheFile,
    testing::Values(
        FileRefusalCase{"TooFewLevels", false, {"--nominal", "1,2,2"},
                        "option '--nominal' refuses '1,2,2': the parameter file has 8 factors: "
                        "give 8 levels"},
        FileRefusalCase{"LevelThreeOfATwoLevelFactor", false,
                        {"--nominal", "1,2,2,2,2,2,2,2", "--optimum", "3,1,1,1,1,1,1,1"},
                        "option '--optimum' refuses '3,1,1,1,1,1,1,1': factor 1 has 2 levels"},
        FileRefusalCase{"ASettingLater", false,
                        {"--nominal", "1,2,2,2,2,2,2,2", "--setting", "1,1,1,1,1,1,1,1",
                         "--setting", "1,1,1"},
                        "option '--setting' refuses '1,1,1': the parameter file has 8 factors: "
                        "give 8 levels"},
        FileRefusalCase{"NoSettingsForTheBuild", true, {"--nominal", "1,2,2,2,2,2,2,2"},
                        "option '--nominal' refuses '1,2,2,2,2,2,2,2': robust6 asks for no "
                        "settings with 8 factors"},
        FileRefusalCase{"BestWithoutSettings", true, {"--optimum", "best", "--nominal",
                                                      "1,2,2,2,2,2,2,2"},
                        "option '--nominal' refuses '1,2,2,2,2,2,2,2': robust6 asks for no "
                        "settings with 8 factors"},
        // The confirmation sheet's setting as the settings' are, but for the build: it asks
        // no question.
        FileRefusalCase{"ConfirmationSheetTooFewLevels", false,
                        {"--plan", "--html", "--confirm-sheet", "1,2,2"},
                        "option '--confirm-sheet' refuses '1,2,2': the parameter file has 8 "
                        "factors: give 8 levels"},
        FileRefusalCase{"ConfirmationSheetLevelThreeOfATwoLevelFactor", true,
                        {"--plan", "--html", "--confirm-sheet", "3,1,1,1,1,1,1,1"},
                        "option '--confirm-sheet' refuses '3,1,1,1,1,1,1,1': factor 1 has 2 "
                        "levels"}),
    [](const testing::TestParamInfo<FileRefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robust::e2e
