// The observations of the 18 experiments: the ideal-value transform, the extremes, the trace
// in report file 7 and Table 4.4 (file 4).
#pragma once

#include "core/report_files.h"
#include "core/run_state.h"
#include "input/item_reader.h"

namespace robust {

class Console;

void write_observation_header(const Response& response, ReportFiles& files);

// Reads NOBS and the ideal value, rejects a count outside 1..10 or not whole (fatal, before
// any observation is read), sets YIDEAL by the SN type, shows the count line and resets the
// extremes.
void read_count_and_ideal(SnType sn_type, ItemReader& data, Response& response,
                          Observations& obs, Console& console);

// "EXPT NO. = " and j on the console.
void announce_experiment(int j, Console& console);
// Reads experiment j's observations, traces them and writes its Table 4.4 row.
void acquire_experiment(int j, const Response& response, ItemReader& data, Observations& obs,
                        Console& console, ReportFiles& files);
// The extremes line (console and file 7).
void write_extremes(const Observations& obs, Console& console, ReportFiles& files);
// The closing lines of Table 4.4 and the blank line of file 7.
void close_observation_table(ReportFiles& files);

}  // namespace robust
