#include "session/session_end.h"

#include <optional>
#include <string>

#include "platform/console_device.h"
#include "platform/files.h"
#include "reports/report_files.h"
#include "terminal/console.h"

namespace robust {

// "Hit any key to return to system", only on a terminal.
void final_wait(Console& console) {
  if (!console.interactive()) return;
  console.out().end_line().text("Hit any key to return to system");
  console.wait_for_fresh_key();
  console.out().end_line();
  console.flush();
}

// The end by an interrupt, on the terminal as it was found.
void show_break(Console& console) {
  console.restore_terminal();
  if (console.out().column() != 1) console.out().end_line();
  console.out().text(" Break").end_line();
  console.flush();
}

void report_internal_error(const BuildConfig& config, const char* what) {
  const std::string text =
      "\n" + std::string(config.module_name) + ": internal error: " + what + "\n";
  (void)write_fully(2, text);
}

// A report held open by another program kept the run's reports from taking their names: on
// the screen the run started on, before the error report.
void show_held_open_report(const ReportFiles& files, Console& console) {
  const std::optional<std::string>& name = files.held_open_report();
  if (!name) return;
  if (console.out().column() != 1) console.out().end_line();
  console.out().text(held_open_line(*name)).end_line();
}

void show_end_report(const BuildConfig& config, Console& console, const std::string& what,
                     const std::string& site) {
  console.out()
      .text(what + " in module " + std::string(config.module_name) + "  at address " + site)
      .end_line();
  final_wait(console);
  console.flush();
}

// A script that redirects the output still learns why the run failed: the error report's
// message, and the console lines that named the cause, as one line on standard error.
void repeat_on_standard_error(const BuildConfig& config, const FatalError& error) {
  if (is_console(1)) return;
  std::string text = std::string(config.program_name) + ": " + error.message;
  if (!error.cause.empty()) text += ": " + error.cause;
  (void)write_fully(2, text + "\n");
}

}  // namespace robust
