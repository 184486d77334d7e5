// The study read again from its files, for the confirmation sheet (--plan --html
// --confirm-sheet L,... PARFILE DATFILE): its observations analysed as a run analyses them,
// without the run's dialogue, report files or console lines, for the prediction at the
// sheet's setting and its confirmation interval for the sheet's number of experiments.
//
// The data file is DATFILE as a run opens it (".DAT" added unless it ends so; empty: the
// default beside the parameter file); no question names it. The S/N type is asked as in a
// run, or taken from --sn-type (--batch: type 1). A data file that breaks a rule ends the run
// as it ends the analysis: the console lines that name the cause, then the error report. An
// analysis that ends at its additivity verdict gives no prediction: the console says so, and
// the sheet keeps its blank lines to fill in.
#pragma once

#include <optional>
#include <string>

#include "core/build_config.h"
#include "core/run_state.h"
#include "results/confirm_page.h"
#include "session/command_line.h"

namespace robust {

class Console;

// The S/N type question of a run (step 7): " REQUEST FROM USER HIS CHOICE OF SNRATIO" and its
// menu, asked until 1 to 4 is entered; `given`, an answer from the command line, first.
SnType ask_for_sn_type(Console& console, std::optional<std::string> given);

// The prediction at `levels` for `runs` confirmation experiments from the study of
// command.data_file, with the parameter file accepted and the plan set up in `st`.
std::optional<ConfirmPrediction> study_prediction(const BuildConfig& config,
                                                  const CommandLine& command, Console& console,
                                                  RunState& st, const SettingLevels& levels,
                                                  int runs);

}  // namespace robust
