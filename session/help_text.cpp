// The texts of the command line (session/command_line.h): the help, the version and the
// usage errors.
#include <span>
#include <string>

#include "session/command_line.h"

namespace robust {
namespace {

// "  -h, --help", "      --json" or "      --name=VALUE": the left column of the help.
std::string option_column(const OptionSpec& option) {
  std::string column = "  ";
  column += option.short_name != '\0' ? std::string("-") + option.short_name : "  ";
  if (!option.long_name.empty()) {
    column += option.short_name != '\0' ? ", --" : "  --";
    column += option.long_name;
    if (option.takes_value()) column += "=" + std::string(option.value_name);
  } else if (option.takes_value()) {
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
