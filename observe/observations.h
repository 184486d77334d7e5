// The observations of the 18 experiments: the ideal-value transform, the extremes, the trace
// in report file 7 and Table 4.4 (file 4).
//
// Each observation y is kept as read and as its distance from the working ideal value,
// TCVALUE(i, k) = |YIDEAL - y|; YIDEAL is the ideal value as read for smaller-the-better and 0
// for every other S/N form. The extremes are those of the observations as read, and so are
// the cells of Table 4.4. An observation item that holds no number at all ends the run: a
// word, a lone sign or point, or an empty field is never taken for 0.
#pragma once

#include <string>

#include "core/run_state.h"
#include "format/printer.h"
#include "input/item_reader.h"

namespace robust {

// The header of Table 4.4.
void write_observation_header(const Response& response, Printer& table);

// Why a count of observations cannot be used: empty when it can (a whole number 1 to 10).
// Otherwise the console line that names the value and the accepted range.
std::string observation_count_problem(float count);

// The working ideal value for an S/N form.
float working_ideal(SnType sn_type, float ideal_as_read);

// Reads NOBS and the ideal value, rejects a count outside 1..10 or not whole (fatal, before
// any observation is read), sets YIDEAL by the SN type, shows the count line and resets the
// extremes.
void read_count_and_ideal(SnType sn_type, ItemReader& data, Response& response,
                          Observations& obs, Printer& console);

// "EXPT NO. = " and j on the console.
void announce_experiment(int j, Printer& console);

// Stores observation k of experiment i and updates the extremes (y >= YMAX, y < YMIN).
void record_observation(int i, int k, float y, Observations& obs);
// The row of experiment i in Table 4.4: the observations as read in the eight-character form,
// eight to a line, the ninth and tenth on a continuation line.
void write_observation_row(int i, int nobs, const Observations& obs, Printer& out);

// Reads experiment j's observations, traces them (console and file 7) and writes its
// Table 4.4 row. An item that is not a number ends the run: the console line
// ` OBSERVATION k OF EXPERIMENT j IS NOT A NUMBER: "TEXT"`, then fatal
// "Observation not a number".
void acquire_experiment(int j, const Response& response, ItemReader& data, Observations& obs,
                        Printer& console, Printer& trace, Printer& table);
// The extremes line (console and file 7).
void write_extremes(const Observations& obs, Printer& console, Printer& trace);
// The closing lines of Table 4.4 and the blank line of file 7.
void close_observation_table(Printer& table, Printer& trace);

}  // namespace robust
