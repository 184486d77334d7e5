// How a file of observations lays them out, judged once from its first data lines, and the
// line checks of the one layout that is checked line by line.
//
// The data lines are the first 18 lines, from the first observation on, that hold a digit;
// their items are the runs of characters between blanks, tabs and commas (a quoted "3" is the
// number 3). In this order:
// 1. the first item of data line j is the whole number j, for every j = 1 to 18: the lines
//    begin with the experiment numbers, which would be read as observations: refused;
// 2. NOBS >= 2 and each of the first NOBS data lines holds 18 items: the values are laid out
//    by columns, one line per observation: refused;
// 3. at least 10 data lines hold exactly NOBS items: one experiment a line, and every
//    experiment must stand so (layout_slip).
// Any other layout (one observation a line with NOBS >= 2, all on one line, lines of any
// length) is not checked line by line.
#pragma once

#include <string>
#include <vector>

#include "input/item_reader.h"

namespace robust {

enum class DataLayout { kFree, kOneExperimentALine };

struct LayoutJudgement {
  DataLayout layout = DataLayout::kFree;
  // The console lines of a refused layout, which then ends the run with "Wrong number of
  // observations"; empty when the layout is accepted.
  std::vector<std::string> refusal;
};

// Judges the layout of `data_lines` (ItemReader::digit_lines_from_last_item(18) right after
// the first observation is read) for `nobs` observations per experiment; `file` names the
// file in the lines.
LayoutJudgement judge_layout(const std::vector<TextLine>& data_lines, int nobs,
                             const InputFileTexts& file = kDataFileTexts);

// With one experiment a line: the console line that observation k of experiment i, on line
// `line`, breaks the layout with; empty when it does not. `first_line` is the line of
// observation 1 of experiment i (for k >= 2), `previous_line` the line of the last observation
// of experiment i - 1 (for k = 1, i >= 2).
//   k = 1 on the line of the experiment before: " LINE n OF THE DATA FILE HOLDS MORE THAN
//   NOBS OBSERVATIONS (EXPERIMENT i-1)"; k >= 2 on another line than observation 1: " LINE n
//   OF THE DATA FILE HOLDS ONLY k-1 OF THE NOBS OBSERVATIONS OF EXPERIMENT i" (n the line of
//   observation 1).
std::string layout_slip(int i, int k, int nobs, int line, int first_line, int previous_line,
                        const InputFileTexts& file = kDataFileTexts);

}  // namespace robust
