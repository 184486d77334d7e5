/*
 * Checks the command line from the arguments to the texts printed about them. Tables of cases feed
 * three parameterized suites: the order and form of arguments with the program's own options, the
 * ways an option receives its value with a small table made for the test, and the refusals with
 * their exact messages. Plain tests between them cover argv, the usage and version texts, the help
 * for both host systems, and the fields in which the answering options leave their values.
 * Messages are compared in full, so a change of wording in the parser or the option table has to
 * be made here too.
 */
#include "session/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace robust {
namespace {

// Calls the overload without a table, which parses with the program's own options. The arguments
// are views; the string literals and local strings passed here outlive the call.
CommandLine parse(const std::vector<std::string_view>& args) { return parse_command_line(args); }

// One row of arguments with the outcome expected. The flag and the two names are compared for kRun
// alone, so in rows for help, version or an error those columns are just filled in.
struct Case {
  // Becomes part of the test's name, so it must be unique in its table and consist of letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string_view> args;
  CommandAction action;
  bool json;
  // `none` means the argument was not given, "" that an empty one was. The two must stay apart,
  // because an empty argument answers the file question and a missing one does not.
  std::optional<std::string> parameter_file;
  std::optional<std::string> data_file;
  std::string error;
};

// GoogleTest finds this by argument-dependent lookup, which is why it stands in the namespace of
// Case. A failure then shows the row's name instead of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr auto kRun = CommandAction::kRun;
constexpr auto kHelp = CommandAction::kHelp;
constexpr auto kVersion = CommandAction::kVersion;
constexpr auto kError = CommandAction::kUsageError;
const std::nullopt_t none = std::nullopt;

// The expected values follow from the order of the walk. In "--", "--json", "-h" the first
// argument ends the options, so the other two become the parameter and data file. "---json" counts
// as a long option whose name is "-json", and "-5" as a bundle with the unknown letter 5. An
// unknown long option is quoted with its value, '--out=x', but a flag given a value is quoted
// without it, '--json'. With A, B, C and --help the walk meets help before the names are counted,
// so the third name is not reported.
const Case kCases[] = {
    {"NoArguments", {}, kRun, false, none, none, ""},
    {"HelpShort", {"-h"}, kHelp, false, none, none, ""},
    {"HelpLong", {"--help"}, kHelp, false, none, none, ""},
    {"VersionShort", {"-V"}, kVersion, false, none, none, ""},
    {"VersionLong", {"--version"}, kVersion, false, none, none, ""},
    {"Json", {"--json"}, kRun, true, none, none, ""},
    {"ParameterFile", {"WELD8.PAR"}, kRun, false, "WELD8.PAR", none, ""},
    {"BothFiles", {"WELD8.PAR", "RUN2.DAT"}, kRun, false, "WELD8.PAR", "RUN2.DAT", ""},
    {"OptionsAmongTheNames",
     {"WELD8.PAR", "--json", "RUN2.DAT"},
     kRun,
     true,
     "WELD8.PAR",
     "RUN2.DAT",
     ""},
    // An empty argument answers as Enter does: the default parameter file, then RUN2.DAT.
    {"EmptyArgumentIsAName", {"", "RUN2.DAT"}, kRun, false, "", "RUN2.DAT", ""},
    {"LoneDashIsAName", {"-"}, kRun, false, "-", none, ""},
    {"DoubleDashEndsTheOptions", {"--", "--json", "-h"}, kRun, false, "--json", "-h", ""},
    {"SecondDoubleDashIsAName", {"--", "--"}, kRun, false, "--", none, ""},
    {"OptionBeforeDoubleDash", {"--json", "--", "-V"}, kRun, true, "-V", none, ""},
    // Bundles of short options are read letter by letter; the first that ends the parsing
    // decides.
    {"BundleHelpFirst", {"-hV"}, kHelp, false, none, none, ""},
    {"BundleVersionFirst", {"-Vh"}, kVersion, false, none, none, ""},
    {"BundleEndsAtHelp", {"-hx"}, kHelp, false, none, none, ""},
    {"BundleUnknownLetter", {"-xh"}, kError, false, none, none, "unknown option '-x'"},
    {"UnknownShort", {"-j"}, kError, false, none, none, "unknown option '-j'"},
    {"NegativeNumberIsAnOption", {"-5"}, kError, false, none, none, "unknown option '-5'"},
    {"UnknownLong", {"--jsno"}, kError, false, none, none, "unknown option '--jsno'"},
    {"NoAbbreviations", {"--js"}, kError, false, none, none, "unknown option '--js'"},
    {"CaseCounts", {"--JSON"}, kError, false, none, none, "unknown option '--JSON'"},
    {"ThreeDashes", {"---json"}, kError, false, none, none, "unknown option '---json'"},
    {"UnknownLongWithValue", {"--out=x"}, kError, false, none, none, "unknown option '--out=x'"},
    {"ValueToAFlag", {"--json=x"}, kError, false, none, none, "option '--json' takes no value"},
    {"EmptyValueToAFlag", {"--json="}, kError, false, none, none, "option '--json' takes no value"},
    {"ValueToHelp", {"--help=1"}, kError, false, none, none, "option '--help' takes no value"},
    {"ThirdArgument",
     {"A.PAR", "A.DAT", "EXTRA"},
     kError,
     false,
     none,
     none,
     "extra argument 'EXTRA'"},
    {"ThirdArgumentAfterDoubleDash",
     {"A.PAR", "--", "A.DAT", "-x"},
     kError,
     false,
     none,
     none,
     "extra argument '-x'"},
    // Options are read in order, too many names are found after them.
    {"HelpDespiteExtraNames", {"A", "B", "C", "--help"}, kHelp, false, none, none, ""},
    {"ErrorBeforeHelp",
     {"--bogus", "--help"},
     kError,
     false,
     none,
     none,
     "unknown option '--bogus'"},
    {"HelpBeforeError", {"--help", "--bogus"}, kHelp, false, none, none, ""},
    {"ErrorBeforeExtraName",
     {"A", "B", "C", "--bogus"},
     kError,
     false,
     none,
     none,
     "unknown option '--bogus'"},
    // Control characters are not sent to the terminal.
    {"ControlCharactersEscaped",
     {"--a\x1b[2J\x7f"},
     kError,
     false,
     none,
     none,
     "unknown option '--a\\x1B[2J\\x7F'"},
};

// Needs no setup of its own. Its name ties the test body to the instantiation below; both must use
// the same one.
class CommandLineCase : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCase, Parses) {
  const Case& c = GetParam();
  const CommandLine command = parse(c.args);
  EXPECT_EQ(command.action, c.action);
  // Compared for every row, so a run, help or version row also proves that no message was left
  // behind.
  EXPECT_EQ(command.error, c.error);
  // Help ends the walk before names are stored, and an error starts from a fresh command; the
  // remaining fields have a meaning for a run alone.
  if (c.action == kRun) {
    EXPECT_EQ(command.json, c.json);
    EXPECT_EQ(command.parameter_file, c.parameter_file);
    EXPECT_EQ(command.data_file, c.data_file);
  }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Without this the tests would be numbered by their position, and a new
                           // row in the middle would rename those after it.
                           return std::string(info.param.name);
                         });

// The rules for options that take a value, on a table of the parser's form.
std::string g_value;

// An apply member is a plain function pointer, so these lambdas cannot capture anything and the
// value has to leave through g_value. The value name FILE makes "out" take a value; the empty one
// makes "json" a flag. With a short and a long form for each, both paths of the parser can be
// tested whatever options the program has.
const OptionSpec kValueOptions[] = {
    {'o', "out", "FILE", "where to write",
     [](CommandLine&, std::string_view value) { g_value = std::string(value); }},
    {'j', "json", "", "data too", [](CommandLine& c, std::string_view) { c.json = true; }},
};

struct ValueCase {
  const char* name;
  std::vector<std::string_view> args;
  // Checked when no error is expected; the rows with an error leave it empty.
  std::string value;  // what the option received
  std::string error;
  std::optional<std::string> parameter_file;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

// The rows differ in where the value comes from. "--out=" hands over an empty value, while "--out"
// with nothing behind it is an error. In "-oj" the letter o takes a value, so the j behind it is
// that value and not the flag. In "-jo" the flag comes first, and o at the end takes the next
// argument or fails. "A.PAR" behind "--out R.TXT" shows that just one argument is consumed and the
// walk goes on after it.
const ValueCase kValueCases[] = {
    {"LongWithEquals", {"--out=R.TXT"}, "R.TXT", "", none},
    {"LongEmptyAfterEquals", {"--out="}, "", "", none},
    {"LongThenNextArgument", {"--out", "R.TXT", "A.PAR"}, "R.TXT", "", "A.PAR"},
    {"NextArgumentTakenWhateverItIs", {"--out", "--json"}, "--json", "", none},
    {"ShortAttached", {"-oR.TXT"}, "R.TXT", "", none},
    {"ShortThenNextArgument", {"-o", "R.TXT"}, "R.TXT", "", none},
    {"ShortTakesTheRestOfTheBundle", {"-oj"}, "j", "", none},
    {"ShortAtTheEndOfABundle", {"-jo", "R.TXT"}, "R.TXT", "", none},
    {"LongMissing", {"--out"}, "", "option '--out' requires a value", none},
    {"ShortMissing", {"A.PAR", "-o"}, "", "option '-o' requires a value", none},
    {"BundleMissing", {"-jo"}, "", "option '-o' requires a value", none},
};

class ValueOption : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueOption, TakesItsValue) {
  const ValueCase& c = GetParam();
  // The global keeps its value between cases. This marker equals no expected value, so an apply
  // that was not called shows up, even in the row that expects an empty value.
  g_value = "(none)";
  // The overload with a table of its own: the program's options take no part here.
  const CommandLine command = parse_command_line(c.args, kValueOptions);
  EXPECT_EQ(command.error, c.error);
  // After an error neither the value nor the names are compared, just the message and the action.
  if (c.error.empty()) {
    EXPECT_EQ(command.action, kRun);
    EXPECT_EQ(g_value, c.value);
    EXPECT_EQ(command.parameter_file, c.parameter_file);
  } else {
    EXPECT_EQ(command.action, kError);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, ValueOption, testing::ValuesIn(kValueCases),
                         [](const testing::TestParamInfo<ValueCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CommandLine, ArgvSkipsTheProgramName) {
  const char* argv[] = {"robust8", "--json", "WELD8.PAR", nullptr};
  // argc counts the program name but not the closing null pointer, so two arguments remain: the
  // flag and the name.
  const CommandLine command = parse_command_line(3, argv);
  EXPECT_TRUE(command.json);
  EXPECT_EQ(command.parameter_file, "WELD8.PAR");
  // With argc 0 there is no program name to skip. The parser must then see an empty list, not a
  // count below zero, and run with the defaults.
  const char* bare[] = {nullptr};
  EXPECT_EQ(parse_command_line(0, bare).action, kRun);
}

// One command is printed for both builds: the parsed error holds no program name, and the text
// takes it from the configuration.
TEST(CommandLine, UsageErrorNamesTheProblemThenPointsToHelp) {
  const CommandLine command = parse({"--jsno"});
  EXPECT_EQ(usage_error_text(config_8factor(), command),
            "robust8: unknown option '--jsno'\nTry 'robust8 --help'.\n");
  EXPECT_EQ(usage_error_text(config_6factor(), command),
            "robust6: unknown option '--jsno'\nTry 'robust6 --help'.\n");
}

TEST(CommandLine, VersionNamesProgramVersionAndModule) {
  // ROBUST_VERSION is a string literal joined to its neighbours by the compiler, so a new version
  // needs no change here.
  EXPECT_EQ(version_text(config_8factor()), "robust8 " ROBUST_VERSION " (module QZ18X78)\n");
  EXPECT_EQ(version_text(config_6factor()), "robust6 " ROBUST_VERSION " (module QZ18X56)\n");
}

// getline drops the line ends, and the one at the very end of the text starts no further line. So
// back() is the last line with text, while blank lines between sections stay as empty strings.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines with their indentation, so a change in the columns of the help fails where
// a search for a part would not.
bool has_line(const std::string& text, const std::string& line) {
  for (const std::string& l : lines_of(text))
    if (l == line) return true;
  return false;
}

// --html is a flag of its own, beside --json and in any order with the names.
TEST(CommandLine, HtmlAsksForThePage) {
  const CommandLine html = parse({"--html"});
  EXPECT_EQ(html.action, kRun);
  EXPECT_TRUE(html.html);
  // The two flags are independent: one must not switch on the other, in either direction.
  EXPECT_FALSE(html.json);
  const CommandLine both = parse({"WELD8.PAR", "--html", "--json"});
  EXPECT_TRUE(both.html);
  EXPECT_TRUE(both.json);
  EXPECT_EQ(both.parameter_file, "WELD8.PAR");
  EXPECT_FALSE(parse({"--json"}).html);
  // Behind "--" the same word is a file name, so the page is not asked for.
  EXPECT_FALSE(parse({"--", "--html"}).html);
  EXPECT_EQ(parse({"--html=page"}).error, "option '--html' takes no value");
  EXPECT_EQ(parse({"--htm"}).error, "unknown option '--htm'");
}

TEST(CommandLine, HelpListsUsageOptionsExitStatusesAndTheManual) {
  // The system is named instead of left to its default, so that these expectations hold on
  // whatever host the test runs.
  const std::string help = help_text(config_8factor(), HostSystem::kPosix);
  EXPECT_EQ(lines_of(help).front(), "Usage: robust8 [OPTION]... [PARFILE [DATFILE]]");
  EXPECT_NE(help.find("module QZ18X78"), std::string::npos);
  EXPECT_TRUE(has_line(help, "  -h, --help     print this help and exit"));
  EXPECT_TRUE(has_line(help,
                       "      --json     at the end of the run also write BASE.json, "
                       "the results as"));
  EXPECT_TRUE(has_line(help, "                 data, beside the report files"));
  EXPECT_TRUE(has_line(help,
                       "      --html     at the end of the run also write BASE.html, a page "
                       "with the"));
  EXPECT_TRUE(has_line(help,
                       "  --             end the options: every later argument is a "
                       "file name"));
  // Goes over the option table, so an option added there without a place in the help fails here
  // and needs no new line in the test.
  for (const OptionSpec& option : program_options()) {
    // The character after the name matters: "--chart" followed by a blank cannot be satisfied by
    // "--chart-dots", and an option with a value must show '=' and the value's name.
    const std::string after = option.value_name.empty() ? " " : "=" + std::string(option.value_name);
    const std::string name = "--" + std::string(option.long_name);
    // A flag's name may also stand at the end of its line, where a line end takes the place of the
    // blank.
    EXPECT_TRUE(help.find(name + after) != std::string::npos ||
                (option.value_name.empty() && help.find(name + "\n") != std::string::npos))
        << option.long_name;
  }
  for (const char* status :
       {"  0    normal end", "  1    fatal error, shown in the error report",
        "  2    a command line the program does not accept", "  130, 143, 129"})
    EXPECT_TRUE(has_line(help, status)) << status;
  // Checked by its beginning, since the rest of the line is left open; the line end in front pins
  // it to the start of a line.
  EXPECT_NE(help.find("\n  3    early end"), std::string::npos);
  EXPECT_EQ(lines_of(help).back(), "Full documentation: man robust8");
  // lines_of gives the same lines with or without a final line end, so the last character is
  // tested directly.
  EXPECT_EQ(help.back(), '\n');
  // The limit is 80 bytes, the width of a customary terminal, counted without the line end.
  for (const std::string& line : lines_of(help)) EXPECT_LE(line.size(), 80u) << line;

  const std::string help6 = help_text(config_6factor(), HostSystem::kPosix);
  EXPECT_EQ(lines_of(help6).front(), "Usage: robust6 [OPTION]... [PARFILE [DATFILE]]");
  EXPECT_NE(help6.find("(6-factor build, module QZ18X56)"), std::string::npos);
  EXPECT_EQ(lines_of(help6).back(), "Full documentation: man robust6");
  // Calling without a system must give the text for the host the program was built for.
  EXPECT_EQ(help_text(config_8factor()), help_text(config_8factor(), kHostSystem));
}

// The help of the Windows build: what cmd and PowerShell need, no signal, the manual in the
// program's folder; the options and their rules are those of every build.
TEST(CommandLine, HelpOnWindowsSpeaksOfCmdAndPowerShell) {
  const std::string posix = help_text(config_8factor(), HostSystem::kPosix);
  const std::string help = help_text(config_8factor(), HostSystem::kWindows);
  const std::vector<std::string> posix_lines = lines_of(posix);
  const std::vector<std::string> windows_lines = lines_of(help);
  // Cuts out the option section: from its heading up to the next empty line. The second search
  // starts at the heading, because an empty line further up would otherwise end the range before
  // it begins.
  const auto options = [](const std::vector<std::string>& lines) {
    const auto from = std::find(lines.begin(), lines.end(), "Options:");
    const auto to = std::find(from, lines.end(), "");
    return std::vector<std::string>(from, to);
  };
  // The section has to be the same line for line; the systems may differ in the text around it
  // alone.
  EXPECT_EQ(options(windows_lines), options(posix_lines));
  EXPECT_TRUE(has_line(help, "measured-data file, as if typed; an empty argument (\"\") takes "
                             "the default,"));
  // Whole lines as the user sees them; the doubled backslashes and escaped quotes are C++ notation
  // for single ones.
  for (const char* line : {
           "Examples, in cmd:",
           "  robust8 --batch --sn-type 1 --nominal 1,2,2,2,2,2,2,2 --optimum best",
           "  robust8 < answers.txt > run.log",
           "In PowerShell a program in the current folder is started as .\\robust8,",
           "and levels need quotes (unquoted, PowerShell splits 1,2,2 at the commas):",
           "  .\\robust8 --batch --sn-type 1 --nominal \"1,2,2,2,2,2,2,2\" --optimum best",
           "  Get-Content answers.txt | .\\robust8 > run.log",
           "  130  ended by Ctrl-C or Ctrl-Break",
           "  129  ended by closing the console window",
       })
    EXPECT_TRUE(has_line(help, line)) << line;
  EXPECT_EQ(windows_lines.back(), "Full documentation: robust8-manual.html in the program's folder");
  // Traces of the other system that must not slip in: the empty argument in single quotes, signal
  // names, a backslash that continues a line, and the manual page.
  for (const char* posix_only : {"''", "SIG", "\\\n", "man robust8"})
    EXPECT_EQ(help.find(posix_only), std::string::npos) << posix_only;
  for (const std::string& line : windows_lines) EXPECT_LE(line.size(), 80u) << line;

  const std::string help6 = help_text(config_6factor(), HostSystem::kWindows);
  // The example follows the build: six levels here, eight in the example for robust8.
  EXPECT_TRUE(has_line(help6, "  .\\robust6 --batch --sn-type 1 --nominal \"1,2,2,2,2,2\" "
                              "--optimum best"));
  EXPECT_EQ(lines_of(help6).back(), "Full documentation: robust6-manual.html in the program's folder");
}

}  // namespace
}  // namespace robust

namespace robust {
namespace {

// The options that answer the dialogue keep what they answer; --plan and its page options.
TEST(CommandLine, AnsweringOptionsKeepTheirAnswers) {
  // Mixes both ways to give a value, "--sn-type 3" and "--nominal=1,2,0,3", so that the options
  // are shown to work with either.
  const CommandLine c = parse({"--batch", "--no-chart", "--sn-type", "3", "--nominal=1,2,0,3",
                               "--optimum", "best", "--setting", "2,2", "--setting=0,0,1"});
  // Stops the test at a refusal and prints its message; the fields below would say nothing about a
  // command that was not accepted.
  ASSERT_EQ(c.action, CommandAction::kRun) << c.error;
  EXPECT_TRUE(c.batch);
  // The answer is an optional: an unanswered question does not equal false, so this also proves
  // that --no-chart was recorded as an answer.
  EXPECT_EQ(c.answers.chart, false);
  EXPECT_EQ(c.answers.sn_type, 3);
  EXPECT_EQ(c.answers.nominal, (GivenLevels{1, 2, 0, 3}));
  // "best" sets a flag and leaves the list of levels unset, so the two kinds of answer cannot be
  // mixed up.
  EXPECT_TRUE(c.answers.optimum_best);
  EXPECT_FALSE(c.answers.optimum);
  // Repeated settings are kept in the order given, and their lengths may differ. The one that
  // begins 0,0 ends the comparison and is accepted because it comes last.
  EXPECT_EQ(c.answers.settings, (std::vector<GivenLevels>{{2, 2}, {0, 0, 1}}));
  EXPECT_EQ(parse({"--chart"}).answers.chart, true);
  EXPECT_EQ(parse({"--chart-braille"}).chart_cells, CellStyle::kBraille);
  // The choice of cells does not depend on the chart question: it is kept even when the chart is
  // declined.
  EXPECT_EQ(parse({"--no-chart", "--chart-dots"}).chart_cells, CellStyle::kDot);
  EXPECT_FALSE(parse({"--chart"}).chart_cells);
  EXPECT_EQ(parse({"--optimum", "1,3,1"}).answers.optimum, (GivenLevels{1, 3, 1}));

  // The seed is 2^64 - 1, the largest value its type holds; one read through a signed or narrower
  // type would not come back as UINT64_MAX.
  const CommandLine plan = parse({"--plan", "--html", "--seed", "18446744073709551615",
                                  "--observations=10", "W.PAR"});
  ASSERT_EQ(plan.action, CommandAction::kRun) << plan.error;
  EXPECT_TRUE(plan.plan);
  EXPECT_EQ(plan.seed, UINT64_MAX);
  EXPECT_EQ(plan.observations, 10);
  EXPECT_EQ(plan.parameter_file, "W.PAR");
  // Without the option the field stays unset, so a default cannot pass for a number the user gave.
  EXPECT_FALSE(parse({"--plan"}).observations);

  // The sheets' options: a response of 60 characters (UTF-8 counted by character), the
  // confirmation sheet's setting and experiments.
  const std::string sixty = "Warpage of the flange in µm, measured at the four corners, …";
  // 58 characters of one byte plus 2 and 3 bytes make 63. A limit of 60 counted in bytes would
  // refuse this text, so its acceptance below proves that characters are counted. The assertion
  // also catches a source file stored in another encoding.
  ASSERT_EQ(sixty.size(), 63u);  // 60 characters, µ and … two and three bytes
  const CommandLine sheet = parse({"--plan", "--html", "--confirm-sheet", "1,3,1,2,3,3,3,3",
                                   "--runs=10", "--response", sixty, "W.PAR"});
  ASSERT_EQ(sheet.action, CommandAction::kRun) << sheet.error;
  EXPECT_EQ(sheet.confirm_sheet, (GivenLevels{1, 3, 1, 2, 3, 3, 3, 3}));
  EXPECT_EQ(sheet.runs, 10);
  EXPECT_EQ(sheet.response, sixty);
  // An empty response is accepted and kept apart from a missing one, unlike the empty name of
  // --confirm, which is refused.
  EXPECT_EQ(parse({"--plan", "--html", "--response="}).response, "");
  EXPECT_FALSE(parse({"--plan", "--html"}).confirm_sheet);

  // The confirmation file, and the confirmation sheet from the study's data with its S/N type.
  const CommandLine confirm = parse({"--batch", "--confirm", "W.CNF", "W.PAR", "W.DAT"});
  ASSERT_EQ(confirm.action, CommandAction::kRun) << confirm.error;
  EXPECT_EQ(confirm.confirm, "W.CNF");
  // A dash as a value is kept as typed and not read as an option.
  EXPECT_EQ(parse({"--confirm=-"}).confirm, "-");
  // Here --plan accepts --sn-type and a data file, because the confirmation sheet takes them from
  // the study. Without W.DAT the same S/N option is refused, so the rule can be decided only once
  // the file names are known.
  const CommandLine study = parse({"--plan", "--html", "--confirm-sheet", "1,3,1,2,3,3,3,3",
                                   "--sn-type", "3", "W.PAR", "W.DAT"});
  ASSERT_EQ(study.action, CommandAction::kRun) << study.error;
  EXPECT_EQ(study.data_file, "W.DAT");
  EXPECT_EQ(study.answers.sn_type, 3);
}

// 61 characters.
constexpr const char* kLongResponse = "Warpage of the flange in mm, measured at the three points ...";

// One row of refused arguments. The message is expected in full, with the option, the value as
// quoted and the reason.
struct RefusalCase {
  const char* name;
  std::vector<std::string_view> args;
  std::string error;
  bool value;  // a refused value: one line without the hint
};

// Prints the row's name in a failure, as for the tables above.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

// The message and the flag are both compared, because the flag decides whether the printed text
// ends with the hint to the help.
TEST_P(Refusal, NamesTheOptionAndTheValue) {
  const RefusalCase& c = GetParam();
  const CommandLine command = parse(c.args);
  EXPECT_EQ(command.action, CommandAction::kUsageError);
  EXPECT_EQ(command.error, c.error);
  EXPECT_EQ(command.refused_value, c.value);
}

// Two kinds of refusal are mixed here: true marks a value wrong in itself, false a conflict
// between options. Values lie just outside the limits: 5 for types 1 to 4, 0 and 11 for 1 to 10
// experiments, nine levels for eight factors, 61 characters for 60. The number of 23 digits fits
// no 64-bit integer and must get the same message as 5. --chart stands before --plan and
// --no-chart after it, so the order does not matter. A second --nominal is refused even with the
// same level.
INSTANTIATE_TEST_SUITE_P(
    Rules, Refusal,
    testing::Values(
        RefusalCase{"SnTypeFive", {"--sn-type=5"},
                    "option '--sn-type' refuses '5': the S/N types are 1 to 4", true},
        RefusalCase{"SnTypeSign", {"--sn-type=+1"},
                    "option '--sn-type' refuses '+1': the S/N types are 1 to 4", true},
        RefusalCase{"SnTypeHuge", {"--sn-type=99999999999999999999999"},
                    "option '--sn-type' refuses '99999999999999999999999': the S/N types are 1 "
                    "to 4", true},
        RefusalCase{"EmptyLevels", {"--nominal="},
                    "option '--nominal' refuses '': give a level 0 to 3 for each factor, at "
                    "most 8, separated by commas", true},
        RefusalCase{"TwoDigitLevel", {"--setting", "1,10"},
                    "option '--setting' refuses '1,10': give a level 0 to 3 for each factor, "
                    "at most 8, separated by commas", true},
        RefusalCase{"ControlCharacterShownEscaped", {"--nominal", "1\x1b"},
                    "option '--nominal' refuses '1\\x1B': give a level 0 to 3 for each "
                    "factor, at most 8, separated by commas", true},
        RefusalCase{"OptimumTwice", {"--optimum", "best", "--optimum", "1,1"},
                    "option '--optimum' answers a question already answered", false},
        RefusalCase{"NominalTwice", {"--nominal", "1", "--nominal", "1"},
                    "option '--nominal' answers a question already answered", false},
        RefusalCase{"SettingAfterAnEndingOptimum",
                    {"--optimum", "0,0,1", "--setting", "1,1,1"},
                    "option '--setting' refuses '1,1,1': the settings before it end the "
                    "comparison (0 for the first two factors)", true},
        RefusalCase{"PlanWithConfirm", {"--plan", "--confirm", "W.CNF"},
                    "option '--confirm' cannot be used with '--plan'", false},
        RefusalCase{"ConfirmTwice", {"--confirm", "A.CNF", "--confirm=B.CNF"},
                    "option '--confirm' names a second confirmation file", false},
        RefusalCase{"ConfirmEmpty", {"--confirm="},
                    "option '--confirm' refuses '': give the name of the confirmation file", true},
        RefusalCase{"PlanDataFileWithoutTheConfirmationSheet", {"--plan", "--html", "W.PAR", "W.DAT"},
                    "'--plan' reads no data file: extra argument 'W.DAT'", false},
        RefusalCase{"PlanSnTypeWithoutTheStudysData",
                    {"--plan", "--html", "--confirm-sheet", "1,1", "--sn-type", "2", "W.PAR"},
                    "option '--sn-type' cannot be used with '--plan'", false},
        RefusalCase{"SheetObservationsWithTheStudysData",
                    {"--plan", "--html", "--confirm-sheet", "1,1", "--observations", "4", "W.PAR",
                     "W.DAT"},
                    "option '--observations' cannot be used with a data file: the confirmation "
                    "sheet takes the study's count", false},
        RefusalCase{"PlanWithChart", {"--chart", "--plan"},
                    "option '--chart' cannot be used with '--plan'", false},
        RefusalCase{"PlanWithNoChart", {"--plan", "--no-chart"},
                    "option '--no-chart' cannot be used with '--plan'", false},
        RefusalCase{"PlanWithSetting", {"--plan", "--setting", "1,1"},
                    "option '--setting' cannot be used with '--plan'", false},
        RefusalCase{"ChartCellsTwice", {"--chart-braille", "--chart-dots"},
                    "option '--chart-dots' chooses the chart's cells a second time", false},
        RefusalCase{"PlanWithChartDots", {"--plan", "--chart-dots"},
                    "option '--chart-dots' cannot be used with '--plan'", false},
        RefusalCase{"BatchBestWithoutNominal", {"--batch", "--optimum", "best"},
                    "option '--optimum' needs '--nominal' with '--batch'", false},
        RefusalCase{"SeedWithoutPlan", {"--html", "--seed", "1"},
                    "option '--seed' is for the run sheet: give it with '--plan --html'", false},
        RefusalCase{"ResponseTooLong", {"--response", std::string_view(kLongResponse)},
                    "option '--response' refuses '" + std::string(kLongResponse) +
                        "': give the response and its unit as one line of at most 60 characters",
                    true},
        RefusalCase{"ResponseOnTwoLines", {"--response=warp\nmm"},
                    "option '--response' refuses 'warp\\x0Amm': give the response and its unit "
                    "as one line of at most 60 characters", true},
        RefusalCase{"ResponseWithoutTheSheets", {"--plan", "--response", "mm"},
                    "option '--response' is for the sheets: give it with '--plan --html'", false},
        RefusalCase{"ConfirmSheetLevelZero", {"--confirm-sheet", "1,0,1"},
                    "option '--confirm-sheet' refuses '1,0,1': give a level 1 to 3 for each "
                    "factor, at most 8, separated by commas", true},
        RefusalCase{"ConfirmSheetNineLevels", {"--confirm-sheet=1,1,1,1,1,1,1,1,1"},
                    "option '--confirm-sheet' refuses '1,1,1,1,1,1,1,1,1': give a level 1 to 3 "
                    "for each factor, at most 8, separated by commas", true},
        RefusalCase{"ConfirmSheetWithoutHtml", {"--plan", "--confirm-sheet", "1,1"},
                    "option '--confirm-sheet' is for the sheets: give it with '--plan --html'",
                    false},
        RefusalCase{"RunsZero", {"--runs", "0"},
                    "option '--runs' refuses '0': the confirmation sheet holds 1 to 10 "
                    "confirmation experiments", true},
        RefusalCase{"RunsEleven", {"--runs=11"},
                    "option '--runs' refuses '11': the confirmation sheet holds 1 to 10 "
                    "confirmation experiments", true},
        RefusalCase{"RunsWithoutTheConfirmationSheet", {"--plan", "--html", "--runs", "2"},
                    "option '--runs' is for the confirmation sheet: give it with "
                    "'--confirm-sheet'", false},
        RefusalCase{"SeedWithTheConfirmationSheet",
                    {"--plan", "--html", "--confirm-sheet", "1,1", "--seed", "5"},
                    "option '--seed' is for the run sheet: the confirmation sheet has no run "
                    "order", false}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The refused value alone, one line; other refusals point to the help.
TEST(CommandLine, ARefusedValueIsOneLine) {
  // The same function gives both forms: a refused value explains itself in one line, while a
  // conflict between options adds the second line with the hint.
  EXPECT_EQ(usage_error_text(config_8factor(), parse({"--sn-type", "7"})),
            "robust8: option '--sn-type' refuses '7': the S/N types are 1 to 4\n");
  EXPECT_EQ(usage_error_text(config_8factor(), parse({"--plan", "--json"})),
            "robust8: option '--json' cannot be used with '--plan'\nTry 'robust8 --help'.\n");
}

}  // namespace
}  // namespace robust
