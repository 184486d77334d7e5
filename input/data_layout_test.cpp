/*
 * Checks the layout rules through two tables of cases, one for judging a whole set of lines and
 * one for the check made observation by observation. The layout cases build their lines with small
 * generators, so that the number of items a line holds can be read from the call. The slip cases
 * give only line numbers, and the test body replays them in reading order, as a caller of
 * layout_slip would. A separate test passes other file texts, since both tables rely on the
 * default ones.
 */
#include "input/data_layout.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace robust {
namespace {

// The data lines of a case, numbered from 5 (after a header of four lines).
struct LayoutCase {
  // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
  // and digits.
  std::string name;
  int nobs;
  std::vector<std::string> lines;
  DataLayout layout;
  std::vector<std::string> refusal;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class JudgeLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(JudgeLayoutTest, FromTheFirstDataLines) {
  const LayoutCase& c = GetParam();
  std::vector<TextLine> lines;
  for (std::size_t k = 0; k < c.lines.size(); ++k)
    lines.push_back({static_cast<int>(k) + 5, c.lines[k]});
  const LayoutJudgement judgement = judge_layout(lines, c.nobs);
  EXPECT_EQ(judgement.refusal, c.refusal);
  // A refused case is settled by its message alone; the layout given in such a case is not
  // compared.
  if (c.refusal.empty()) {
    EXPECT_EQ(judgement.layout, c.layout);
  }
}

// `n` lines made by `line(j)` for j = 1..n.
template <typename Line>
std::vector<std::string> lines_of(int n, Line line) {
  std::vector<std::string> lines;
  for (int j = 1; j <= n; ++j) lines.push_back(line(j));
  return lines;
}

// Gives "1.25, 2.25, 3.25" for a count of 3. The decimal part matters: a line starting with a
// value can't be taken for one starting with an experiment number, so only the cases that put a
// number in front reach the first rule.
std::string values(int count, const std::string& separator = ", ") {
  std::string text;
  for (int k = 1; k <= count; ++k) text += (k > 1 ? separator : "") + std::to_string(k) + ".25";
  return text;
}

// Both numbered cases expect these lines, which hold no line number or count that depends on the
// case.
const std::vector<std::string> kExperimentNumbers = {
    " THE LINES OF THE DATA FILE BEGIN WITH THE EXPERIMENT NUMBERS 1 TO 18:",
    " LEAVE THEM OUT: THE FILE HOLDS THE OBSERVATIONS ONLY"};

// The near misses sit right beside each rule. Numbered lines carry a number and three values, four
// items, so with nobs 4 they fall through to one experiment a line once the numbering fails.
// Eighteen values on one line with nobs 1 stay free, because the column rule needs nobs 2. Ten
// lines of three items pass the threshold and nine do not. Decimal commas split "415,5" into two
// items, so three values count as six and match nothing.
INSTANTIATE_TEST_SUITE_P(
    Layouts, JudgeLayoutTest,
    ::testing::Values(
        // 1. The experiment numbers at the start of every line, whatever follows them.
        LayoutCase{"ExperimentNumbers", 4,
                   lines_of(18, [](int j) { return std::to_string(j) + "\t" + values(3, "\t"); }),
                   DataLayout::kFree, kExperimentNumbers},
        LayoutCase{"ExperimentNumbersQuotedAndPadded", 3,
                   lines_of(18, [](int j) { return "\"0" + std::to_string(j) + "\",\"1.5\",,"; }),
                   DataLayout::kFree, kExperimentNumbers},
        // Seventeen lines cannot show the numbers 1 to 18; one number out of order is data.
        LayoutCase{"SeventeenNumberedLines", 4,
                   lines_of(17, [](int j) { return std::to_string(j) + " " + values(3, " "); }),
                   DataLayout::kOneExperimentALine, {}},
        LayoutCase{"ANumberOutOfOrder", 4,
                   lines_of(18, [](int j) { return std::to_string(j == 7 ? 8 : j) + " " + values(3, " "); }),
                   DataLayout::kOneExperimentALine, {}},
        LayoutCase{"NotAWholeNumber", 4,
                   lines_of(18, [](int j) { return std::to_string(j) + ".0 " + values(3, " "); }),
                   DataLayout::kOneExperimentALine, {}},
        // 2. The values by columns: NOBS lines of 18.
        LayoutCase{"ValuesByColumns", 3, lines_of(3, [](int) { return values(18); }),
                   DataLayout::kFree,
                   {" LINES 5 TO 7 OF THE DATA FILE HOLD 18 VALUES EACH, AS IF EVERY LINE HELD",
                    " ONE OBSERVATION OF EVERY EXPERIMENT: WRITE ONE EXPERIMENT A LINE"}},
        LayoutCase{"ValuesByColumnsTabs", 2, lines_of(2, [](int) { return values(18, "\t"); }),
                   DataLayout::kFree,
                   {" LINES 5 TO 6 OF THE DATA FILE HOLD 18 VALUES EACH, AS IF EVERY LINE HELD",
                    " ONE OBSERVATION OF EVERY EXPERIMENT: WRITE ONE EXPERIMENT A LINE"}},
        LayoutCase{"EighteenOnOneLineWithOneObservation", 1, {values(18)}, DataLayout::kFree, {}},
        LayoutCase{"OneLineOfSeventeen", 3,
                   {values(18), values(18), values(17), values(18)}, DataLayout::kFree, {}},
        // 3. One experiment a line: at least 10 lines of exactly NOBS items.
        LayoutCase{"OneExperimentALine", 3, lines_of(18, [](int) { return values(3); }),
                   DataLayout::kOneExperimentALine, {}},
        LayoutCase{"TenOfEighteen", 3,
                   lines_of(18, [](int j) { return values(j <= 10 ? 3 : 4); }),
                   DataLayout::kOneExperimentALine, {}},
        LayoutCase{"NineOfEighteen", 3,
                   lines_of(18, [](int j) { return values(j <= 9 ? 3 : 4); }), DataLayout::kFree, {}},
        LayoutCase{"TrailingCommasAreNoItems", 3,
                   lines_of(18, [](int) { return values(3) + ",,,"; }),
                   DataLayout::kOneExperimentALine, {}},
        LayoutCase{"OneObservationALineWithNobs1", 1, lines_of(18, [](int) { return values(1); }),
                   DataLayout::kOneExperimentALine, {}},
        // Other layouts.
        LayoutCase{"OneObservationALine", 3, lines_of(18, [](int) { return values(1); }),
                   DataLayout::kFree, {}},
        LayoutCase{"AllOnOneLine", 3, {values(54)}, DataLayout::kFree, {}},
        LayoutCase{"DecimalCommasMakeSixItems", 3,
                   lines_of(18, [](int) { return std::string("415,5\t420,1\t415,6"); }),
                   DataLayout::kFree, {}},
        LayoutCase{"NoLines", 3, {}, DataLayout::kFree, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(JudgeLayout, TheFileIsNamedAsGiven) {
  const InputFileTexts confirmation{"CONFIRMATION FILE", "confirmation file", "VALUES", ""};
  // A deque leaves its earlier strings in place as it grows, so references to them stay valid; a
  // vector could move them while the lines are still being built.
  std::deque<std::string> texts;
  std::vector<TextLine> lines;
  for (int j = 1; j <= 18; ++j) lines.push_back({j, texts.emplace_back(std::to_string(j) + " 4.5")});
  // Each line holds two items against nobs 1, so the numbering is the one rule that can match.
  // Only the first message line names the file.
  EXPECT_EQ(judge_layout(lines, 1, confirmation).refusal.front(),
            " THE LINES OF THE CONFIRMATION FILE BEGIN WITH THE EXPERIMENT NUMBERS 1 TO 18:");
}

// One experiment a line, NOBS = 3: the lines of the observations given experiment by
// experiment, and the slip of the last one given.
struct SlipCase {
  std::string name;
  // The last list may be short: it stops at the observation whose verdict is expected.
  std::vector<std::vector<int>> lines;  // lines[i - 1][k - 1]: the line of observation k of i
  std::string slip;
};
class LayoutSlipTest : public ::testing::TestWithParam<SlipCase> {};

TEST_P(LayoutSlipTest, EveryExperimentOnALineOfItsOwn) {
  const SlipCase& c = GetParam();
  std::string slip;
  for (std::size_t i = 1; i <= c.lines.size(); ++i) {
    const std::vector<int>& own = c.lines[i - 1];
    // The 0 stands in for a line that does not exist; layout_slip does not look at it for
    // experiment 1.
    const int previous = i > 1 ? c.lines[i - 2].back() : 0;
    for (std::size_t k = 1; k <= own.size(); ++k) {
      slip = layout_slip(static_cast<int>(i), static_cast<int>(k), 3, own[k - 1], own[0], previous);
      // All observations but the very last must be clean, so a slip reported too early stops the
      // test here, with its position, instead of being overwritten by the next call.
      if (i < c.lines.size() || k < own.size()) {
        ASSERT_EQ(slip, "") << "experiment " << i << ", observation " << k;
      }
    }
  }
  // The loops leave the verdict on the last observation in `slip`.
  EXPECT_EQ(slip, c.slip);
}

INSTANTIATE_TEST_SUITE_P(
    Slips, LayoutSlipTest,
    ::testing::Values(
        SlipCase{"OneALine", {{5, 5, 5}, {6, 6, 6}, {8, 8, 8}}, ""},
        SlipCase{"NextExperimentOnTheNextLine", {{5, 5, 5}, {6, 6, 6}, {7}}, ""},
        SlipCase{"FirstOnTheLineOfTheLast", {{5, 5, 5}, {6, 6, 6}, {6}},
                 " LINE 6 OF THE DATA FILE HOLDS MORE THAN 3 OBSERVATIONS (EXPERIMENT 2)"},
        SlipCase{"MissingValue", {{5, 5, 5}, {6, 6, 7}},
                 " LINE 6 OF THE DATA FILE HOLDS ONLY 2 OF THE 3 OBSERVATIONS OF EXPERIMENT 2"},
        SlipCase{"OnlyOne", {{5, 5, 5}, {6, 6, 6}, {7, 8}},
                 " LINE 7 OF THE DATA FILE HOLDS ONLY 1 OF THE 3 OBSERVATIONS OF EXPERIMENT 3"},
        // A slip on the very first data line is found too.
        SlipCase{"Experiment1Short", {{5, 5, 6}},
                 " LINE 5 OF THE DATA FILE HOLDS ONLY 2 OF THE 3 OBSERVATIONS OF EXPERIMENT 1"},
        SlipCase{"Experiment1Long", {{5, 5, 5}, {5}},
                 " LINE 5 OF THE DATA FILE HOLDS MORE THAN 3 OBSERVATIONS (EXPERIMENT 1)"}),
    [](const ::testing::TestParamInfo<SlipCase>& info) { return info.param.name; });

}  // namespace
}  // namespace robust
