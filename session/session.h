// The session driver: one analysis from the banner to the stop report.
#pragma once

#include "core/build_config.h"
#include "session/command_line.h"

namespace robust {

class Console;

// The exit statuses of a run; an interrupt ends the program by its signal instead.
inline constexpr int kExitNormal = 0;    // the stop report after a complete analysis
inline constexpr int kExitFatal = 1;     // the error report
inline constexpr int kExitUsage = 2;     // a command line the program does not accept
inline constexpr int kExitEarlyEnd = 3;  // no complete analysis: factors out of range, additivity

// Runs one session on `console` and returns the exit status. An interrupt is returned as
// Interrupted (thrown) after the terminal and the report files have been seen to; the caller
// re-raises it.
// `command` gives the answers its options and file names give to the dialogue
// (session/session_answers.h), --json and --html, and --plan, which ends after the plan's report
// files (session/session_plan.h). An answer the parameter file does not fit ends the run with
// kExitUsage, its message on standard error, before any report file.
int run_session(const BuildConfig& config, Console& console, const CommandLine& command = {});

// The program's main: the command line (--help, --version and a command line not accepted end
// at once, exit 0 or kExitUsage, without a dialogue), signal handlers, the console on standard
// input and output, the session, and the end by a signal after an interrupt.
int program_main(const BuildConfig& config, int argc, const char* const* argv);

}  // namespace robust
