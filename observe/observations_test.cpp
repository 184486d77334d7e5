#include "observe/observations.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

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
  EXPECT_EQ(observation_count_problem(0.5f),
            " NUMBER OF OBSERVATIONS PER EXPT = .5  IS NOT A WHOLE NUMBER (1 TO 10)");
}

TEST(WorkingIdeal, OnlySmallerTheBetterKeepsTheIdealValue) {
  EXPECT_EQ(working_ideal(SnType::kSmallerTheBetter, 7.0f), 7.0f);
  EXPECT_EQ(working_ideal(SnType::kLargerTheBetter, 7.0f), 0.0f);
  EXPECT_EQ(working_ideal(SnType::kNominalTheBest, 7.0f), 0.0f);
  EXPECT_EQ(working_ideal(SnType::kFourth, 7.0f), 0.0f);
}

TEST(RecordObservation, DistanceFromTheIdealAndExtremesAsRead) {
  Observations obs;
  obs.YIDEAL = 10.0f;
  record_observation(1, 1, 7.0f, obs);
  record_observation(1, 2, 12.0f, obs);
  EXPECT_EQ(obs.TCVALUE[1][1], 3.0f);
  EXPECT_EQ(obs.TCVALUE[1][2], 2.0f);
  EXPECT_EQ(obs.YMAX, 12.0f);
  EXPECT_EQ(obs.YMIN, 7.0f);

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
