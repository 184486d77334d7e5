// The observations of the 18 experiments: the ideal-value transform, the extremes, the trace
// in report file 7 and Table 4.4 (file 4).
//
// Each observation y is kept as read and as its distance from the working ideal value,
// TCVALUE(i, k) = |YIDEAL - y|; YIDEAL is the ideal value as read for smaller-the-better and 0
// for every other S/N form. The extremes are those of the observations as read, and so are
// the cells of Table 4.4.
//
// A slip in typing or pasting the data never passes for data. The run ends, naming the line
// and the experiment, when:
// - an observation item holds no number (a word, a lone sign or point, an empty field) or a
//   digit after its number (45O.2, 1/2): never taken for 0 or for its first number. A line
//   that holds nothing but blanks, tabs and commas is no observation: it is skipped;
// - the layout of the file, judged from its first data lines (input/data_layout.h), is one
//   that would read other numbers as observations (experiment numbers at the start of the
//   lines, the values by columns), or is one experiment a line and a line holds more or fewer
//   observations than NOBS;
// - numbers stand after the last observation (a decimal comma, a wrong count, an extra
//   value leave them); a note after the data is no line of numbers and is allowed;
// - the file ends before the last observation: how many of how many were read is said.
// With smaller-the-better, the one form that uses it, an ideal value that is not a number
// ends the run as well. Each of these lines is the cause the error report's line on standard
// error repeats.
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
// any observation is read) and, for smaller-the-better, an ideal value that is not a number,
// sets YIDEAL by the SN type, shows the count line and resets the extremes.
void read_count_and_ideal(SnType sn_type, ItemReader& data, Response& response,
                          Observations& obs, Printer& console);

// "EXPT NO. = " and j on the console.
void announce_experiment(int j, Printer& console);

// Stores observation k of experiment i and updates the extremes (y >= YMAX, y < YMIN).
void record_observation(int i, int k, float y, Observations& obs);
// The row of experiment i in Table 4.4: the observations as read in the eight-character form,
// eight to a line, the ninth and tenth on a continuation line.
void write_observation_row(int i, int nobs, const Observations& obs, Printer& out);

// Reads experiment j's observations, checks each (not a number; the layout, judged with the
// first one), traces it (console and file 7) and writes the Table 4.4 row. A slip ends the
// run: its console lines, then fatal "Observation not a number", "Wrong number of
// observations" or, when the file ends, "Input past end of file".
void acquire_experiment(int j, const Response& response, ItemReader& data, Observations& obs,
                        Printer& console, Printer& trace, Printer& table);
// After the last observation: numbers left in the rest of the file end the run with the
// line they stand on and the hint about the count and the decimal point, then fatal
// "Wrong number of observations".
void check_nothing_left(const Response& response, const ItemReader& data, Printer& console);
// The extremes line (console and file 7).
void write_extremes(const Observations& obs, Printer& console, Printer& trace);
// After the extremes line, on the console only: with an S/N type that uses each
// observation's distance from 0 (2, 3 and 4), how many observations are below 0, and that SN
// type 1 with the target as ideal value fits deviations from a target. Nothing when none is.
void note_observations_below_zero(SnType sn_type, const Response& response,
                                  const Observations& obs, Printer& console);
// The closing lines of Table 4.4 and the blank line of file 7.
void close_observation_table(Printer& table, Printer& trace);

}  // namespace robust
