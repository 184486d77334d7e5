/*
 * Turns the argument list into a CommandLine and writes the help, version and error texts that go
 * with it. One option table feeds both the parser and the help list, so an entry added there is
 * accepted and documented together. The parser walks the arguments once, from left to right:
 * options act on the command as they are met, while names are set aside. The walk stops as soon as
 * the action is no longer kRun, so the first help, version or error decides. Names are counted and
 * stored after a complete walk.
 */
#include "core/command_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace robust {
namespace {

constexpr std::size_t kMaxFileNames = 2;  // PARFILE and DATFILE

// The order here is the order in the help. A short name of '\0' means the option has no letter,
// and an empty value name makes it a flag. A newline in the help text starts a continuation line,
// which option_list indents, so the text itself needs no leading blanks.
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
     "tables and plots to read or print, beside the report files",
     [](CommandLine& c, std::string_view) { c.html = true; }},
};

// An argument as the error message names it: in quotes, with control characters shown as
// \xHH so that no argument can send escape sequences to the terminal.
std::string quoted(std::string_view text) {
  std::string out = "'";
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xE9 would be negative and pass for a control
    // character; the cast keeps bytes from 0x80 upward unchanged in the message.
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

// Starts from a fresh CommandLine, so flags set before the error are dropped: after "--json
// --bogus" the result carries the error but not json.
CommandLine usage_error(std::string message) {
  CommandLine command;
  command.action = CommandAction::kUsageError;
  command.error = std::move(message);
  return command;
}

bool takes_value(const OptionSpec& option) { return !option.value_name.empty(); }

// The match is exact, without abbreviations. The test for an empty long name keeps "--=x", whose
// name part is empty, from matching an option that has a short letter only.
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
  // Arguments and options are held as views, so what they refer to must outlive run(); the file
  // names are copied into strings at the end.
  Parser(std::span<const std::string_view> args, std::span<const OptionSpec> options)
      : args_(args), options_(options) {}

  CommandLine run() {
    bool options_ended = false;
    for (next_ = 0; next_ < args_.size();) {
      const std::string_view arg = args_[next_++];
      // The size test makes "" and "-" file names, and also guarantees that arg[1] exists in the
      // branches below.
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
    // Without '=' the position is npos and substr takes the whole body. For "--out=R.TXT" it is 3,
    // which gives the name "out" and, below, the value "R.TXT".
    const OptionSpec* option = find_long(options_, body.substr(0, equals));
    if (option == nullptr) return fail("unknown option " + quoted(arg));
    const std::string name = "--" + std::string(option->long_name);
    // An '=' counts as a value even with nothing after it, so "--json=" is refused for a flag.
    if (equals != std::string_view::npos) {
      if (!takes_value(*option)) return fail("option " + quoted(name) + " takes no value");
      return option->apply(command_, body.substr(equals + 1));
    }
    if (!takes_value(*option)) return option->apply(command_, {});
    if (next_ == args_.size()) return fail("option " + quoted(name) + " requires a value");
    option->apply(command_, args_[next_++]);
  }

  // Flags are applied letter by letter until one ends the run. The first letter that takes a value
  // ends the bundle: it gets the remaining letters, or the next argument if none remain. With a
  // flag j and a valued o, "-jo X" sets j and gives X to o, while "-oj" gives "j" to o.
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
    // Checked after the walk, so a help option or an unknown option behind a third name takes
    // precedence over this error.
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

// Two passes: the first finds the widest left column, the second pads to it plus two blanks. For
// the program's own table the widest is "  -V, --version" with 15 characters, so help texts start
// after 17.
std::string option_list(std::span<const OptionSpec> options) {
  std::size_t width = 0;
  for (const OptionSpec& option : options) width = std::max(width, option_column(option).size());
  width += 2;
  std::string out;
  for (const OptionSpec& option : options) {
    std::string line = option_column(option);
    std::string_view help = option.help;
    for (;;) {
      const std::size_t end = help.find('\n');
      line.resize(width, ' ');
      out += line + std::string(help.substr(0, end)) + "\n";
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      // The emptied line is padded again on the next turn, which leaves blanks under the option
      // column.
      line.clear();
    }
  }
  std::string end_of_options = "  --";
  end_of_options.resize(width, ' ');
  return out + end_of_options + "end the options: every later argument is a file name\n";
}

}  // namespace

std::span<const OptionSpec> program_options() { return kProgramOptions; }

CommandLine parse_command_line(std::span<const std::string_view> args,
                               std::span<const OptionSpec> options) {
  return Parser(args, options).run();
}

CommandLine parse_command_line(std::span<const std::string_view> args) {
  return parse_command_line(args, program_options());
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  // Starts at 1 to skip the program name; with argc 0 nothing in argv is read.
  for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
  return parse_command_line(args);
}

std::string help_text(const BuildConfig& config) {
  const std::string program(config.program_name);
  const std::string build =
      std::to_string(config.full_nf) + "-factor build, module " + std::string(config.module_name);
  std::string text = "Usage: " + program + " [OPTION]... [PARFILE [DATFILE]]\n";
  text += "Analyse a robust-design experiment by the Taguchi method on the L18 orthogonal\n";
  text += "array (" + build + ").\n\n";
  text +=
      "PARFILE answers the question for the parameter file, DATFILE the one for the\n"
      "measured-data file, as if typed; an empty argument ('') takes the default,\n"
      "as Enter does. A question not answered here is asked.\n\n";
  text += "Options:\n" + option_list(program_options()) + "\n";
  text +=
      "Exit status:\n"
      "  0    normal end\n"
      "  1    fatal error, shown in the error report\n"
      "  2    a command line the program does not accept\n"
      "  3    early end without a complete analysis (number of factors out of range,\n"
      "       failure of additivity)\n"
      "  130, 143, 129\n"
      "       ended by SIGINT (Ctrl-C), SIGTERM or SIGHUP\n\n";
  text += "Full documentation: man " + program + "\n";
  return text;
}

std::string version_text(const BuildConfig& config) {
  return std::string(config.program_name) + " " + std::string(config.version) + " (module " +
         std::string(config.module_name) + ")\n";
}

std::string usage_error_text(const BuildConfig& config, const CommandLine& command) {
  const std::string program(config.program_name);
  return program + ": " + command.error + "\nTry '" + program + " --help'.\n";
}

}  // namespace robust
