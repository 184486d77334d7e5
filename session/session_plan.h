// The plan before the experiments (--plan): once the parameter file is accepted, report files
// 1, 2 and 3 as a full run writes them (Tables 4.1, 4.2 and 4.3 with all 18 rows), put in
// place as a run puts its reports; with --html the run sheet BASE-plan.html; then the names
// written, and the run sheet's seed. No data file is read and no other file is written.
//
// With --html --confirm-sheet, the confirmation sheet BASE-confirm.html instead, and nothing
// else: the study's report files and its run sheet stay as they are. With a data file
// (DATFILE) the sheet shows the prediction from the study's data to compare with
// (session/session_study.h), and the console says so.
#pragma once

#include "core/build_config.h"
#include "core/run_state.h"
#include "reports/report_files.h"
#include "session/command_line.h"

namespace robust {

class Console;

void write_run_sheet(const BuildConfig& config, const CommandLine& command, Console& console,
                     RunState& st, ReportFiles& files);

}  // namespace robust
