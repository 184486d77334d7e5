// How a run ends on the console: the stop and error reports and the wait after them, the
// " Break" of an interrupt, a report that another program held open; and what a script whose
// output goes to a file learns on standard error.
#pragma once

#include <string>

#include "core/build_config.h"
#include "core/run_end.h"

namespace robust {

class Console;
class ReportFiles;

// "Hit any key to return to system", only on a terminal: the wait for a fresh key.
void final_wait(Console& console);

// The end by an interrupt, on the terminal as it was found: " Break".
void show_break(Console& console);

// Not a way the run is meant to end: "<module>: internal error: <what>" on standard error.
void report_internal_error(const BuildConfig& config, const char* what);

// A report held open by another program kept the run's reports from taking their names: on
// the screen the run started on, before the error report.
void show_held_open_report(const ReportFiles& files, Console& console);

// The stop or error report: "<what> in module <module>  at address <site>", then the final
// wait.
void show_end_report(const BuildConfig& config, Console& console, const std::string& what,
                     const std::string& site);

// A script that redirects the output still learns why the run failed: the error report's
// message, and the console lines that named the cause, as one line on standard error.
void repeat_on_standard_error(const BuildConfig& config, const FatalError& error);

}  // namespace robust
