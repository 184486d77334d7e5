// The confirmation file (--confirm FILE): the setting of the confirmation experiments and
// their observations, in the free format of the measured-data file.
//
// First the setting, on the first line that holds an item: one level per factor 1..NF
// separated by commas (or blanks), `1,3,1,2,3,3,3,3`. It must fit the parameter file as the
// settings options must (levels_misfit, confirm/settings.h), and sets every factor: a level
// 0, which leaves a factor out of a settings comparison, is no setting to run. Then r >= 1
// confirmation experiments, one a line, each of NOBS observations, the count of the study's
// data file. Every later line that holds an item holds an experiment: the file has no room
// for notes.
//
// The observations are read by the rules of the data file, with the file named "CONFIRMATION
// FILE" wherever those name it: a file that begins with a UTF-16 byte-order mark is read as
// its characters; rows as spreadsheets write them (empty cells at the end of a line, lines of
// nothing but blanks, tabs and commas, numbers in double quotes); a line that separates its
// values by semicolons is refused; so is an observation that holds no number or a digit after
// its number (45O.2, 1/2), and an empty field. The layout is judged from the first data lines
// (input/data_layout.h) and then held to one experiment a line: a line with more or fewer
// observations than NOBS, or a file that ends inside an experiment, is refused.
//
// Nothing is written anywhere: a file that breaks a rule is answered with one line, the
// refusal, that names the line (where there is one) and the rule in the words of the data
// file's console lines, "LINE 4 OF THE CONFIRMATION FILE HOLDS ONLY 2 OF THE 3 OBSERVATIONS
// OF EXPERIMENT 2".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "input/item_reader.h"

namespace robust {

inline constexpr InputFileTexts kConfirmationFileTexts{
    "CONFIRMATION FILE", "confirmation file", "VALUES",
    " SEPARATE THEM BY BLANKS OR COMMAS AND WRITE 415.5, NOT 415,5"};

struct ConfirmationFile {
  SettingLevels levels{};  // 1..NLEV of each factor 1..NF; element 0 and slots above NF 0
  int setting_line = 0;
  // The observations as read, NOBS of each experiment, in the file's order, and the line
  // each experiment stands on.
  std::vector<std::vector<float>> experiments;
  std::vector<int> lines;
};

// The file, or why it is refused (one line, without a leading blank); exactly one is set.
struct ConfirmationRead {
  std::optional<ConfirmationFile> file;
  std::string refusal;
};

// Reads the file `name` as typed (or the one file of its folder whose name matches it
// without regard to case, as the input files are looked up) for the factors of the
// parameter file and `nobs` (1..10) observations per experiment.
ConfirmationRead read_confirmation_file(const std::string& name, const FactorSet& factors,
                                        int nobs);

// The same from the file's bytes, as read from the disk.
ConfirmationRead read_confirmation_bytes(std::string bytes, const std::string& name,
                                         const FactorSet& factors, int nobs);

}  // namespace robust
