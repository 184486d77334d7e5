#include "session/session.h"

#include <optional>
#include <string>

#include "analysis/anova.h"
#include "analysis/optimum.h"
#include "analysis/pooling.h"
#include "analysis/sn_ratio.h"
#include "chart/chart.h"
#include "confirm/settings.h"
#include "core/run_end.h"
#include "core/run_state.h"
#include "input/console_entry.h"
#include "input/data_file.h"
#include "input/item_reader.h"
#include "input/parameter_file.h"
#include "observe/observations.h"
#include "plan/l18.h"
#include "plan/plan_tables.h"
#include "platform/files.h"
#include "reports/report_files.h"
#include "reports/report_listing.h"
#include "results/html_page.h"
#include "results/results_json.h"
#include "session/command_line.h"
#include "session/contact_block.h"
#include "session/session_answers.h"
#include "session/session_confirm.h"
#include "session/session_end.h"
#include "session/session_plan.h"
#include "session/session_study.h"
#include "terminal/alternate_screen.h"
#include "terminal/clock.h"
#include "terminal/console.h"
#include "terminal/signals.h"

namespace robust {
namespace {

// Code locations shown by the stop report and by an end through the driver itself.
constexpr const char* kStopSite = "0100:0016";

void line(Console& console, const std::string& text) { console.out().text(text).end_line(); }

void show_banner(const BuildConfig& config, Console& console) {
  console.out()
      .text("  THIS IS VERSION /" + std::string(config.module_name) +
            "/ - RELEASE DATE JAN 1995   TODAY ")
      .text(now().date)
      .end_line();
  line(console, " ");
}

bool ask_for_chart(Console& console, const std::optional<std::string>& given) {
  line(console, "");
  line(console, " WITH  OR  WITHOUT  GRAPHICAL OUTPUT (ON MONITOR SCREEN) ??");
  line(console, "  1    OR     0 (DEFAULT)");
  return enter_integer(console, given) == 1;
}

// With --json and --html the results file and the page follow file 9, in that order. When
// the parameter file came from another folder, the reports are not beside it: the list says
// where they are.
void show_output_files(const FactorSet& factors, const CommandLine& command, Console& console) {
  const std::string& base_name = factors.base_name;
  const std::string indent(26, ' ');
  line(console, " ");
  line(console, " YOUR OUTPUT FILES ARE :- ");
  for (int n = 1; n <= 9; ++n) {
    const auto f = static_cast<ReportFile>(n);
    if (f != ReportFile::kPooling) line(console, indent + report_file_name(base_name, f));
  }
  if (command.json) line(console, indent + results_file_name(base_name));
  if (command.html) line(console, indent + html_file_name(base_name));
  line(console, indent + "     ^ FILE NUMBERS 1-9 APPENDED");
  if (!factors.folder.empty()) {
    if (const std::string here = current_folder(); !here.empty())
      line(console, " THE REPORT FILES ARE IN " + here);
  }
  line(console, " ");
  line(console, " ");
}

// Where help is: the manual, the options, the README, the examples, the project.
void show_contact_block(const BuildConfig& config, Console& console) {
  for (const std::string& text : contact_block(config)) line(console, text);
}

// How the steps ended when no fatal error or interrupt ended them.
enum class RunOutcome {
  kComplete,            // every step, up to the stop report
  kFactorsOutOfRange,   // an early end before any report file
  kAdditivityFailure,   // an early end at the verdict
  kRefusedAnswer,       // an option's answer the parameter file does not fit; nothing written
};

// An answer the files do not fit ends the run as a refused command line: one line on
// standard error, before any report file.
bool refuse(const BuildConfig& config, const std::optional<std::string>& refusal,
            Console& console) {
  if (!refusal) return false;
  console.flush();
  (void)write_fully(2, std::string(config.program_name) + ": " + *refusal + "\n");
  return true;
}

bool refuse_misfit(const BuildConfig& config, const DialogueAnswers& answers,
                   const FactorSet& factors, Console& console) {
  return refuse(config, answers.refusal(config, factors), console);
}

// The further statistics, computed once for the results file, the page and the
// confirmation, when one of them is asked for; unless an interrupt has already ended the run.
std::optional<RunStatistics> statistics_for(bool needed, const RunState& st, ResultsEnd end,
                                            Console& console) {
  if (!needed) return std::nullopt;
  console.check_interrupt();
  return run_statistics(st, end);
}

// --json and --html: the results file and the page.
void write_results(const BuildConfig& config, const CommandLine& command, const RunState& st,
                   const std::optional<RunStatistics>& computed, ResultsEnd end,
                   Console& console) {
  if (!command.json && !command.html) return;
  const RunStatistics& stats = *computed;
  if (command.json) {
    console.check_interrupt();
    write_results_file(config, st, stats, end);
  }
  if (command.html) {
    console.check_interrupt();
    write_html_file(config, st, stats, end);
  }
}

// Step 18: the settings comparison, each pass written to the console and the trace as soon as
// it is entered, and kept.
void compare_settings(const BuildConfig& config, const DialogueAnswers& answers, RunState& st,
                      Console& console, ReportFiles& files) {
  const PassBasis basis{st.sn_type, st.response, st.obs, st.anova, st.optimum};
  SettingsDialogue dialogue(config, st.factors, st.anova);
  const bool asks = dialogue.asks();  // no prompt, no answer
  dialogue.ask_nominal(console, asks ? answers.nominal(st.factors) : std::nullopt);
  st.nominal = dialogue.nominal();
  int k = 0;
  while (std::optional<SettingsPass> pass = dialogue.next_pass(
             console, asks ? answers.candidate(k++, st.factors, st.optimum) : std::nullopt)) {
    write_pass_lines(basis, *pass, console.out(), files.out(ReportFile::kTrace));
    files.flush_all();
    st.passes.push_back(*pass);
  }
}

// Steps 1 to 22 of a run, in their order.
RunOutcome run_steps(const BuildConfig& config, const CommandLine& command, Console& console,
                     RunState& st, ReportFiles& files) {
  Printer& screen = console.out();
  Printer& trace = files.out(ReportFile::kTrace);
  const DialogueAnswers answers(command);
  console.clear_screen();                                                   // 1
  show_banner(config, console);                                             // 2
  st.GRAPHIC = ask_for_chart(console, answers.chart());                     // 3
  if (obtain_parameter_file(config, console, st.factors, answers.parameter_file()) ==  // 4
      ParameterVerdict::kFactorsOutOfRange)
    return RunOutcome::kFactorsOutOfRange;
  if (refuse_misfit(config, answers, st.factors, console)) return RunOutcome::kRefusedAnswer;
  ItemReader data =                                                         // 5
      open_data_file(st.factors.folder + st.factors.base_name, console, st.response,
                     answers.data_file());
  screen.text(st.factors.TITLE, encoding_for(st.factors.utf8)).end_line();  // 6
  line(console, "");
  st.sn_type = ask_for_sn_type(console, answers.sn_type());                 // 7
  const ConfirmationLoad confirmation = load_confirmation(command, st, data);
  if (refuse(config, confirmation.refusal, console)) return RunOutcome::kRefusedAnswer;
  set_up_plan(st.factors, st.plan);                                         // 8
  label_factors(st.factors, st.anova);

  const Timestamp stamp = now();                                            // 9
  st.report_date = stamp.date;
  st.report_time = stamp.time;
  files.open(st.factors.base_name);
  files.write_title_blocks(st.factors.TITLE, stamp.date, stamp.time, screen);

  const PlanPrinters plan_tables{files.out(ReportFile::kFactors), files.out(ReportFile::kArray),
                                 files.out(ReportFile::kLog)};
  write_plan_headers(config, st.factors, plan_tables);                      // 10
  write_observation_header(st.response, files.out(ReportFile::kObservations));
  write_summary_header(st.factors, st.response, files.out(ReportFile::kSummary));
  write_anova_header(st.response, files.out(ReportFile::kAnova));
  write_effects_header(st.response, files.out(ReportFile::kEffects));
  files.flush_all();

  read_count_and_ideal(st.sn_type, data, st.response, st.obs, screen);      // 11

  for (int j = 1; j <= kExperiments; ++j) {                                 // 12
    announce_experiment(j, screen);
    write_plan_rows(config, st.factors, st.plan, j, plan_tables);
    acquire_experiment(j, st.response, data, st.obs, screen, trace,
                       files.out(ReportFile::kObservations));
  }

  check_nothing_left(st.response, data, screen);                            // 13
  write_extremes(st.obs, screen, trace);
  note_observations_below_zero(st.sn_type, st.response, st.obs, screen);
  close_plan_tables(config, st.factors, plan_tables);
  close_observation_table(files.out(ReportFile::kObservations), trace);
  files.flush_all();

  run_sn_summary(st.sn_type, st.plan, st.response, st.obs, st.sn, screen,   // 14
                 trace, files.out(ReportFile::kSummary));
  files.flush_all();
  run_anova(st.factors, st.sn, st.anova, screen, trace);
  files.flush_all();  // the trace is complete whatever the verdict
  write_verdict(st.anova, screen);
  console.wait_for_key();
  if (st.anova.verdict == Verdict::kFailure) return RunOutcome::kAdditivityFailure;
  compute_contributions(st.factors, st.anova);
  run_pooling(st.factors, st.anova, st.pooling, screen, files.out(ReportFile::kPooling));
  write_anova_rows(st.factors, st.anova, files.out(ReportFile::kAnova));
  write_pooling_footer(st.anova, st.pooling, files.out(ReportFile::kAnova));
  run_optimum(config, st.GRAPHIC, st.factors, st.anova, st.optimum, screen,
              files.out(ReportFile::kEffects), trace);
  files.flush_all();

  // The chart's screen, from step 15 to step 17; an end on the way leaves it before the
  // end report.
  std::optional<AlternateScreen> chart_screen;
  if (st.GRAPHIC) {                                                         // 15
    chart_screen.emplace(console);
    draw_chart(st.factors, st.anova, st.optimum, command.chart_cells, *chart_screen, console);
  }

  files.close_listed();                                                     // 16

  line(console, " TYPE A <CR>  OR  <ENTER>  TO CONTINUE");                  // 17
  enter_single(console, answers.continue_entry());
  chart_screen.reset();
  list_report_files(files, console);

  compare_settings(config, answers, st, console, files);                    // 18
  files.close_all();
  std::optional<RunStatistics> stats = statistics_for(
      command.json || command.html || confirmation.run, st, ResultsEnd::kNormal, console);
  if (confirmation.run) show_confirmation(*confirmation.run, st, *stats, console);
  write_results(config, command, st, stats, ResultsEnd::kNormal, console);

  show_output_files(st.factors, command, console);                          // 19
  show_contact_block(config, console);                                      // 20
  line(console, "");                                                        // 21
  line(console, " TYPE <CR> OR <ENTER> TO END THE SESSION");
  console.wait_for_key();

  console.out().end_line().end_line();                                      // 22
  show_end_report(config, console, "STOP", kStopSite);
  return RunOutcome::kComplete;
}

// --plan: the banner, the parameter file, the plan's report files and the stop report.
RunOutcome run_plan_steps(const BuildConfig& config, const CommandLine& command,
                          Console& console, RunState& st, ReportFiles& files) {
  const DialogueAnswers answers(command);
  console.clear_screen();
  show_banner(config, console);
  if (obtain_parameter_file(config, console, st.factors, answers.parameter_file()) ==
      ParameterVerdict::kFactorsOutOfRange)
    return RunOutcome::kFactorsOutOfRange;
  if (refuse_misfit(config, answers, st.factors, console)) return RunOutcome::kRefusedAnswer;
  write_run_sheet(config, command, console, st, files);
  console.out().end_line().end_line();
  show_end_report(config, console, "STOP", kStopSite);
  return RunOutcome::kComplete;
}

}  // namespace

int run_session(const BuildConfig& config, Console& console, const CommandLine& command) {
  RunState st;
  ReportFiles files;
  try {
    const RunOutcome outcome = command.plan ? run_plan_steps(config, command, console, st, files)
                                            : run_steps(config, command, console, st, files);
    if (outcome == RunOutcome::kComplete) return kExitNormal;
    if (outcome == RunOutcome::kRefusedAnswer) return kExitUsage;
    files.close_all();  // a failed write still turns the early end into a fatal error
    if (outcome == RunOutcome::kAdditivityFailure) {
      constexpr ResultsEnd end = ResultsEnd::kAdditivityFailure;
      write_results(config, command, st,
                    statistics_for(command.json || command.html, st, end, console), end, console);
    }
    console.flush();
    return kExitEarlyEnd;
  } catch (const FatalError& error) {
    files.close_after_failure();
    // The chart's screen was left on the way here: the report goes to the screen the run
    // started on.
    show_held_open_report(files, console);
    console.out().end_line();
    show_end_report(config, console, error.message, error.site);
    repeat_on_standard_error(config, error);
    return kExitFatal;
  } catch (const Interrupted&) {
    files.close_after_failure();
    console.restore_terminal();  // the caller shows " Break" and ends by the signal
    throw;
  }
}

}  // namespace robust
