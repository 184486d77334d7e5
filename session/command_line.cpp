#include "session/command_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/run_state.h"
#include "format/utf8.h"

namespace robust {
namespace {

constexpr std::size_t kMaxFileNames = 2;  // PARFILE and DATFILE

std::string quoted(std::string_view text);

void refuse(CommandLine& c, std::string message, bool value) {
  c.action = CommandAction::kUsageError;
  c.error = std::move(message);
  c.refused_value = value;
}

void refuse_value(CommandLine& c, std::string_view option, std::string_view value,
                  std::string_view why) {
  refuse(c, refused_value_message(option, value, why), true);
}

void refuse_repeat(CommandLine& c, std::string_view option) {
  refuse(c, "option " + quoted(option) + " answers a question already answered", false);
}

// A whole number in plain decimal digits, at most `max`.
std::optional<std::uint64_t> whole_number(std::string_view text, std::uint64_t max) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(ch - '0');
    if (digit > max || value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// "1,2,2,3": one digit 0 to 3 per factor, separated by commas, for at most eight factors.
std::optional<GivenLevels> levels_of(std::string_view text) {
  GivenLevels levels;
  for (std::size_t pos = 0;; pos += 2) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '3') return std::nullopt;
    levels.push_back(static_cast<std::int16_t>(text[pos] - '0'));
    if (pos + 1 == text.size()) break;
    if (text[pos + 1] != ',') return std::nullopt;
  }
  if (levels.size() > kFactorSlots) return std::nullopt;  // a level per factor slot
  return levels;
}

constexpr std::string_view kLevelsRule =
    "give a level 0 to 3 for each factor, at most 8, separated by commas";

void apply_chart(CommandLine& c, bool chart, std::string_view option) {
  if (c.answers.chart) return refuse_repeat(c, option);
  c.answers.chart = chart;
}

void apply_chart_cells(CommandLine& c, CellStyle style, std::string_view option) {
  if (c.chart_cells)
    return refuse(c, "option " + quoted(option) + " chooses the chart's cells a second time",
                  false);
  c.chart_cells = style;
}

void apply_sn_type(CommandLine& c, std::string_view value) {
  if (c.answers.sn_type) return refuse_repeat(c, "--sn-type");
  const std::optional<std::uint64_t> type = whole_number(value, 4);
  if (!type || *type < 1) return refuse_value(c, "--sn-type", value, "the S/N types are 1 to 4");
  c.answers.sn_type = static_cast<std::int16_t>(*type);
}

void apply_nominal(CommandLine& c, std::string_view value) {
  if (c.answers.nominal) return refuse_repeat(c, "--nominal");
  c.answers.nominal = levels_of(value);
  if (!c.answers.nominal) refuse_value(c, "--nominal", value, kLevelsRule);
}

void apply_optimum(CommandLine& c, std::string_view value) {
  if (c.answers.optimum || c.answers.optimum_best) return refuse_repeat(c, "--optimum");
  if (value == "best") {
    c.answers.optimum_best = true;
    return;
  }
  c.answers.optimum = levels_of(value);
  if (!c.answers.optimum) refuse_value(c, "--optimum", value, std::string(kLevelsRule) + ", or best");
}

void apply_setting(CommandLine& c, std::string_view value) {
  const std::optional<GivenLevels> levels = levels_of(value);
  if (!levels) return refuse_value(c, "--setting", value, kLevelsRule);
  c.answers.settings.push_back(*levels);
}

void apply_observations(CommandLine& c, std::string_view value) {
  const std::optional<std::uint64_t> count = whole_number(value, kMaxObservations);
  if (!count || *count < 1)
    return refuse_value(c, "--observations", value,
                        "the run sheet holds 1 to 10 observations per experiment");
  c.observations = static_cast<int>(*count);
}

void apply_seed(CommandLine& c, std::string_view value) {
  const std::optional<std::uint64_t> seed = whole_number(value, UINT64_MAX);
  if (!seed)
    return refuse_value(c, "--seed", value,
                        "a seed is a whole number from 0 to 18446744073709551615");
  c.seed = *seed;
}

// The sheets for the shop floor: the response of their heading, the confirmation sheet's
// setting and its number of experiments.
constexpr std::size_t kMaxResponseWidth = 60;  // what the heading's field holds on one line
constexpr int kMaxRuns = 10;                   // confirmation experiments on one page

bool has_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 || byte == 0x7f;
  });
}

void apply_response(CommandLine& c, std::string_view value) {
  const Encoding encoding = is_utf8(value) ? Encoding::kUtf8 : Encoding::kBytes;
  if (has_control_character(value) || text_width(value, encoding) > kMaxResponseWidth)
    return refuse_value(c, "--response", value,
                        "give the response and its unit as one line of at most 60 characters");
  c.response = std::string(value);
}

// A confirmation experiment sets every factor: no level 0, which the settings comparison
// takes for a factor left out.
void apply_confirm_sheet(CommandLine& c, std::string_view value) {
  std::optional<GivenLevels> levels = levels_of(value);
  if (!levels || std::find(levels->begin(), levels->end(), 0) != levels->end())
    return refuse_value(c, "--confirm-sheet", value,
                        "give a level 1 to 3 for each factor, at most 8, separated by commas");
  c.confirm_sheet = std::move(levels);
}

void apply_runs(CommandLine& c, std::string_view value) {
  const std::optional<std::uint64_t> count = whole_number(value, kMaxRuns);
  if (!count || *count < 1)
    return refuse_value(c, "--runs", value,
                        "the confirmation sheet holds 1 to 10 confirmation experiments");
  c.runs = static_cast<int>(*count);
}

void apply_confirm(CommandLine& c, std::string_view value) {
  if (c.confirm)
    return refuse(c, "option '--confirm' names a second confirmation file", false);
  if (value.empty())
    return refuse_value(c, "--confirm", value, "give the name of the confirmation file");
  c.confirm = std::string(value);
}

constexpr OptionSpec kProgramOptions[] = {
    {'h', "help", "", "print this help and exit",
     [](CommandLine& c, std::string_view) { c.action = CommandAction::kHelp; }},
    {'V', "version", "", "print the program, its version and module name, and exit",
     [](CommandLine& c, std::string_view) { c.action = CommandAction::kVersion; }},
    {'\0', "json", "",
     "at the end of the run also write BASE.json, the results as\n"
     "data, beside the report files",
     [](CommandLine& c, std::string_view) { c.json = true; }},
    {'\0', "html", "",
     "at the end of the run also write BASE.html, a page with the\n"
     "tables and plots to read or print, beside the report files;\n"
     "with --plan the run sheet BASE-plan.html instead",
     [](CommandLine& c, std::string_view) { c.html = true; }},
    {'\0', "plan", "",
     "before the experiments: read the parameter file and write\n"
     "report files 1 to 3 (the factors, the L18 array and the\n"
     "experimenter's log) only; no data file is read",
     [](CommandLine& c, std::string_view) { c.plan = true; }},
    {'\0', "observations", "N",
     "the sheets' empty cells per experiment, 1 to 10 (3)",
     apply_observations},
    {'\0', "seed", "N",
     "the run sheet's run order: the same N gives the same order\n"
     "(default: a seed from the clock, printed on the page)",
     apply_seed},
    {'\0', "response", "TEXT",
     "the sheets' heading: the response and its unit, at most 60\n"
     "characters (default: a blank line to fill in)",
     apply_response},
    {'\0', "confirm-sheet", "L,L,...",
     "with --plan --html: instead of the run sheet and report\n"
     "files 1 to 3, the confirmation sheet BASE-confirm.html for\n"
     "experiments at these levels, 1 to 3 for each factor; with\n"
     "DATFILE, the study's prediction to compare with",
     apply_confirm_sheet},
    {'\0', "runs", "R",
     "the confirmation sheet's experiments, 1 to 10 (3)",
     apply_runs},
    {'\0', "confirm", "FILE",
     "after the settings comparison, judge the confirmation\n"
     "experiments of FILE (the setting, then one experiment a line)\n"
     "against the prediction at their setting",
     apply_confirm},
    {'\0', "batch", "",
     "read nothing from the console: every question that no option\n"
     "answers takes its default answer (no chart, the default\n"
     "files, S/N type 1, no settings comparison)",
     [](CommandLine& c, std::string_view) { c.batch = true; }},
    {'\0', "chart-braille", "",
     "draw the chart in Braille characters, whatever the locale\n"
     "or the console (its font must have them)",
     [](CommandLine& c, std::string_view) {
       apply_chart_cells(c, CellStyle::kBraille, "--chart-braille");
     }},
    {'\0', "chart-dots", "", "draw the chart with dots, for a console without Braille",
     [](CommandLine& c, std::string_view) {
       apply_chart_cells(c, CellStyle::kDot, "--chart-dots");
     }},
    {'\0', "chart", "", "answer the chart question: draw the chart",
     [](CommandLine& c, std::string_view) { apply_chart(c, true, "--chart"); }},
    {'\0', "no-chart", "", "answer the chart question: no chart",
     [](CommandLine& c, std::string_view) { apply_chart(c, false, "--no-chart"); }},
    {'\0', "sn-type", "N",
     "answer the S/N type question: 1 smaller-the-better,\n"
     "2 larger-the-better, 3 nominal-the-best, 4 the fourth form",
     apply_sn_type},
    {'\0', "nominal", "L,L,...", "answer the nominal settings: a level per factor",
     apply_nominal},
    {'\0', "optimum", "L,L,...",
     "answer the optimum settings: a level per factor, or 'best'\n"
     "for the optimum levels of Table 4.9",
     apply_optimum},
    {'\0', "setting", "L,L,...",
     "answer the next new settings (repeat it for more); 0 for the\n"
     "first two factors ends the comparison",
     apply_setting},
};

// An argument as the error message names it: in quotes, with control characters shown as
// \xHH so that no argument can send escape sequences to the terminal.
std::string quoted(std::string_view text) {
  std::string out = "'";
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      out += ch;
    }
  }
  return out + "'";
}

CommandLine usage_error(std::string message) {
  CommandLine command;
  command.action = CommandAction::kUsageError;
  command.error = std::move(message);
  return command;
}

bool takes_value(const OptionSpec& option) { return !option.value_name.empty(); }

const OptionSpec* find_long(std::span<const OptionSpec> options, std::string_view name) {
  for (const OptionSpec& option : options)
    if (!option.long_name.empty() && option.long_name == name) return &option;
  return nullptr;
}

const OptionSpec* find_short(std::span<const OptionSpec> options, char name) {
  for (const OptionSpec& option : options)
    if (option.short_name != '\0' && option.short_name == name) return &option;
  return nullptr;
}

// Walks the arguments once; `next` is the index of the argument after the current one.
class Parser {
 public:
  Parser(std::span<const std::string_view> args, std::span<const OptionSpec> options)
      : args_(args), options_(options) {}

  CommandLine run() {
    bool options_ended = false;
    for (next_ = 0; next_ < args_.size();) {
      const std::string_view arg = args_[next_++];
      if (options_ended || arg.size() < 2 || arg[0] != '-') {
        names_.push_back(arg);
      } else if (arg == "--") {
        options_ended = true;
      } else if (arg[1] == '-') {
        long_option(arg);
      } else {
        short_bundle(arg);
      }
      if (command_.action != CommandAction::kRun) return command_;
    }
    return with_file_names();
  }

 private:
  void long_option(std::string_view arg) {
    const std::string_view body = arg.substr(2);
    const std::size_t equals = body.find('=');
    const OptionSpec* option = find_long(options_, body.substr(0, equals));
    if (option == nullptr) return fail("unknown option " + quoted(arg));
    const std::string name = "--" + std::string(option->long_name);
    if (equals != std::string_view::npos) {
      if (!takes_value(*option)) return fail("option " + quoted(name) + " takes no value");
      return option->apply(command_, body.substr(equals + 1));
    }
    if (!takes_value(*option)) return option->apply(command_, {});
    if (next_ == args_.size()) return fail("option " + quoted(name) + " requires a value");
    option->apply(command_, args_[next_++]);
  }

  void short_bundle(std::string_view arg) {
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const OptionSpec* option = find_short(options_, arg[k]);
      const std::string name = std::string("-") + arg[k];
      if (option == nullptr) return fail("unknown option " + quoted(name));
      if (!takes_value(*option)) {
        option->apply(command_, {});
        if (command_.action != CommandAction::kRun) return;
        continue;
      }
      if (k + 1 < arg.size()) return option->apply(command_, arg.substr(k + 1));
      if (next_ == args_.size()) return fail("option " + quoted(name) + " requires a value");
      return option->apply(command_, args_[next_++]);
    }
  }

  CommandLine with_file_names() {
    if (names_.size() > kMaxFileNames)
      return usage_error("extra argument " + quoted(names_[kMaxFileNames]));
    if (names_.size() > 0) command_.parameter_file = std::string(names_[0]);
    if (names_.size() > 1) command_.data_file = std::string(names_[1]);
    return command_;
  }

  void fail(std::string message) { command_ = usage_error(std::move(message)); }

  std::span<const std::string_view> args_;
  std::span<const OptionSpec> options_;
  std::size_t next_ = 0;
  CommandLine command_;
  std::vector<std::string_view> names_;
};

// "  -h, --help", "      --json" or "      --name=VALUE": the left column of the help.
std::string option_column(const OptionSpec& option) {
  std::string column = "  ";
  column += option.short_name != '\0' ? std::string("-") + option.short_name : "  ";
  if (!option.long_name.empty()) {
    column += option.short_name != '\0' ? ", --" : "  --";
    column += option.long_name;
    if (takes_value(option)) column += "=" + std::string(option.value_name);
  } else if (takes_value(option)) {
    column += " " + std::string(option.value_name);
  }
  return column;
}

// The column of the help texts; an option too wide for the left column stands on a line of
// its own, its help below it.
constexpr std::size_t kHelpColumn = 17;

std::string option_list(std::span<const OptionSpec> options) {
  const std::size_t width = kHelpColumn;
  std::string out;
  for (const OptionSpec& option : options) {
    std::string line = option_column(option);
    if (line.size() + 2 > width) {
      out += line + "\n";
      line.clear();
    }
    std::string_view help = option.help;
    for (;;) {
      const std::size_t end = help.find('\n');
      line.resize(width, ' ');
      out += line + std::string(help.substr(0, end)) + "\n";
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      line.clear();
    }
  }
  std::string end_of_options = "  --";
  end_of_options.resize(width, ' ');
  return out + end_of_options + "end the options: every later argument is a file name\n";
}

std::string levels_text(const GivenLevels& levels) {
  std::string text;
  for (const std::int16_t level : levels) {
    if (!text.empty()) text += ',';
    text += static_cast<char>('0' + level);
  }
  return text;
}

// An entry of zeros for the first two factors ends the comparison.
bool ends_comparison(const GivenLevels& levels) {
  return levels.size() >= 2 && levels[0] == 0 && levels[1] == 0;
}

// The rules between the options, once all are read; the first broken one decides.
void check_program_rules(CommandLine& c) {
  const GivenAnswers& a = c.answers;
  if (c.plan) {
    // The confirmation sheet reads the study's data for its prediction; nothing else does.
    const bool study_read = c.data_file && c.confirm_sheet;
    if (c.data_file && !study_read)
      return refuse(c, "'--plan' reads no data file: extra argument " + quoted(*c.data_file),
                    false);
    const std::pair<bool, std::string_view> analysis_options[] = {
        {c.json, "--json"},
        {c.confirm.has_value(), "--confirm"},
        {a.chart.has_value(), a.chart.value_or(false) ? "--chart" : "--no-chart"},
        {c.chart_cells.has_value(),
         c.chart_cells == CellStyle::kBraille ? "--chart-braille" : "--chart-dots"},
        {a.sn_type.has_value() && !study_read, "--sn-type"},
        {a.nominal.has_value(), "--nominal"},
        {a.optimum.has_value() || a.optimum_best, "--optimum"},
        {!a.settings.empty(), "--setting"}};
    for (const auto& [given, name] : analysis_options)
      if (given) return refuse(c, "option " + quoted(name) + " cannot be used with '--plan'", false);
  }
  if (!c.plan || !c.html) {
    if (c.observations) return refuse(c, "option '--observations' is for the run sheet: give it "
                                         "with '--plan --html'", false);
    if (c.seed) return refuse(c, "option '--seed' is for the run sheet: give it with "
                                 "'--plan --html'", false);
  }
  // Every entry after one that ends the comparison would never be asked.
  bool ended = a.optimum && ends_comparison(*a.optimum);
  for (const GivenLevels& setting : a.settings) {
    if (ended)
      return refuse_value(c, "--setting", levels_text(setting),
                          "the settings before it end the comparison (0 for the first two "
                          "factors)");
    ended = ends_comparison(setting);
  }
  if (c.batch && !a.nominal) {
    if (a.optimum || a.optimum_best)
      return refuse(c, "option '--optimum' needs '--nominal' with '--batch'", false);
    if (!a.settings.empty())
      return refuse(c, "option '--setting' needs '--nominal' with '--batch'", false);
  }
}

// The rules of the sheets' options, once all are read: every one is for --plan --html;
// --runs goes with --confirm-sheet, --seed (a run order) does not.
void check_sheet_rules(CommandLine& c) {
  if (!c.plan || !c.html) {
    if (c.response) return refuse(c, "option '--response' is for the sheets: give it with "
                                     "'--plan --html'", false);
    if (c.confirm_sheet) return refuse(c, "option '--confirm-sheet' is for the sheets: give it "
                                          "with '--plan --html'", false);
  }
  if (!c.confirm_sheet) {
    if (c.runs) return refuse(c, "option '--runs' is for the confirmation sheet: give it with "
                                 "'--confirm-sheet'", false);
    return;
  }
  if (c.seed) return refuse(c, "option '--seed' is for the run sheet: the confirmation sheet "
                               "has no run order", false);
  if (c.observations && c.data_file)
    return refuse(c, "option '--observations' cannot be used with a data file: the "
                     "confirmation sheet takes the study's count", false);
}

// "1,2,2,2,2,2,2,2": nominal levels of the example, one per factor of the full build.
std::string settings_example(int nf) {
  std::string text = "1";
  for (int f = 2; f <= nf; ++f) text += ",2";
  return text;
}

// The examples of the help, for a POSIX shell, or for cmd and for PowerShell, which starts a
// program of the current folder only as .\robust8 and takes 1,2,2 for a list unless quoted.
std::string examples(const BuildConfig& config, HostSystem system) {
  const std::string program(config.program_name);
  const std::string par(config.default_parameter_file);
  const std::string base = par.substr(0, par.size() - 4);
  const std::string levels = settings_example(config.full_nf);
  const std::string plan =
      "  " + program + " --plan --html --seed 1234 " + par + "\n"
      "       before the experiments: " + base + "1.OUT to " + base + "3.OUT and the run\n"
      "       sheet " + base + "-plan.html, 18 experiments in a random order to run them\n";
  if (system == HostSystem::kPosix)
    return "Examples:\n" + plan +
           "  " + program + " --batch --sn-type 1 --nominal " + levels + " --optimum best \\\n"
           "      " + std::string(program.size(), ' ') + " " + par + " " + base + ".DAT\n"
           "       the analysis without a question: the nine report files and the\n"
           "       optimum compared with the nominal settings\n\n";
  return "Examples, in cmd:\n" + plan +
         "  " + program + " --batch --sn-type 1 --nominal " + levels + " --optimum best\n"
         "       the analysis of " + par + " and " + base + ".DAT without a question: the\n"
         "       nine report files and the optimum compared with the nominal settings\n"
         "  " + program + " < answers.txt > run.log\n"
         "       a scripted run: the answers line by line from answers.txt\n"
         "In PowerShell a program in the current folder is started as .\\" + program + ",\n"
         "and levels need quotes (unquoted, PowerShell splits 1,2,2 at the commas):\n"
         "  .\\" + program + " --batch --sn-type 1 --nominal \"" + levels + "\" --optimum best\n"
         "  Get-Content answers.txt | .\\" + program + " > run.log\n\n";
}

// Windows has no signals: Ctrl-C and Ctrl-Break, or the console window closed, end the run
// with the statuses a POSIX shell shows for SIGINT and SIGHUP.
std::string exit_statuses(HostSystem system) {
  std::string text =
      "Exit status:\n"
      "  0    normal end\n"
      "  1    fatal error, shown in the error report\n"
      "  2    a command line the program does not accept\n"
      "  3    early end without a complete analysis (number of factors out of range,\n"
      "       failure of additivity)\n";
  text += system == HostSystem::kPosix
              ? "  130, 143, 129\n"
                "       ended by SIGINT (Ctrl-C), SIGTERM or SIGHUP\n"
              : "  130  ended by Ctrl-C or Ctrl-Break\n"
                "  129  ended by closing the console window\n";
  return text + "\n";
}

}  // namespace

std::span<const OptionSpec> program_options() { return kProgramOptions; }

std::string refused_value_message(std::string_view option, std::string_view value,
                                  std::string_view why) {
  return "option " + quoted(option) + " refuses " + quoted(value) + ": " + std::string(why);
}

CommandLine parse_command_line(std::span<const std::string_view> args,
                               std::span<const OptionSpec> options) {
  return Parser(args, options).run();
}

CommandLine parse_command_line(std::span<const std::string_view> args) {
  CommandLine command = parse_command_line(args, program_options());
  if (command.action == CommandAction::kRun) check_program_rules(command);
  if (command.action == CommandAction::kRun) check_sheet_rules(command);
  return command;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
  return parse_command_line(args);
}

std::string help_text(const BuildConfig& config, HostSystem system) {
  const bool windows = system == HostSystem::kWindows;
  const std::string program(config.program_name);
  const std::string build =
      std::to_string(config.full_nf) + "-factor build, module " + std::string(config.module_name);
  std::string text = "Usage: " + program + " [OPTION]... [PARFILE [DATFILE]]\n";
  text += "Analyse a robust-design experiment by the Taguchi method on the L18 orthogonal\n";
  text += "array (" + build + ").\n\n";
  text +=
      "PARFILE answers the question for the parameter file, DATFILE the one for the\n"
      "measured-data file, as if typed; an empty argument (" +
      std::string(windows ? "\"\"" : "''") +
      ") takes the default,\n"
      "as Enter does. The options from --chart on answer the other questions the\n"
      "same way. A question not answered here is asked, or with --batch takes its\n"
      "default answer; with --batch, --nominal without --optimum compares the\n"
      "optimum levels (--optimum best).\n\n";
  text += "Options:\n" + option_list(program_options()) + "\n";
  text += examples(config, system);
  text += exit_statuses(system);
  text += "Full documentation: " +
          (windows ? program + "-manual.html in the program's folder" : "man " + program) + "\n";
  return text;
}

std::string version_text(const BuildConfig& config) {
  return std::string(config.program_name) + " " + std::string(config.version) + " (module " +
         std::string(config.module_name) + ")\n";
}

std::string usage_error_text(const BuildConfig& config, const CommandLine& command) {
  const std::string program(config.program_name);
  if (command.refused_value) return program + ": " + command.error + "\n";
  return program + ": " + command.error + "\nTry '" + program + " --help'.\n";
}

}  // namespace robust
