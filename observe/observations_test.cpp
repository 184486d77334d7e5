#include "observe/observations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "input/data_file.h"

namespace robust {
namespace {

TEST(ObservationCount, AcceptedFromOneToTenWholeOnly) {
  for (float n : {1.0f, 3.0f, 9.0f, 10.0f}) EXPECT_EQ(observation_count_problem(n), "") << n;
  EXPECT_EQ(observation_count_problem(11.0f),
            " NUMBER OF OBSERVATIONS PER EXPT = 11  IS OUT OF RANGE (1 TO 10)");
  EXPECT_EQ(observation_count_problem(-3.0f),
            " NUMBER OF OBSERVATIONS PER EXPT =-3  IS OUT OF RANGE (1 TO 10)");
  EXPECT_EQ(observation_count_problem(2.5f),
            " NUMBER OF OBSERVATIONS PER EXPT = 2.5  IS NOT A WHOLE NUMBER (1 TO 10)");
  // 0.5 is below 1 and also not whole; the expected text names the second reason, so wholeness has
  // to be judged before the range.
  EXPECT_EQ(observation_count_problem(0.5f),
            " NUMBER OF OBSERVATIONS PER EXPT = .5  IS NOT A WHOLE NUMBER (1 TO 10)");
}

TEST(WorkingIdeal, OnlySmallerTheBetterKeepsTheIdealValue) {
  EXPECT_EQ(working_ideal(SnType::kSmallerTheBetter, 7.0f), 7.0f);
  EXPECT_EQ(working_ideal(SnType::kLargerTheBetter, 7.0f), 0.0f);
  EXPECT_EQ(working_ideal(SnType::kNominalTheBest, 7.0f), 0.0f);
  EXPECT_EQ(working_ideal(SnType::kFourth, 7.0f), 0.0f);
}

// With an ideal of 10, 7 lies 3 away and 12 lies 2 away. The extremes have to be 12 and 7; taken
// from the distances they would be 3 and 2.
TEST(RecordObservation, DistanceFromTheIdealAndExtremesAsRead) {
  Observations obs;
  obs.YIDEAL = 10.0f;
  record_observation(1, 1, 7.0f, obs);
  record_observation(1, 2, 12.0f, obs);
  EXPECT_EQ(obs.TCVALUE[1][1], 3.0f);
  EXPECT_EQ(obs.TCVALUE[1][2], 2.0f);
  EXPECT_EQ(obs.YMAX, 12.0f);
  EXPECT_EQ(obs.YMIN, 7.0f);

  // A negative first observation must become both extremes. That works only if a fresh
  // Observations starts with YMAX not above -3 and YMIN above it; starting YMAX at 0 would leave 0
  // standing.
  Observations zero_ideal;
  record_observation(18, 10, -3.0f, zero_ideal);
  EXPECT_EQ(zero_ideal.TCVALUE[18][10], 3.0f);
  EXPECT_EQ(zero_ideal.YMAX, -3.0f);
  EXPECT_EQ(zero_ideal.YMIN, -3.0f);
}

// With an ideal value the cells still show what was measured: 12.31 above an ideal of 12,
// 1001 above 1000, and a negative observation keep their values and signs.
TEST(ObservationRow, CellsShowTheObservationsAsRead) {
  Observations obs;
  obs.YIDEAL = 12.0f;
  record_observation(1, 1, 12.31f, obs);  // the distance would show as .31
  record_observation(1, 2, 1001.0f, obs);
  record_observation(1, 3, -0.35f, obs);
  record_observation(1, 4, 0.248f, obs);
  Printer out(Printer::Kind::kReportFile);
  write_observation_row(1, 4, obs, out);
  // The same float subtraction is repeated because a literal .31 need not equal its rounded
  // result.
  EXPECT_EQ(obs.TCVALUE[1][1], std::fabs(12.0f - 12.31f));  // the S/N forms keep the distance
  // "  |  1 ", cells from columns 11, 20, 29 and 38, "|" at 83
  EXPECT_EQ(out.take(), std::string("  |  1 ") + "   " + " 12.31  " + " " + " 1001   " + " " +
                            "-.35    " + " " + " .248   " + std::string(37, ' ') + "|\r\n");
}

TEST(ObservationRow, NinthAndTenthContinueOnASecondLine) {
  Observations obs;
  for (int k = 1; k <= 10; ++k) record_observation(12, k, static_cast<float>(k), obs);
  Printer out(Printer::Kind::kReportFile);
  write_observation_row(12, 10, obs, out);
  std::string first = "  |  12 ";
  for (int k = 1; k <= 8; ++k) {
    // Pads to the column before cell k: 10 for k = 1, 19 for k = 2, 73 for k = 8, whose cell then
    // ends at 81.
    first.resize(((k - 1) % 8) * 9 + 10, ' ');
    first += " " + std::to_string(k) + "      ";
  }
  EXPECT_EQ(first.size(), 81u);  // the eighth cell ends at column 81
  const std::string second = std::string(10, ' ') + " 9      " + " " + " 10     " +
                             std::string(55, ' ') + "|";
  EXPECT_EQ(second.size(), 83u);
  EXPECT_EQ(out.take(), first + "\r\n" + second + "\r\n");
}

}  // namespace
}  // namespace robust

namespace robust {
namespace {

// Observations read from a file: the not-a-number rule, the layout, the numbers left, the end.
struct AcquireCase {
  std::string name;
  std::string observations;  // after a header "Y, MM, 2, 0" on lines 1 to 4
  std::string console_tail;  // the last console line before the fatal error
  std::string message;       // the fatal error's, empty when all 18 experiments are read
};
class AcquireTest : public ::testing::TestWithParam<AcquireCase> {};

TEST_P(AcquireTest, StopsAtTheSlip) {
  const AcquireCase& c = GetParam();
  // The header takes four lines, so experiment j of a one-a-line file stands on line j + 4.
  ItemReader data("Y\r\nMM\r\n2\r\n0\r\n" + c.observations);
  Response response;
  read_response_header(data, response);
  Observations obs;
  Printer console(Printer::Kind::kConsole);
  Printer trace(Printer::Kind::kReportFile);
  Printer table(Printer::Kind::kReportFile);
  std::string message;
  try {
    read_count_and_ideal(SnType::kLargerTheBetter, data, response, obs, console);
    for (int j = 1; j <= kExperiments; ++j) acquire_experiment(j, response, data, obs, console, trace, table);
    check_nothing_left(response, data, console);
  } catch (const FatalError& error) {
    message = error.message;
  }
  EXPECT_EQ(message, c.message);
  const std::string out = console.take();
  const std::size_t end = out.rfind('\n');
  // If the console holds a single line, rfind finds no earlier break and returns npos; adding 1
  // wraps it to 0, the start of the text.
  const std::size_t begin = out.rfind('\n', end - 1) + 1;
  EXPECT_EQ(out.substr(begin, end - begin), c.console_tail) << out;
}

// Lines of two observations, 2j and 2j + 1 on the j-th (a line that began with j would be
// taken for an experiment number).
std::string pairs(int n, const std::string& last_line = "") {
  std::string text;
  for (int j = 1; j <= n; ++j)
    text += std::to_string(2 * j) + ", " + std::to_string(2 * j + 1) + "\r\n";
  return text + last_line;
}

// Each sign is one character but two bytes in UTF-8, so a cut counted in bytes would keep 10 of
// them instead of 20.
std::string micro_signs(int n) {
  std::string text;
  for (int k = 0; k < n; ++k) text += "\xC2\xB5";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AcquireTest,
    ::testing::Values(
        AcquireCase{"Whole", pairs(18), " TCVALUE( 18 , 2 )= 37 ", ""},
        AcquireCase{"ANoteAfter", pairs(18, "MEASURED 12 MAY\r\n"), " TCVALUE( 18 , 2 )= 37 ", ""},
        AcquireCase{"NumbersAfter", pairs(18, "\r\n7 8\r\n"),
                    " 36 OBSERVATIONS (18 x 2) READ: CHECK THE COUNT; WRITE 415.5, NOT 415,5",
                    "Wrong number of observations"},
        AcquireCase{"RestOfTheLastLine", pairs(17, "18, 19, 20\r\n"),
                    " 36 OBSERVATIONS (18 x 2) READ: CHECK THE COUNT; WRITE 415.5, NOT 415,5",
                    "Wrong number of observations"},
        AcquireCase{"DigitAfterTheNumber", pairs(2, "3, 4O.5\r\n"),
                    " OBSERVATION 2 OF EXPERIMENT 3 IS NOT A NUMBER: \"4O.5\"",
                    "Observation not a number"},
        // Cut to 20 characters, never inside one (the file is UTF-8).
        AcquireCase{"NotANumberCutInCharacters", pairs(1, micro_signs(22) + ", 3\r\n"),
                    " OBSERVATION 1 OF EXPERIMENT 2 IS NOT A NUMBER: \"" + micro_signs(20) + "\"",
                    "Observation not a number"},
        AcquireCase{"EndsEarly", pairs(3, "4\r\n"),
                    " THE DATA FILE ENDS AFTER 7 OF THE 36 OBSERVATIONS (18 x 2)",
                    "Input past end of file"},
        AcquireCase{"EndsAtTheStart", "", " THE DATA FILE ENDS AFTER 0 OF THE 36 OBSERVATIONS (18 x 2)",
                    "Input past end of file"},
        // The layout is judged from 18 lines, 17 of them of two observations.
        AcquireCase{"OneTooMany", pairs(3, "4, 5, 6\r\n") + pairs(14),
                    " LINE 8 OF THE DATA FILE HOLDS MORE THAN 2 OBSERVATIONS (EXPERIMENT 4)",
                    "Wrong number of observations"}),
    [](const ::testing::TestParamInfo<AcquireCase>& info) { return info.param.name; });

}  // namespace
}  // namespace robust
