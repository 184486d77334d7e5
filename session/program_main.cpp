// The program's main (session/session.h): the command line, the signals, the console on
// standard input and output, the session, and the end by a signal after an interrupt.
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/unique_fd.h"
#include "session/command_line.h"
#include "session/session.h"
#include "session/session_end.h"
#include "terminal/console.h"
#include "terminal/signals.h"

namespace robust {
namespace {

// The help or the version on standard output; an output that cannot take it (closed, full)
// is a failure, said on standard error.
int print_text(const BuildConfig& config, const std::string& text) {
  const int error = write_fully(1, text);
  if (error == 0) return kExitNormal;
  (void)write_fully(2, std::string(config.program_name) + ": cannot write the standard output: " +
                           std::strerror(error) + "\n");
  return kExitFatal;
}

// --help, --version and a command line not accepted end here, before the terminal or the
// signals are touched.
std::optional<int> answer_command_line(const BuildConfig& config, const CommandLine& command) {
  switch (command.action) {
    case CommandAction::kRun:
      return std::nullopt;
    case CommandAction::kHelp:
      return print_text(config, help_text(config));
    case CommandAction::kVersion:
      return print_text(config, version_text(config));
    case CommandAction::kUsageError:
      (void)write_fully(2, usage_error_text(config, command));
      return kExitUsage;
  }
  return kExitUsage;
}

}  // namespace

int program_main(const BuildConfig& config, int argc, const char* const* argv) {
  const CommandLine command = parse_command_line(argc, argv);
  if (const std::optional<int> status = answer_command_line(config, command)) return *status;
  install_signal_handlers();
  int signo = 0;
  int status = kExitFatal;
  {
    // --batch reads nothing from the console: its input is empty, so that the end of it, not
    // a wait for a key, meets a question that has no answer.
    UniqueFd no_input;
    if (command.batch) no_input = UniqueFd(open_null_device());
    Console console(no_input.valid() ? no_input.get() : 0, 1);
    try {
      status = run_session(config, console, command);
    } catch (const Interrupted& interrupt) {
      // Also reached from the wait after the stop or error report, where the report files
      // are already closed.
      signo = interrupt.signo;
      show_break(console);
    } catch (const std::exception& error) {
      // Not a way the run is meant to end; the report files were closed on the way out.
      console.restore_terminal();
      console.flush();
      report_internal_error(config, error.what());
    }
  }  // the console restores the terminal here
  if (signo == 0) signo = pending_signal();
  if (signo != 0) reraise(signo);
  return status;
}

}  // namespace robust
