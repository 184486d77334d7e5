// --confirm FILE in a run: the confirmation file read and checked before any report file is
// written, and the confirmation shown after the settings comparison.
//
// The file is read once the data file is open and the S/N type chosen. The study's count of
// observations per experiment, and its ideal value, from which smaller-the-better measures
// the observations, are read ahead from the data file without moving its reader or writing
// anything; a count the data file's own checks will refuse leaves the confirmation file
// unread, for the run ends there anyway. A confirmation file that breaks a rule
// (confirm/confirmation_file.h), or an experiment whose S/N ratio cannot be computed, is
// refused as a value of the command line is: "option '--confirm' refuses 'NAME': " and why,
// on standard error, exit status 2, nothing written.
//
// After the settings comparison the experiments are judged against the prediction at their
// setting from the statistics of the run (results/confirmation.h) and the lines go to the
// console (results/confirmation_lines.h), before the closing list of the output files; the
// results file and the page take the same figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/confirmation_check.h"
#include "core/run_state.h"
#include "input/item_reader.h"
#include "results/run_statistics.h"
#include "session/command_line.h"

namespace robust {

class Console;

struct ConfirmationRun {
  std::string file;  // as given
  SettingLevels levels{};
  std::vector<ConfirmationExperiment> experiments;
};

// Without --confirm neither is set.
struct ConfirmationLoad {
  std::optional<ConfirmationRun> run;
  std::optional<std::string> refusal;  // the whole message, without the program's name
};

// With the parameter file accepted, the data file open at `data` (its header read up to the
// count) and the S/N type chosen.
ConfirmationLoad load_confirmation(const CommandLine& command, const RunState& st,
                                   const ItemReader& data);

// The confirmation judged from `stats` (of a run that ended normally), kept in
// stats.confirmation, and its lines on the console.
void show_confirmation(const ConfirmationRun& run, const RunState& st, RunStatistics& stats,
                       Console& console);

}  // namespace robust
