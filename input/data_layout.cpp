/*
 * Splits the data lines into items and tries the known layouts on them, then words the complaint
 * for a line that breaks the accepted one. judge_layout works on the whole set of lines at once,
 * and the first rule that fits decides. layout_slip keeps no state: its caller passes the line
 * numbers of the observation, of the experiment's first observation and of the experiment before.
 */
#include "input/data_layout.h"

#include <string_view>

namespace robust {
namespace {

constexpr int kExperimentLines = 18;
constexpr int kValuesByColumns = 18;  // one value of every experiment on a line
constexpr int kLinesOfOneExperiment = 10;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The runs of characters between blanks, tabs and commas.
std::vector<std::string_view> items_of(std::string_view line) {
  // The items are views into `line`, so its text must outlive them.
  std::vector<std::string_view> items;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && is_separator(line[k])) ++k;
    const std::size_t start = k;
    while (k < line.size() && !is_separator(line[k])) ++k;
    // Separators at the end of a line leave an empty run, which is dropped: "1,,2," gives two
    // items.
    if (k > start) items.push_back(line.substr(start, k - start));
  }
  return items;
}

// Whether `item` is the whole number `j`, written in digits (leading zeros allowed), quoted or
// not.
bool is_whole_number(std::string_view item, int j) {
  if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
    item = item.substr(1, item.size() - 2);
  // A sign, a decimal point or an empty pair of quotes fails here, so "3.0" is not the number 3.
  if (item.empty() || item.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  while (item.size() > 1 && item.front() == '0') item.remove_prefix(1);
  // With its zeros gone, "007" compares as "7"; comparing text also spares a conversion that a
  // long run of digits could overflow.
  return item == std::to_string(j);
}

bool begins_with_experiment_numbers(const std::vector<std::vector<std::string_view>>& items) {
  if (items.size() < static_cast<std::size_t>(kExperimentLines)) return false;
  for (int j = 1; j <= kExperimentLines; ++j) {
    const std::vector<std::string_view>& line = items[j - 1];
    if (line.empty() || !is_whole_number(line.front(), j)) return false;
  }
  return true;
}

bool values_by_columns(const std::vector<std::vector<std::string_view>>& items, int nobs) {
  if (nobs < 2 || items.size() < static_cast<std::size_t>(nobs)) return false;
  for (int k = 0; k < nobs; ++k)
    if (items[k].size() != static_cast<std::size_t>(kValuesByColumns)) return false;
  return true;
}

std::string line_of_file(int n, const InputFileTexts& file) {
  return " LINE " + std::to_string(n) + " OF THE " + std::string(file.name);
}

}  // namespace

LayoutJudgement judge_layout(const std::vector<TextLine>& data_lines, int nobs,
                             const InputFileTexts& file) {
  std::vector<std::vector<std::string_view>> items;
  for (const TextLine& line : data_lines) items.push_back(items_of(line.text));
  const std::string name(file.name);
  // Tested ahead of the columns: with nobs 2, lines of a number and 17 values hold 18 items and
  // would fit both rules.
  if (begins_with_experiment_numbers(items)) {
    return {DataLayout::kFree,
            {" THE LINES OF THE " + name + " BEGIN WITH THE EXPERIMENT NUMBERS 1 TO 18:",
             " LEAVE THEM OUT: THE FILE HOLDS THE OBSERVATIONS ONLY"}};
  }
  if (values_by_columns(items, nobs)) {
    // values_by_columns has made sure of at least nobs lines, so both the front and index nobs - 1
    // exist.
    return {DataLayout::kFree,
            {" LINES " + std::to_string(data_lines.front().number) + " TO " +
                 std::to_string(data_lines[nobs - 1].number) + " OF THE " + name +
                 " HOLD 18 VALUES EACH, AS IF EVERY LINE HELD",
             " ONE OBSERVATION OF EVERY EXPERIMENT: WRITE ONE EXPERIMENT A LINE"}};
  }
  int lines_of_nobs = 0;
  // Each comparison adds 0 or 1, and matching lines need not be adjacent.
  for (const std::vector<std::string_view>& line : items)
    lines_of_nobs += line.size() == static_cast<std::size_t>(nobs);
  if (lines_of_nobs >= kLinesOfOneExperiment) return {DataLayout::kOneExperimentALine, {}};
  return {};
}

std::string layout_slip(int i, int k, int nobs, int line, int first_line, int previous_line,
                        const InputFileTexts& file) {
  if (k == 1) {
    // Experiment 1 has no predecessor, so previous_line is ignored for it. A later experiment
    // fails only on the very same line; blank lines in between do no harm.
    if (i < 2 || line != previous_line) return {};
    return line_of_file(line, file) + " HOLDS MORE THAN " + std::to_string(nobs) +
           " OBSERVATIONS (EXPERIMENT " + std::to_string(i - 1) + ")";
  }
  if (line == first_line) return {};
  return line_of_file(first_line, file) + " HOLDS ONLY " + std::to_string(k - 1) + " OF THE " +
         std::to_string(nobs) + " OBSERVATIONS OF EXPERIMENT " + std::to_string(i);
}

}  // namespace robust
