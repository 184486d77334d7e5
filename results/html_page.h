// The report page BASE.html: one self-contained HTML file in UTF-8 with the run's tables and
// plots, for the screen and for printing on A4.
//
// In order: the title, the program, the date and time and the S/N type; the factors and
// their levels; the plan with the observations; the response tables of the S/N ratio and of
// the mean; the main-effects plots (and the A x B interaction when factor 1 has two levels);
// the analysis of variance as the reports have it and pooled; the additivity verdict; the
// predictions at the optimum and at every setting of the comparison; with --confirm, the
// confirmation experiments against the prediction at their setting. A note under each
// section says how to read it. A run that ended at the additivity verdict gets the sections up
// to the verdict, with what was computed, and says why it stops.
//
// The page holds no script and fetches nothing: its styles and its SVG plots are inline, and
// its content security policy allows nothing else. Every text of the input files is escaped
// (results/html_escape.h).
#pragma once

#include <string>

#include "core/build_config.h"
#include "core/run_state.h"
#include "results/run_statistics.h"

namespace robust {

// BASE.html.
std::string html_file_name(const std::string& base_name);

// The page, a function of the records alone.
std::string html_page(const BuildConfig& config, const RunState& st, const RunStatistics& stats,
                      ResultsEnd end);

// Writes BASE.html beside the report files, under a temporary name renamed into place when
// complete. Fatal "Cannot write BASE.html: <reason>"; an earlier BASE.html then stays as it
// was.
void write_html_file(const BuildConfig& config, const RunState& st, const RunStatistics& stats,
                     ResultsEnd end);

}  // namespace robust
