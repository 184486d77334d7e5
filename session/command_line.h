// The command line: robust8 [OPTION]... [PARFILE [DATFILE]] (robust6 the same).
//
// The parser is a pure function from the arguments to a CommandLine; what is printed and how
// the program ends is left to the caller. The options are one table: an option is one row,
// and the help lists the rows.
//
// Rules, in the manner of GNU getopt without its abbreviations:
// - short options may be bundled (-hV); a short option that takes a value takes the rest of
//   its bundle or else the next argument (-oFILE, -o FILE);
// - a long option is spelled out in full (--json; --js is unknown), takes its value as
//   --name=VALUE or --name VALUE, and a value given to one that takes none is an error;
// - options and the two file names may come in any order; "--" ends the options, so that
//   every later argument is a file name; a lone "-" is a file name, and so is an empty
//   argument, which answers its question as Enter does (the default name);
// - the arguments are read in order and the first option that ends the parsing (--help,
//   --version) or is wrong decides; too many file names are found after all the options.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/terminal_view.h"
#include "core/build_config.h"
#include "platform/host_system.h"

namespace robust {

enum class CommandAction {
  kRun,         // run the session
  kHelp,        // print help_text on standard output, exit 0
  kVersion,     // print version_text on standard output, exit 0
  kUsageError,  // print usage_error_text on standard error, exit kExitUsage (session.h)
};

// The levels of one setting as given (--nominal 1,2,2,...): a level per factor, 0 to 3.
using GivenLevels = std::vector<std::int16_t>;

// The answers the options give to the questions of the dialogue. A question without one is
// asked on the console, or with --batch takes its default answer (session/session_answers.h).
struct GivenAnswers {
  std::optional<bool> chart;             // --chart, --no-chart
  std::optional<std::int16_t> sn_type;   // --sn-type, 1 to 4
  std::optional<GivenLevels> nominal;    // --nominal
  std::optional<GivenLevels> optimum;    // --optimum L,L,...
  bool optimum_best = false;             // --optimum best: the optimum levels of Table 4.9
  std::vector<GivenLevels> settings;     // --setting, in order: the new settings
};

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  bool json = false;  // --json: also write BASE.json at the end of the run
  bool html = false;  // --html: also write BASE.html, the report page
  // --plan: only the parameter file and report files 1 to 3 (with --html the run sheet page).
  bool plan = false;
  std::optional<int> observations;     // --observations: the empty cells of the sheets
  std::optional<std::uint64_t> seed;   // --seed: the run order of the run sheet
  // The sheets for the shop floor: --response, the response and its unit as their heading
  // shows it (as typed, UTF-8); --confirm-sheet, the setting of the confirmation sheet that
  // --plan --html then writes instead of the run sheet (a level 1 to 3 per factor, element 0
  // first); --runs, its confirmation experiments.
  std::optional<std::string> response;
  std::optional<GivenLevels> confirm_sheet;
  std::optional<int> runs;
  // --confirm: the confirmation file, its name as typed; read once the data file's count is
  // known (session/session_confirm.h).
  std::optional<std::string> confirm;
  // --batch: nothing is read from the console; every question has an answer.
  bool batch = false;
  // --chart-braille, --chart-dots: the chart's cells whatever the environment says.
  std::optional<CellStyle> chart_cells;
  GivenAnswers answers;
  // The answers to the parameter-file and data-file questions, as if typed.
  std::optional<std::string> parameter_file;
  std::optional<std::string> data_file;
  // kUsageError: what is wrong, naming the argument, e.g. "unknown option '--jsno'".
  std::string error;
  // kUsageError for a value the option does not take: the message is the whole text, one
  // line, without the hint to --help.
  bool refused_value = false;
};

// One row of the option table.
struct OptionSpec {
  char short_name;              // '\0' when the option has no short form
  std::string_view long_name;   // without the leading "--"
  std::string_view value_name;  // empty when the option takes no value; else its name in
                                // the help, as in --name=VALUE
  std::string_view help;        // one line per '\n'
  void (*apply)(CommandLine& command, std::string_view value);

  bool takes_value() const { return !value_name.empty(); }
};

// The options of robust8 and robust6.
std::span<const OptionSpec> program_options();

// The arguments after the program name.
CommandLine parse_command_line(std::span<const std::string_view> args);
CommandLine parse_command_line(std::span<const std::string_view> args,
                               std::span<const OptionSpec> options);
// argv as main receives it; argv[0] is skipped.
CommandLine parse_command_line(int argc, const char* const* argv);

// "option '--sn-type': '7' ...": a refused value, named with its option, for checks made when
// the files are read as for those of the parser.
std::string refused_value_message(std::string_view option, std::string_view value,
                                  std::string_view why);

// For an option's apply and the rules between the options: the parsing ends with kUsageError
// and `message` (`value`: a refused value, refused_value); or with refused_value_message.
void refuse_command(CommandLine& command, std::string message, bool value = false);
void refuse_option_value(CommandLine& command, std::string_view option, std::string_view value,
                         std::string_view why);

// An argument as an error message names it: in quotes, with control characters shown as
// \xHH so that no argument can send escape sequences to the terminal.
std::string quoted_argument(std::string_view text);

// The texts the caller prints, each ending with a line end. The help follows the conventions
// of `system`: the quotes of an empty argument, the examples for its shells, the exit
// statuses, where the manual is.
std::string help_text(const BuildConfig& config, HostSystem system = kHostSystem);
std::string version_text(const BuildConfig& config);
// "robust8: <error>" and "Try 'robust8 --help'."; a refused value: "robust8: <error>" alone.
std::string usage_error_text(const BuildConfig& config, const CommandLine& command);

}  // namespace robust
