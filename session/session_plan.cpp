/*
 * Writes what is needed before experiments are run: either the plan tables with an optional run
 * sheet, or a confirmation sheet alone. write_run_sheet sets up the plan and the time stamp that
 * both share, then chooses the branch. The plan branch fills three report files row by row and
 * closes them before it makes the page; the other branch may first have the study analysed for a
 * prediction, which changes the response data in the run state. Both end with a list of the files
 * written.
 */
#include "session/session_plan.h"

#include <array>
#include <chrono>
#include <string>

#include "plan/l18.h"
#include "plan/plan_tables.h"
#include "results/confirm_page.h"
#include "results/plan_page.h"
#include "session/session_answers.h"
#include "session/session_study.h"
#include "terminal/clock.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr std::array<ReportFile, 3> kPlanFiles = {ReportFile::kFactors, ReportFile::kArray,
                                                  ReportFile::kLog};
constexpr int kDefaultObservations = 3;
constexpr int kDefaultRuns = 3;

const std::string kListIndent(26, ' ');

// A seed that a user can read off the page and type again: the microseconds of the clock's
// current second.
std::uint64_t seed_from_clock() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
  // The remainder keeps the seed between 0 and 999999: a count of 1234567890 microseconds gives
  // 567890.
  return static_cast<std::uint64_t>(micros % 1000000);
}

void line(Console& console, const std::string& text) { console.out().text(text).end_line(); }

// The closing list of the plan: report files 1 to 3, then the run sheet with its seed.
void show_plan_files(const std::string& base_name, const ReportFiles& files,
                     const std::optional<std::uint64_t>& seed, Console& console) {
  line(console, " ");
  line(console, " YOUR OUTPUT FILES ARE :- ");
  for (ReportFile f : kPlanFiles) line(console, kListIndent + files.file_name(f));
  if (seed) line(console, kListIndent + plan_page_file_name(base_name));
  line(console, kListIndent + "     ^ FILE NUMBERS 1-3 APPENDED");
  if (seed) {
    const std::string n = std::to_string(*seed);
    line(console, " RUN SHEET " + plan_page_file_name(base_name) + ", RUN ORDER OF SEED " + n);
    line(console, " (THE SAME SEED GIVES THE SAME ORDER: --seed " + n + ")");
  }
  line(console, " ");
  line(console, " ");
}

// --confirm-sheet: the confirmation sheet alone. The report files of the study stay as its
// analysis wrote them, and so does the run sheet its experiments were run from.
// With the study's data file, the prediction to compare with.
void write_confirmation_sheet(const BuildConfig& config, const CommandLine& command,
                              Console& console, RunState& st, const Timestamp& stamp) {
  const GivenLevels& given = *command.confirm_sheet;
  ConfirmSheet sheet{st.factors, {}, command.runs.value_or(kDefaultRuns),
                     command.observations.value_or(kDefaultObservations), stamp.date, stamp.time,
                     command.response.value_or("")};
  // The given levels count from 0 and the sheet's from 1: for "1,2,2,2", levels[1] is 1 and
  // levels[4] is 2. Element 0 and the factors beyond the list keep the zero of the empty
  // initializer.
  for (std::size_t f = 0; f < given.size(); ++f) sheet.levels[f + 1] = given[f];
  if (command.data_file) {
    // This must come before the next line, because reading the study's data is what fills
    // st.response. It also needs sheet.levels and sheet.runs in their final form, as the interval
    // depends on the number of experiments.
    sheet.prediction = study_prediction(config, command, console, st, sheet.levels, sheet.runs);
    sheet.observations = st.response.NOBS;  // the experiments the prediction is made for
  }
  line(console, report_title_line(stamp.date, stamp.time));
  line(console, "");
  line(console, st.factors.TITLE);
  line(console, "");
  // A pending interrupt throws here, before the page is written.
  console.check_interrupt();
  write_confirm_page(config, sheet);

  const std::string name = confirm_page_file_name(st.factors.base_name);
  line(console, " ");
  line(console, " YOUR OUTPUT FILES ARE :- ");
  line(console, kListIndent + name);
  line(console, " CONFIRMATION SHEET " + name + ": " + std::to_string(sheet.runs) +
                    (sheet.runs == 1 ? " EXPERIMENT" : " EXPERIMENTS") + " AT " +
                    levels_line(given));
  // Stays unset without a data file, and also when the analysis gave no prediction, so the console
  // does not promise one.
  if (sheet.prediction)
    line(console, " WITH THE PREDICTION FROM THE STUDY'S DATA TO COMPARE WITH");
  line(console, " ");
  line(console, " ");
}

}  // namespace

void write_run_sheet(const BuildConfig& config, const CommandLine& command, Console& console,
                     RunState& st, ReportFiles& files) {
  // Comes before the branch below because the study's analysis for a confirmation sheet reads
  // st.plan too.
  set_up_plan(st.factors, st.plan);
  const Timestamp stamp = now();
  st.report_date = stamp.date;
  st.report_time = stamp.time;
  // Returns before files.open, which is what leaves the study's report files untouched.
  if (command.confirm_sheet) return write_confirmation_sheet(config, command, console, st, stamp);
  files.open(st.factors.base_name, kPlanFiles);
  files.write_title_blocks(st.factors.TITLE, stamp.date, stamp.time, console.out());
  const PlanPrinters plan_tables{files.out(ReportFile::kFactors), files.out(ReportFile::kArray),
                                 files.out(ReportFile::kLog)};
  write_plan_headers(config, st.factors, plan_tables);
  for (int j = 1; j <= kExperiments; ++j)
    write_plan_rows(config, st.factors, st.plan, j, plan_tables);
  close_plan_tables(config, st.factors, plan_tables);
  console.check_interrupt();
  files.close_listed();
  // Stays unset without --html, and show_plan_files then leaves out the run sheet's lines.
  std::optional<std::uint64_t> seed;
  if (command.html) {
    seed = command.seed.value_or(seed_from_clock());
    PlanSheet sheet{st.factors, st.plan, command.observations.value_or(kDefaultObservations),
                    *seed, stamp.date, stamp.time, command.response.value_or("")};
    write_plan_page(config, sheet);
  }
  show_plan_files(st.factors.base_name, files, seed, console);
}

}  // namespace robust
