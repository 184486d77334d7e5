/*
 * Brings a confirmation file into the run in two stages. load_confirmation peeks at the data
 * file's header, parses the confirmation file against that count, then has the S/N ratio of its
 * experiments computed; a failure in the last two steps becomes a refusal message.
 * show_confirmation takes the loaded run once the statistics exist, stores the judgement in them
 * and prints it from there.
 */
#include "session/session_confirm.h"

#include "confirm/confirmation_file.h"
#include "core/run_end.h"
#include "format/printer.h"
#include "input/data_file.h"
#include "observe/observations.h"
#include "results/confirmation_lines.h"
#include "terminal/console.h"

namespace robust {
namespace {

// The count and the ideal value the data file goes on with, read by a copy of its reader
// whose console lines go nowhere; nothing when the data file's checks will end the run.
std::optional<ObservationHeader> header_ahead(const ItemReader& data) {
  Printer nowhere(Printer::Kind::kConsole);
  try {
    ItemReader ahead = data.looking_ahead(nowhere);
    const ObservationHeader header = read_observation_header(ahead);
    // An empty problem text means the count is accepted.
    if (!observation_count_problem(header.count).empty()) return std::nullopt;
    return header;
  } catch (const FatalError&) {
    return std::nullopt;
  }
}

}  // namespace

ConfirmationLoad load_confirmation(const CommandLine& command, const RunState& st,
                                   const ItemReader& data) {
  if (!command.confirm) return {};
  const std::string& name = *command.confirm;
  const std::optional<ObservationHeader> header = header_ahead(data);
  // The empty load looks the same as a run without --confirm, so the data file's own reading
  // reports the trouble.
  if (!header) return {};
  const auto refused = [&](const std::string& why) {
    return ConfirmationLoad{std::nullopt, refused_value_message("--confirm", name, why)};
  };
  ConfirmationRead read =
      read_confirmation_file(name, st.factors, static_cast<int>(header->count));
  if (!read.file) return refused(read.refusal);
  const float yideal = working_ideal(st.sn_type, header->ideal);
  ConfirmationMeasure measure = measure_confirmation(st.sn_type, yideal, read.file->experiments);
  if (measure.failure) {
    const int i = measure.failure->experiment;
    // Experiments count from 1 and the line list from 0: experiment 1 takes its line number from
    // lines[0].
    return refused("LINE " + std::to_string(read.file->lines[static_cast<std::size_t>(i - 1)]) +
                   " OF THE " + std::string(kConfirmationFileTexts.name) +
                   ": THE S/N RATIO OF EXPERIMENT " + std::to_string(i) +
                   " CANNOT BE COMPUTED: " + measure.failure->reason);
  }
  return {ConfirmationRun{name, read.file->levels, std::move(measure.experiments)}, std::nullopt};
}

void show_confirmation(const ConfirmationRun& run, const RunState& st, RunStatistics& stats,
                       Console& console) {
  stats.confirmation = confirmation_of(stats, run.file, run.levels, run.experiments, st.nominal);
  // With no judgement to show, stats.confirmation stays empty and nothing is printed.
  if (stats.confirmation)
    write_confirmation(*stats.confirmation, st.factors, st.response, console.out());
}

}  // namespace robust
