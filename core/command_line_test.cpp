/*
 * Checks the command-line parser and the texts written around it. Two tables of cases drive the
 * parser: one runs against the program's own options, the other against a small table with an
 * option that takes a value, since the program's options are all flags. The remaining tests cover
 * the argv form, the html flag and the error, version and help texts for both configurations. The
 * value table works through a global string, which its test resets before each parse.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace robust {
namespace {

CommandLine parse(const std::vector<std::string_view>& args) { return parse_command_line(args); }

// One parse and its expected result. For the two names, nullopt means that no such argument was
// given, while "" means an empty argument was given; the parser must keep these apart. The json
// flag and the names are compared only when the action is kRun.
struct Case {
  const char* name;
  std::vector<std::string_view> args;
  CommandAction action;
  bool json;
  std::optional<std::string> parameter_file;
  std::optional<std::string> data_file;
  std::string error;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr auto kRun = CommandAction::kRun;
constexpr auto kHelp = CommandAction::kHelp;
constexpr auto kVersion = CommandAction::kVersion;
constexpr auto kError = CommandAction::kUsageError;
const std::nullopt_t none = std::nullopt;

// Each name becomes part of a test's name, so it must be unique in the table and consist of
// letters, digits and underscores.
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

class CommandLineCase : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCase, Parses) {
  const Case& c = GetParam();
  const CommandLine command = parse(c.args);
  EXPECT_EQ(command.action, c.action);
  EXPECT_EQ(command.error, c.error);
  // A parse that ends in help, version or an error has not stored any file names, so there is
  // nothing further to compare.
  if (c.action == kRun) {
    EXPECT_EQ(command.json, c.json);
    EXPECT_EQ(command.parameter_file, c.parameter_file);
    EXPECT_EQ(command.data_file, c.data_file);
  }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// The rules for options that take a value, on a table of the parser's form.
std::string g_value;

// The program has no option with a value, so this table supplies one, together with a flag to
// bundle it with. The lambda captures nothing and therefore leaves the value it received in
// g_value.
const OptionSpec kValueOptions[] = {
    {'o', "out", "FILE", "where to write",
     [](CommandLine&, std::string_view value) { g_value = std::string(value); }},
    {'j', "json", "", "data too", [](CommandLine& c, std::string_view) { c.json = true; }},
};

struct ValueCase {
  const char* name;
  std::vector<std::string_view> args;
  std::string value;  // what the option received
  std::string error;
  std::optional<std::string> parameter_file;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

// Covers the places a value can come from: after '=', the rest of a bundle, or the next argument.
// The last is taken even when it looks like an option, so "--out --json" yields the value "--json"
// and leaves json unset. The missing-value cases end with the option as the last argument.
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
  // A marker that no case expects. Without it, LongEmptyAfterEquals, which expects "", would also
  // pass if the option were never applied, and a value left by an earlier case could be mistaken
  // for this one's.
  g_value = "(none)";
  const CommandLine command = parse_command_line(c.args, kValueOptions);
  EXPECT_EQ(command.error, c.error);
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
  // The count of 3 leaves out the closing null pointer, which must not be turned into a
  // string_view.
  const CommandLine command = parse_command_line(3, argv);
  EXPECT_TRUE(command.json);
  EXPECT_EQ(command.parameter_file, "WELD8.PAR");
  // With a count of 0 the loop over argv does not run, so the null entry is never read and the
  // result is a plain run.
  const char* bare[] = {nullptr};
  EXPECT_EQ(parse_command_line(0, bare).action, kRun);
}

TEST(CommandLine, UsageErrorNamesTheProblemThenPointsToHelp) {
  // One parsed command serves both configurations, because the stored error holds no program name;
  // usage_error_text puts it in front.
  const CommandLine command = parse({"--jsno"});
  EXPECT_EQ(usage_error_text(config_8factor(), command),
            "robust8: unknown option '--jsno'\nTry 'robust8 --help'.\n");
  EXPECT_EQ(usage_error_text(config_6factor(), command),
            "robust6: unknown option '--jsno'\nTry 'robust6 --help'.\n");
}

TEST(CommandLine, VersionNamesProgramVersionAndModule) {
  // ROBUST_VERSION is joined to its neighbours as adjacent string literals, so it must expand to a
  // quoted string. The comparison also ties the version in each BuildConfig to that macro.
  EXPECT_EQ(version_text(config_8factor()), "robust8 " ROBUST_VERSION " (module QZ18X78)\n");
  EXPECT_EQ(version_text(config_6factor()), "robust6 " ROBUST_VERSION " (module QZ18X56)\n");
}

// getline drops the newline and yields no extra empty line for a text that ends in one, so back()
// is the last line with text on it. A missing final newline does not show in the result.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines, so the indentation and the padding between columns are checked along with
// the words.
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
  EXPECT_FALSE(html.json);
  const CommandLine both = parse({"WELD8.PAR", "--html", "--json"});
  EXPECT_TRUE(both.html);
  EXPECT_TRUE(both.json);
  EXPECT_EQ(both.parameter_file, "WELD8.PAR");
  EXPECT_FALSE(parse({"--json"}).html);
  // Behind "--" the same text is a file name and must leave the flag unset.
  EXPECT_FALSE(parse({"--", "--html"}).html);
  EXPECT_EQ(parse({"--html=page"}).error, "option '--html' takes no value");
  EXPECT_EQ(parse({"--htm"}).error, "unknown option '--htm'");
}

TEST(CommandLine, HelpListsUsageOptionsExitStatusesAndTheManual) {
  const std::string help = help_text(config_8factor());
  EXPECT_EQ(lines_of(help).front(), "Usage: robust8 [OPTION]... [PARFILE [DATFILE]]");
  EXPECT_NE(help.find("module QZ18X78"), std::string::npos);
  // The left column is 17 characters wide: "  -h, --help" takes 12 and five blanks follow. A new
  // option with a longer name widens the column and shifts the expected lines here.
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
  // Goes through the real table, so a new option is covered without a change here. A flag's name
  // must be followed by a blank or a line end, and a valued option's by "=" and its value name; a
  // longer option that merely begins with the same letters does not satisfy the search.
  for (const OptionSpec& option : program_options()) {
    const std::string after = option.value_name.empty() ? " " : "=" + std::string(option.value_name);
    const std::string name = "--" + std::string(option.long_name);
    EXPECT_TRUE(help.find(name + after) != std::string::npos ||
                (option.value_name.empty() && help.find(name + "\n") != std::string::npos))
        << option.long_name;
  }
  for (const char* status :
       {"  0    normal end", "  1    fatal error, shown in the error report",
        "  2    a command line the program does not accept", "  130, 143, 129"})
    EXPECT_TRUE(has_line(help, status)) << status;
  // This line carries on with more text, so it cannot be matched whole; the leading newline pins
  // the match to the start of a line.
  EXPECT_NE(help.find("\n  3    early end"), std::string::npos);
  EXPECT_EQ(lines_of(help).back(), "Full documentation: man robust8");
  // Checked on the raw text, because lines_of gives the same lines with or without a final
  // newline.
  EXPECT_EQ(help.back(), '\n');
  // Keeps the help readable on a terminal of 80 columns; the limit counts the option column as
  // well as the text.
  for (const std::string& line : lines_of(help)) EXPECT_LE(line.size(), 80u) << line;

  // The 6-factor help comes from the same function, so only the parts taken from the configuration
  // are checked again.
  const std::string help6 = help_text(config_6factor());
  EXPECT_EQ(lines_of(help6).front(), "Usage: robust6 [OPTION]... [PARFILE [DATFILE]]");
  EXPECT_NE(help6.find("(6-factor build, module QZ18X56)"), std::string::npos);
  EXPECT_EQ(lines_of(help6).back(), "Full documentation: man robust6");
}

}  // namespace
}  // namespace robust
