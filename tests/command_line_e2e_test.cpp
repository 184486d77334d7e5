// The command line of both programs, end to end: --help and --version, every kind of command
// line the programs refuse (exit status 2, one message on standard error, no dialogue, the
// terminal untouched), and PARFILE and DATFILE answering their questions exactly as typing the
// names does: the same transcript and the same report files, byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/pty_harness.h"

namespace robust::e2e {
namespace {

namespace fs = std::filesystem;

// A run with standard output and standard error kept apart, for the ends that print a text
// and no dialogue. Standard input holds a whole dialogue, so a dialogue that started would
// show.
struct SplitRun {
  int exit_status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> folder;  // the names in the folder after the run
};

// `out_path`: where standard output goes instead of a file of the test (/dev/full).
SplitRun run_split(const std::string& program, const std::vector<std::string>& args,
                   const std::string& out_path = "") {
  const fs::path root = fs::temp_directory_path() / ("robust-cli-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "work");
  const fs::path in = root / "in", err = root / "err";
  const fs::path out = out_path.empty() ? root / "out" : fs::path(out_path);
  { std::ofstream(in) << "0\n\n\n\n"; }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd_in = ::open(in.c_str(), O_RDONLY);
    const int flags = O_WRONLY | O_CREAT | (out_path.empty() ? O_TRUNC : 0);
    const int fd_out = ::open(out.c_str(), flags, 0600);
    const int fd_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd_in < 0 || fd_out < 0 || fd_err < 0 || ::chdir((root / "work").c_str()) != 0) _exit(127);
    ::dup2(fd_in, 0);
    ::dup2(fd_out, 1);
    ::dup2(fd_err, 2);
    ::execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  SplitRun r;
  r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (out_path.empty()) r.out = read_file(out.string());
  r.err = read_file(err.string());
  for (const auto& entry : fs::directory_iterator(root / "work"))
    r.folder.push_back(entry.path().filename().string());
  fs::remove_all(root);
  return r;
}

// ---------------------------------------------------------------------------------------
// --help and --version: the text on standard output, exit status 0, no dialogue.

struct PrintCase {
  const char* name;
  bool six_factor;
  std::vector<std::string> args;
  bool help;  // else the version
};

void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class PrintAndExit : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintAndExit, PrintsOnStandardOutputAndEnds) {
  const PrintCase& c = GetParam();
  const std::string program = c.six_factor ? "robust6" : "robust8";
  const SplitRun r = run_split(c.six_factor ? robust6() : robust8(), c.args);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.folder.empty()) << "the run left " << r.folder.front();
  EXPECT_EQ(r.out.find("THIS IS VERSION"), std::string::npos) << "a dialogue started";
  if (c.help) {
    EXPECT_TRUE(r.out.starts_with("Usage: " + program + " [OPTION]... [PARFILE [DATFILE]]\n"))
        << r.out;
    for (const std::string& part :
         {std::string("  -h, --help "), std::string("  -V, --version "),
          std::string("      --json "), std::string("  --  "), std::string("PARFILE"),
          std::string("DATFILE"), std::string("Exit status:\n"), std::string("  2    "),
          std::string("  3    "), std::string("130, 143, 129"),
          "man " + program + "\n", std::string(c.six_factor ? "6-factor" : "8-factor")})
      EXPECT_NE(r.out.find(part), std::string::npos) << part << " missing from\n" << r.out;
  } else {
    const std::string module = c.six_factor ? "QZ18X56" : "QZ18X78";
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex(program + " [0-9]+\\.[0-9]+(\\.[0-9]+)? \\(module " + module + "\\)\n")))
        << r.out;
  }
}

// The first option that ends the parsing decides, whatever follows it.
INSTANTIATE_TEST_SUITE_P(
    Options, PrintAndExit,
    testing::Values(PrintCase{"Help", false, {"--help"}, true},
                    PrintCase{"HelpShort", false, {"-h"}, true},
                    PrintCase{"HelpAfterANameAndJson", false, {"KADO8.PAR", "--json", "-h"}, true},
                    PrintCase{"HelpBeforeAnUnknownOption", false, {"--help", "--bogus"}, true},
                    PrintCase{"HelpBundledFirst", false, {"-hV"}, true},
                    PrintCase{"Version", false, {"--version"}, false},
                    PrintCase{"VersionShort", false, {"-V"}, false},
                    PrintCase{"VersionBundledFirst", false, {"-Vh"}, false},
                    PrintCase{"SixFactorHelp", true, {"--help"}, true},
                    PrintCase{"SixFactorVersion", true, {"-V"}, false}),
    [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// The help names the manual page and says how to end; the same text for -h.
TEST(CommandLineE2e, ShortAndLongHelpAreTheSame) {
  EXPECT_EQ(run_split(robust8(), {"-h"}).out, run_split(robust8(), {"--help"}).out);
}

// A help that cannot be written is not a success.
TEST(CommandLineE2e, HelpOnAFullOutputFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const SplitRun r = run_split(robust8(), {"--help"}, "/dev/full");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "robust8: cannot write the standard output: No space left on device\n");
}

// ---------------------------------------------------------------------------------------
// Command lines the programs refuse: exit status 2, the message and the hint on standard
// error, nothing on standard output, no file made. (The options that take a value, and their
// refused values, are tested in tests/answers_e2e_test.cpp.)

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, IsRefusedWithExitStatus2) {
  const UsageCase& c = GetParam();
  const SplitRun r = run_split(robust8(), c.args);
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "robust8: " + c.message + "\nTry 'robust8 --help'.\n");
  EXPECT_TRUE(r.folder.empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageError,
    testing::Values(
        UsageCase{"UnknownLongOption", {"--jsno"}, "unknown option '--jsno'"},
        UsageCase{"AbbreviatedOption", {"--js"}, "unknown option '--js'"},
        UsageCase{"UnknownShortOption", {"-x"}, "unknown option '-x'"},
        UsageCase{"UnknownFirstInABundle", {"-xh"}, "unknown option '-x'"},
        UsageCase{"UnknownAfterAName", {"KADO8.PAR", "--bogus"}, "unknown option '--bogus'"},
        UsageCase{"ValueForAnOptionWithout", {"--json=yes"}, "option '--json' takes no value"},
        UsageCase{"ThirdFileName", {"A.PAR", "A.DAT", "EXTRA"}, "extra argument 'EXTRA'"},
        UsageCase{"ThirdNameAfterTheOptionsEnd", {"--json", "--", "A", "B", "--help"},
                  "extra argument '--help'"},
        UsageCase{"ControlCharactersShownEscaped", {"--\x1b[2J"}, "unknown option '--\\x1B[2J'"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST(CommandLineE2e, SixFactorProgramNamesItself) {
  const SplitRun r = run_split(robust6(), {"--bogus"});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err, "robust6: unknown option '--bogus'\nTry 'robust6 --help'.\n");
}

// On a terminal: no screen clear, no mode change, only the message.
TEST(CommandLineE2e, ARefusedCommandLineLeavesTheTerminalAlone) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, std::vector<std::string>{"--help"}}) {
    SCOPED_TRACE(args[0]);
    pty::PtySpec spec;
    spec.command = {robust8(), args[0]};
    pty::PtyRun run(spec);
    const pty::PtyExit end = run.wait();
    EXPECT_EQ(end.exit_status, args[0] == "--help" ? 0 : 2);
    EXPECT_EQ(run.raw_screen().find('\x1b'), std::string::npos) << run.raw_screen();
    EXPECT_TRUE(pty::same_modes(run.modes_now(), run.modes_before()))
        << pty::mode_difference(run.modes_now(), run.modes_before());
  }
}

// On a terminal the names given are shown after the prompts as typed names are.
TEST(CommandLineE2e, NamesGivenOnATerminalAreEchoed) {
  pty::PtySpec spec;
  spec.command = {robust8(), "KADO8.PAR", "KADO8.DAT"};
  spec.example_files = {"KADO8.PAR", "KADO8.DAT"};
  pty::PtyRun run(spec);
  ASSERT_TRUE(run.answer({{pty::kChartQuestion, "0\r"}}));
  EXPECT_TRUE(run.expect("'KADO8.PAR' \n? KADO8.PAR\n NF = 8 \n")) << run.screen();
  EXPECT_TRUE(run.expect("'KADO8.DAT'\n? KADO8.DAT\nINJECTION MOULDING")) << run.screen();
  EXPECT_TRUE(run.expect("TYPE --> 3      \n? ")) << run.screen();
  run.type("\x03");
  EXPECT_EQ(run.wait().signal, SIGINT);
  EXPECT_TRUE(pty::same_modes(run.modes_now(), run.modes_before()));
}

// ---------------------------------------------------------------------------------------
// PARFILE and DATFILE: the same transcript and reports as typing the names.

// The entries after the two file questions of a KADO8 session: SN type 1, continue, the
// settings comparison (nominal, optimum, one new setting, the end by zeros).
const std::vector<std::string> kKado8Rest = {"", "", "1,2,2,2,2,2,2,2", "1,3,1,2,3,3,3,3",
                                             "2,3,1,2,3,1,2,3", "0,0,0,0,0,0,0,0"};
// KADO6: nominal-the-best.
const std::vector<std::string> kKado6Rest = {"3", "", "2,2,2,2,2,2", "2,2,1,3,3,2",
                                             "0,0,0,0,0,0"};

std::vector<std::string> joined(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

struct AnswerCase {
  const char* name;
  bool six_factor;
  std::vector<std::string> options;  // given to both runs
  std::vector<std::string> typed;    // the answers to the two file questions when typed
  std::vector<std::string> names;    // PARFILE and DATFILE
  std::vector<std::string> asked;    // the answers still typed when the names are given
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswersAsTyped : public testing::TestWithParam<AnswerCase> {};

// Every file the run leaves, the clock masked (the report title lines, BASE.json's date and
// time), must be the same byte for byte, and so must the transcript.
TEST_P(AnswersAsTyped, GiveTheSameTranscriptAndFiles) {
  const AnswerCase& c = GetParam();
  const std::string program = c.six_factor ? robust6() : robust8();
  const std::vector<std::string> examples =
      c.six_factor ? std::vector<std::string>{"KADO6.PAR", "KADO6.DAT"}
                   : std::vector<std::string>{"KADO8.PAR", "KADO8.DAT"};
  const std::vector<std::string>& rest = c.six_factor ? kKado6Rest : kKado8Rest;
  const RunResult typed = run({.program = program,
                               .args = c.options,
                               .input = script(joined(joined({"0"}, c.typed), rest)),
                               .example_files = examples});
  std::vector<std::string> args = c.options;
  args.insert(args.end(), c.names.begin(), c.names.end());
  const RunResult given = run({.program = program,
                               .args = args,
                               .input = script(joined(joined({"0"}, c.asked), rest)),
                               .example_files = examples});
  EXPECT_EQ(typed.exit_status, 0) << typed.transcript;
  EXPECT_EQ(given.exit_status, 0) << given.transcript;
  EXPECT_TRUE(mask_clock(given.transcript) == mask_clock(typed.transcript))
      << "typed:\n" << typed.transcript << "\ngiven:\n" << given.transcript;
  EXPECT_EQ(given.files.size(), typed.files.size());
  for (const auto& [name, content] : typed.files) {
    const auto other = given.files.find(name);
    if (other == given.files.end()) {
      ADD_FAILURE() << name << " missing when the names are given";
      continue;
    }
    EXPECT_TRUE(mask_clock(other->second) == mask_clock(content)) << name << " differs";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, AnswersAsTyped,
    testing::Values(
        AnswerCase{"BothNames", false, {}, {"KADO8.PAR", "KADO8.DAT"}, {"KADO8.PAR", "KADO8.DAT"},
                   {}},
        AnswerCase{"ParameterFileOnly", false, {}, {"KADO8", ""}, {"KADO8"}, {""}},
        AnswerCase{"EmptyNamesTakeTheDefaults", false, {}, {"", ""}, {"", ""}, {}},
        AnswerCase{"ExtensionsAddedAsWhenTyped", false, {}, {"KADO8", "KADO8"},
                   {"KADO8", "KADO8"}, {}},
        AnswerCase{"LowerCaseExtensions", false, {}, {"kado8.par", "kado8.dat"},
                   {"kado8.par", "kado8.dat"}, {}},
        AnswerCase{"WithTheResultsFile", false, {"--json"}, {"KADO8.PAR", "KADO8.DAT"},
                   {"KADO8.PAR", "KADO8.DAT"}, {}},
        AnswerCase{"AfterTheOptionsEnd", false, {"--"}, {"KADO8.PAR", "KADO8.DAT"},
                   {"KADO8.PAR", "KADO8.DAT"}, {}},
        AnswerCase{"SixFactorProgram", true, {}, {"KADO6.PAR", "KADO6.DAT"},
                   {"KADO6.PAR", "KADO6.DAT"}, {}}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Options and names in any order.
TEST(CommandLineE2e, TheResultsOptionAfterTheNames) {
  const RunResult r = run({.program = robust8(),
                           .args = {"KADO8.PAR", "KADO8.DAT", "--json"},
                           .input = script(joined({"0"}, kKado8Rest)),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_TRUE(r.files.contains("KADO8.json"));
}

// A parameter file given on the command line and rejected: its messages, then the question
// again, answered from the console; as when both names are typed.
TEST(CommandLineE2e, ARejectedParameterFileIsAskedAgainFromTheConsole) {
  // factor B with two levels: only the first factor may have two
  const std::string bad = "BAD TRIAL\r\n5\r\nA,ONE,3,L,M,H\r\nB,TWO,2,L,H\r\n";
  const std::map<std::string, std::string> files = {{"BAD.PAR", bad}};
  const RunResult given = run({.program = robust8(),
                               .args = {"BAD.PAR"},
                               .input = script(joined({"0", "KADO8.PAR", ""}, kKado8Rest)),
                               .files = files,
                               .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  const RunResult typed =
      run({.program = robust8(),
           .input = script(joined({"0", "BAD.PAR", "KADO8.PAR", ""}, kKado8Rest)),
           .files = files,
           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(given.exit_status, 0);
  const std::string transcript = mask_clock(given.transcript);
  EXPECT_TRUE(transcript == mask_clock(typed.transcript)) << transcript;
  const std::string question = "  <CR> TO READ FROM THE DEFAULT FILE 'KADO8.PAR' \n? ";
  EXPECT_NE(transcript.find(question + "BAD.PAR\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("SHOULD BE A 3-LEVEL FACTOR"), std::string::npos);
  EXPECT_NE(transcript.find(question + "KADO8.PAR\n"), std::string::npos) << transcript;
  EXPECT_TRUE(given.files.contains("KADO81.OUT"));
}

// Given on the command line, a name is used as it stands: a comma in it, which a typed entry
// would take as the end of a field ("Redo from start"), is part of the name.
TEST(CommandLineE2e, ANameWithACommaIsUsedAsItStands) {
  const std::string par = read_file(source_dir() + "/examples/KADO8.PAR");
  const std::string dat = read_file(source_dir() + "/examples/KADO8.DAT");
  const RunResult r = run({.program = robust8(),
                           .args = {"W,8.PAR"},
                           .input = script(joined({"0", ""}, kKado8Rest)),
                           .files = {{"W,8.PAR", par}, {"W,8.DAT", dat}}});
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  EXPECT_NE(r.transcript.find("FILE 'KADO8.PAR' \n? W,8.PAR\n NF = 8 \n"), std::string::npos)
      << r.transcript;
  EXPECT_NE(r.transcript.find("FILE 'W,8.DAT'\n? \n"), std::string::npos) << r.transcript;
  EXPECT_EQ(r.transcript.find("Redo from start"), std::string::npos);
  EXPECT_TRUE(r.files.contains("W,81.OUT"));
  EXPECT_TRUE(r.files.contains("W,89.OUT"));
}

// After "--" an argument that looks like an option is a file name: here a parameter file
// "--json", looked up as --json.PAR, which does not exist. A fatal error writes no results.
TEST(CommandLineE2e, AfterTheOptionsEndEveryArgumentIsAName) {
  const RunResult r = run({.program = robust8(),
                           .args = {"--json", "--", "--json"},
                           .input = script({"0"}),
                           .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.transcript.find("? --json\n FILE NOT FOUND: --json.PAR\n"), std::string::npos)
      << r.transcript;
  for (const auto& [name, content] : r.files) EXPECT_FALSE(name.ends_with(".json")) << name;
}

}  // namespace
}  // namespace robust::e2e
