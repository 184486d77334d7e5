/*
 * Repeats a study's analysis silently to get the prediction for a confirmation sheet.
 * study_prediction opens the data file, asks for the S/N type, and runs analyse, which fills the
 * run state stage by stage while its output collects in a quiet printer. The statistics made from
 * that state then give the predicted figures. The quiet printer matters on failure: its last lines
 * are searched for those that named the cause, and these alone reach the console.
 */
#include "session/session_study.h"

#include <vector>

#include "analysis/anova.h"
#include "analysis/confirmation_check.h"
#include "analysis/optimum.h"
#include "analysis/pooling.h"
#include "analysis/sn_ratio.h"
#include "core/run_end.h"
#include "input/console_entry.h"
#include "input/data_file.h"
#include "input/item_reader.h"
#include "observe/observations.h"
#include "reports/report_files.h"
#include "results/run_statistics.h"
#include "results/text_encoding.h"
#include "session/session_answers.h"
#include "terminal/console.h"

namespace robust {
namespace {


void line(Console& console, const std::string& text) { console.out().text(text).end_line(); }

// The analysis of the data file's observations as steps 11 to 14 of a run make it, every
// table and console line into printers that go nowhere (report files never opened). False
// when it ends at the additivity verdict.
bool analyse(const BuildConfig& config, ItemReader& data, RunState& st, Printer& quiet) {
  ReportFiles nowhere;
  Printer& trace = nowhere.out(ReportFile::kTrace);
  label_factors(st.factors, st.anova);
  read_count_and_ideal(st.sn_type, data, st.response, st.obs, quiet);
  // The experiments share one reader, so they must be taken in order, after the header and before
  // the check that nothing is left.
  for (int j = 1; j <= kExperiments; ++j)
    acquire_experiment(j, st.response, data, st.obs, quiet, trace,
                       nowhere.out(ReportFile::kObservations));
  check_nothing_left(st.response, data, quiet);
  run_sn_summary(st.sn_type, st.plan, st.response, st.obs, st.sn, quiet, trace,
                 nowhere.out(ReportFile::kSummary));
  run_anova(st.factors, st.sn, st.anova, quiet, trace);
  // Stops before contributions, pooling and optimum, so st holds no results of those stages from
  // this analysis.
  if (st.anova.verdict == Verdict::kFailure) return false;
  compute_contributions(st.factors, st.anova);
  run_pooling(st.factors, st.anova, st.pooling, quiet, nowhere.out(ReportFile::kPooling));
  run_optimum(config, false, st.factors, st.anova, st.optimum, quiet,
              nowhere.out(ReportFile::kEffects), trace);
  return true;
}

// The lines of `text` that end it and make up `cause` (cause_of_lines): the console lines
// that named the cause of a fatal error.
std::vector<std::string> cause_lines(const std::string& text, const std::string& cause) {
  std::vector<std::string> all;
  // A final newline adds no empty line: "A\nB\n" gives "A" and "B". A last line without a newline
  // is kept as well.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    all.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Tries the last line alone, then the last two, and so on, so the shortest ending that yields
  // the cause wins. An empty cause skips the search, and with no match nothing is returned to
  // print.
  for (std::size_t n = 1; n <= all.size() && !cause.empty(); ++n) {
    const std::vector<std::string> tail(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
    if (cause_of_lines(tail) == cause) return tail;
  }
  return {};
}

// Without an interval there is no figure at all, even though the predicted value itself is known.
std::optional<PredictedFigure> figure_of(const PredictedValue& predicted, int runs) {
  const std::optional<ConfirmationInterval> interval = confirmation_interval(predicted, runs);
  if (!interval) return std::nullopt;
  return PredictedFigure{predicted.value, interval->low, interval->high};
}

}  // namespace

SnType ask_for_sn_type(Console& console, std::optional<std::string> given) {
  line(console, " REQUEST FROM USER HIS CHOICE OF SNRATIO");
  for (;;) {
    line(console, " (1) SMALLER-THE-BETTER  (2) LARGER-THE-BETTER (3) NOMINAL-THE-BEST ");
    line(console, "     TYPE --> 1 (DEFAULT)    TYPE --> 2            TYPE --> 3      ");
    const std::int16_t answer = enter_integer_or(console, 1, given);  // empty: the default
    // The given answer counts once. Were it kept, an answer such as 7 would be refused and offered
    // again without end; now the next round asks on the console.
    given.reset();
    if (answer >= 1 && answer <= 4) return static_cast<SnType>(answer);
  }
}

std::optional<ConfirmPrediction> study_prediction(const BuildConfig& config,
                                                  const CommandLine& command, Console& console,
                                                  RunState& st, const SettingLevels& levels,
                                                  int runs) {
  const std::string name = data_file_name_for(command.data_file.value_or(""),
                                              st.factors.folder + st.factors.base_name);
  Printer quiet(Printer::Kind::kConsole);
  // Opening the file may still write to the real console; the quiet printer is what the reader's
  // later lines go to.
  ItemReader data = read_data_file(name, console.out(), quiet, st.response);
  st.sn_type = ask_for_sn_type(console, DialogueAnswers(command).sn_type());
  try {
    if (!analyse(config, data, st, quiet)) {
      line(console, " THE ANALYSIS OF " + name + " ENDS AT THE ADDITIVITY VERDICT:");
      line(console, " THE SHEET HAS NO PREDICTION");
      return std::nullopt;
    }
  } catch (const FatalError& error) {
    // Printed before the rethrow, so the cause stands above the error report that the same
    // exception leads to.
    for (const std::string& cause : cause_lines(quiet.take(), error.cause)) line(console, cause);
    throw;
  }
  const RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  // The models are dereferenced without a test, so this must stay behind the successful return of
  // analyse.
  const std::optional<ModelPrediction> p =
      predict_from_effects(stats.input, *stats.sn_model, *stats.mean_model, levels);
  if (!p) return std::nullopt;
  ConfirmPrediction prediction;
  // The S/N ratio and the mean are independent here: either may lack a figure while the other has
  // one.
  prediction.sn = figure_of(p->sn, runs);
  prediction.mean = figure_of(p->mean, runs);
  prediction.mean_below_zero = p->flags.mean_below_zero_for_positive_data;
  prediction.unit = response_texts(st.response).unit;
  return prediction;
}

}  // namespace robust
