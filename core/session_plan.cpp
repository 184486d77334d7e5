/*
 * Writes the plan of the experiments as report files, without any measured data. write_run_sheet()
 * fills the plan from the accepted factors, opens the listed files, writes titles, headers, rows
 * and table ends in that order, closes the files, and only then adds the optional page and shows
 * the names. One time stamp serves the run state, the title blocks and the page.
 */
#include "core/session_plan.h"

#include <array>
#include <chrono>
#include <string>

#include "plan/l18.h"
#include "plan/plan_tables.h"
#include "results/plan_page.h"
#include "terminal/clock.h"
#include "terminal/console.h"

namespace robust {
namespace {

// The same list opens the files and prints their names, so the two cannot disagree.
constexpr std::array<ReportFile, 3> kPlanFiles = {ReportFile::kFactors, ReportFile::kArray,
                                                  ReportFile::kLog};

// A seed that a user can read off the page and type again: the microseconds of the clock's
// current second.
std::uint64_t seed_from_clock() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
  // The remainder keeps the seed within 0 to 999999: a count ending in 123456 gives 123456.
  return static_cast<std::uint64_t>(micros % 1000000);
}

void show_plan_files(const std::string& base_name, const ReportFiles& files, bool page,
                     Console& console) {
  const std::string indent(26, ' ');
  Printer& out = console.out();
  out.text(" ").end_line();
  out.text(" YOUR OUTPUT FILES ARE :- ").end_line();
  for (ReportFile f : kPlanFiles) out.text(indent + files.file_name(f)).end_line();
  if (page) out.text(indent + plan_page_file_name(base_name)).end_line();
  out.text(indent + "     ^ FILE NUMBERS 1-3 APPENDED").end_line();
  out.text(" ").end_line();
  out.text(" ").end_line();
}

}  // namespace

void write_run_sheet(const BuildConfig& config, const CommandLine& command, Console& console,
                     RunState& st, ReportFiles& files) {
  // The rows and the page below read the plan, so it is set up first.
  set_up_plan(st.factors, st.plan);
  const Timestamp stamp = now();
  st.report_date = stamp.date;
  st.report_time = stamp.time;
  files.open(st.factors.base_name, kPlanFiles);
  files.write_title_blocks(st.factors.TITLE, stamp.date, stamp.time, console.out());
  write_plan_headers(config, st.factors, files);
  for (int j = 1; j <= kExperiments; ++j) write_plan_rows(config, st.factors, st.plan, j, files);
  close_plan_tables(config, st.factors, files);
  // Looked at after the last row and before the files are closed, so an interrupt thrown here
  // skips the closing, the page and the list of names.
  console.check_interrupt();
  files.close_listed();
  if (command.html) {
    // Without the options the sheet has 3 observations and a seed from the clock; a given seed of
    // 0 counts as given.
    PlanSheet sheet{st.factors, st.plan, command.observations.value_or(3),
                    command.seed.value_or(seed_from_clock()), stamp.date, stamp.time};
    write_plan_page(config, sheet);
  }
  show_plan_files(st.factors.base_name, files, command.html, console);
}

}  // namespace robust
