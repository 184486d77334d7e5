// The measured-data file: the name dialogue, the response name and unit, the observation
// count and ideal value. The observations that follow are read by observe/observations.h.
//
// The file holds, as free-format items: the response name and unit (empty items ahead of
// each skipped), the number of observations per experiment (zeros ahead of it skipped), the
// ideal value, then the observations of experiments 1 to 18 in turn. It is read forward once.
#pragma once

#include <optional>
#include <string>

#include "core/run_state.h"
#include "input/item_reader.h"

namespace robust {

class Console;

// Asks for the file name (default: `default_stem` + ".DAT", the parameter file's folder and
// base name), opens the file and reads the response name and unit into `response` (YNAME,
// YUNIT, YUNIT7, ratio_label). Fatal "File not found" or "Input past end of file". `answer`,
// a name from the command line, answers the question as if typed.
ItemReader open_data_file(const std::string& default_stem, Console& console, Response& response,
                          const std::optional<std::string>& answer = std::nullopt);

// Opens the data file `name` (fatal "File not found", its line on `console`) and reads the
// response name and unit into `response`, as open_data_file does; the reader's own console
// lines (a slip in the file) go to `lines`.
ItemReader read_data_file(const std::string& name, Printer& console, Printer& lines,
                          Response& response);

// The name the dialogue opens for an entry (empty: the default stem + ".DAT"; ".DAT" appended
// unless the name ends with it in any letter case: run1.dat is opened as typed). A typed name
// is used as typed, from the current folder.
std::string data_file_name_for(const std::string& typed_name, const std::string& default_stem);

// The response name cut to 12 characters and centred in 12 with (12 - length) / 2 blanks in
// front, rounded half to even; characters are counted by the file's encoding.
std::string centred_response_name(const std::string& name,
                                  Encoding encoding = Encoding::kBytes);

// Reads the response name and unit (the header's first two fields) into `response`, cut and
// padded in characters when the file is UTF-8.
void read_response_header(ItemReader& data, Response& response);

// The observation count (zeros ahead of it skipped) and the ideal value, as read.
struct ObservationHeader {
  float count = 0.0f;
  float ideal = 0.0f;
  NumberItem ideal_item;  // for the check that it is a number where it is used
};
ObservationHeader read_observation_header(ItemReader& data);

}  // namespace robust
