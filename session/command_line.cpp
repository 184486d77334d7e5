/*
 * Reads the arguments from left to right in one pass, setting file names aside and letting a
 * matched option change the CommandLine through its apply function. The action is the one stop
 * signal: once it differs from kRun, the walk ends and the command is returned as it stands. File
 * names are counted and stored after the walk, so help or a wrong option takes precedence over a
 * surplus name.
 */
#include "session/command_line.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace robust {
namespace {

constexpr std::size_t kMaxFileNames = 2;  // PARFILE and DATFILE

CommandLine usage_error(std::string message) {
  CommandLine command;
  command.action = CommandAction::kUsageError;
  command.error = std::move(message);
  return command;
}

const OptionSpec* find_long(std::span<const OptionSpec> options, std::string_view name) {
  // Rows with no long form are skipped, because an argument such as "--=x" has an empty name and
  // would match them.
  for (const OptionSpec& option : options)
    if (!option.long_name.empty() && option.long_name == name) return &option;
  return nullptr;
}

const OptionSpec* find_short(std::span<const OptionSpec> options, char name) {
  // The '\0' of a row with no short form is a marker, not a letter to be matched.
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
      // The size test comes before the indexing: it makes "" and "-" names and guarantees that
      // arg[0] and arg[1] exist below.
      if (options_ended || arg.size() < 2 || arg[0] != '-') {
        names_.push_back(arg);
      } else if (arg == "--") {
        options_ended = true;
      } else if (arg[1] == '-') {
        long_option(arg);
      } else {
        short_bundle(arg);
      }
      // An apply function returns nothing, so its refusal or its help request shows here, in the
      // action.
      if (command_.action != CommandAction::kRun) return command_;
    }
    return with_file_names();
  }

 private:
  void long_option(std::string_view arg) {
    const std::string_view body = arg.substr(2);
    const std::size_t equals = body.find('=');
    // Without '=', `equals` is npos and substr keeps the whole body.
    const OptionSpec* option = find_long(options_, body.substr(0, equals));
    if (option == nullptr) return fail("unknown option " + quoted_argument(arg));
    // Later messages name the option from its row, without the value typed: "--json=x" is reported
    // as '--json'.
    const std::string name = "--" + std::string(option->long_name);
    if (equals != std::string_view::npos) {
      if (!option->takes_value())
        return fail("option " + quoted_argument(name) + " takes no value");
      // An empty value after '=' counts as given: "--out=" applies "", while "--out" at the end of
      // the arguments fails below.
      return option->apply(command_, body.substr(equals + 1));
    }
    if (!option->takes_value()) return option->apply(command_, {});
    if (next_ == args_.size()) return fail("option " + quoted_argument(name) + " requires a value");
    // The next argument is taken unseen, even if it looks like an option: "--out --json" gives the
    // value "--json".
    option->apply(command_, args_[next_++]);
  }

  void short_bundle(std::string_view arg) {
    // Starts behind the dash. In "-jo R.TXT" the flag j is applied and the loop goes on; o is
    // last, so it takes R.TXT from the next argument.
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const OptionSpec* option = find_short(options_, arg[k]);
      const std::string name = std::string("-") + arg[k];
      if (option == nullptr) return fail("unknown option " + quoted_argument(name));
      if (!option->takes_value()) {
        option->apply(command_, {});
        // Help or a refusal ends the bundle too, so "-hx" never reaches the unknown x.
        if (command_.action != CommandAction::kRun) return;
        continue;
      }
      if (k + 1 < arg.size()) return option->apply(command_, arg.substr(k + 1));
      if (next_ == args_.size())
        return fail("option " + quoted_argument(name) + " requires a value");
      return option->apply(command_, args_[next_++]);
    }
  }

  CommandLine with_file_names() {
    // Names the first surplus argument, at index 2, however many follow.
    if (names_.size() > kMaxFileNames)
      return usage_error("extra argument " + quoted_argument(names_[kMaxFileNames]));
    if (names_.size() > 0) command_.parameter_file = std::string(names_[0]);
    if (names_.size() > 1) command_.data_file = std::string(names_[1]);
    return command_;
  }

  // Replaces the whole command, so options applied earlier are reset; refuse_command keeps them.
  void fail(std::string message) { command_ = usage_error(std::move(message)); }

  // Arguments and names are views, so the caller's strings must live until run() has copied what
  // it keeps.
  std::span<const std::string_view> args_;
  std::span<const OptionSpec> options_;
  std::size_t next_ = 0;
  CommandLine command_;
  std::vector<std::string_view> names_;
};

}  // namespace

std::string quoted_argument(std::string_view text) {
  std::string out = "'";
  for (const char ch : text) {
    // A signed char from 80 up would be negative and count as a control character, breaking UTF-8
    // names in the message.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7f) {
      // Four characters such as \x1B and the terminating zero.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      out += ch;
    }
  }
  return out + "'";
}


void refuse_command(CommandLine& command, std::string message, bool value) {
  command.action = CommandAction::kUsageError;
  command.error = std::move(message);
  command.refused_value = value;
}

void refuse_option_value(CommandLine& command, std::string_view option, std::string_view value,
                         std::string_view why) {
  refuse_command(command, refused_value_message(option, value, why), true);
}

std::string refused_value_message(std::string_view option, std::string_view value,
                                  std::string_view why) {
  return "option " + quoted_argument(option) + " refuses " + quoted_argument(value) + ": " +
         std::string(why);
}

CommandLine parse_command_line(std::span<const std::string_view> args,
                               std::span<const OptionSpec> options) {
  return Parser(args, options).run();
}

}  // namespace robust
