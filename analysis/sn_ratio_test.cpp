#include "analysis/sn_ratio.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/run_end.h"

namespace robust {
namespace {

ObservationRow row_of(std::initializer_list<float> d) {
  ObservationRow row{};
  int k = 1;
  for (float v : d) row[k++] = v;
  return row;
}

std::string fatal_message(SnType type, std::initializer_list<float> d) {
  try {
    experiment_sn(type, row_of(d), static_cast<float>(d.size()));
  } catch (const FatalError& error) {
    return error.message;
  }
  return "no fatal error";
}

struct SnCase {
  const char* what;
  SnType type;
  std::initializer_list<float> d;
  float mean;
  double sn_db;
  double tolerance;
};

TEST(ExperimentSn, EachFormFromItsObservations) {
  const SnCase cases[] = {
      // MSD = 14/3: -10 log10(4.6667)
      {"smaller-the-better", SnType::kSmallerTheBetter, {1, 2, 3}, 2.0f, -6.6901, 1e-4},
      // distances 3 and 3 of the observations 7 and 13 from the ideal value 10: MSD = 9
      {"smaller-the-better, ideal 10", SnType::kSmallerTheBetter, {3, 3}, 3.0f, -9.5424, 1e-4},
      // MSI = (1 + 0.25 + 0.0625) / 3 = 0.4375
      {"larger-the-better", SnType::kLargerTheBetter, {1, 2, 4}, 7.0f / 3.0f, 3.5902, 1e-4},
      // mean 10, V = 2 / 2 = 1: 10 log10(100)
      {"nominal-the-best", SnType::kNominalTheBest, {9, 10, 11}, 10.0f, 20.0, 1e-5},
      // V divides by NOBS - 1: mean 2, V = 2, 10 log10(4 / 2); with NOBS it would be 6.02
      {"nominal-the-best, two", SnType::kNominalTheBest, {1, 3}, 2.0f, 3.0103, 1e-4},
      {"fourth form", SnType::kFourth, {9, 10, 11}, 10.0f, 10.0, 1e-5},
      // a single observation is its own mean
      {"smaller-the-better, one", SnType::kSmallerTheBetter, {10}, 10.0f, -20.0, 1e-5},
  };
  for (const SnCase& c : cases) {
    const ExperimentSn e = experiment_sn(c.type, row_of(c.d), static_cast<float>(c.d.size()));
    EXPECT_EQ(e.YMEAN, c.mean) << c.what;
    EXPECT_NEAR(e.SNVAL, c.sn_db, c.tolerance) << c.what;
  }
}

TEST(ExperimentSn, UndefinedFormsEndTheRun) {
  // every observation at the ideal value: log10(0)
  EXPECT_EQ(fatal_message(SnType::kSmallerTheBetter, {0, 0, 0}), "Illegal function call");
  // a zero observation: 1 / 0
  EXPECT_EQ(fatal_message(SnType::kLargerTheBetter, {2, 0, 4}), "Division by zero");
  // a single observation leaves V at 0
  EXPECT_EQ(fatal_message(SnType::kNominalTheBest, {5}), "Division by zero");
  // equal observations: V = 0
  EXPECT_EQ(fatal_message(SnType::kNominalTheBest, {4, 4, 4}), "Division by zero");
  // zero mean and zero variance: 0 / 0
  EXPECT_EQ(fatal_message(SnType::kNominalTheBest, {0, 0}), "Division by zero");
  EXPECT_EQ(fatal_message(SnType::kFourth, {0, 0, 0}), "Illegal function call");
}

// The reason the console gives, decided on the single values in a fixed order.
TEST(SnFailureReason, NamesTheCause) {
  const struct {
    SnType type;
    std::vector<float> d;
    std::string reason;
  } cases[] = {
      {SnType::kSmallerTheBetter, {0, 0, 0}, "ALL ITS OBSERVATIONS EQUAL THE IDEAL VALUE"},
      {SnType::kSmallerTheBetter, {1e-30f, 0, 0}, "ALL ITS OBSERVATIONS EQUAL THE IDEAL VALUE"},
      {SnType::kLargerTheBetter, {3, 0, 0}, "OBSERVATION 2 IS 0"},
      {SnType::kLargerTheBetter, {1e-25f, 4}, "OBSERVATION 1 IS 0"},  // its square is 0
      {SnType::kNominalTheBest, {5}, "NOMINAL-THE-BEST NEEDS 2 OR MORE OBSERVATIONS"},
      {SnType::kNominalTheBest, {0}, "NOMINAL-THE-BEST NEEDS 2 OR MORE OBSERVATIONS"},
      {SnType::kNominalTheBest, {4, 4, 4}, "ALL ITS OBSERVATIONS ARE EQUAL"},
      {SnType::kNominalTheBest, {0, 0}, "ALL ITS OBSERVATIONS ARE EQUAL"},
      {SnType::kFourth, {0, 0, 0}, "ITS MEAN IS 0"},
  };
  for (const auto& c : cases) {
    ObservationRow row{};
    for (std::size_t k = 0; k < c.d.size(); ++k) row[k + 1] = c.d[k];
    const int n = static_cast<int>(c.d.size());
    EXPECT_EQ(sn_failure_reason(c.type, row, n), c.reason) << c.reason;
    EXPECT_THROW(experiment_sn(c.type, row, n), FatalError) << "the form fails: " << c.reason;
  }
}

TEST(SummaryRow, LevelNumbersMeanAndSnInTheirColumns) {
  PlanCoding plan;
  const float row10[] = {0, 2, 1, 1, 3, 3, 2, 2, 1};
  for (int c = 1; c <= kColumns; ++c) plan.LNUM[10][c] = row10[c];
  SnSummary sn;
  sn.YMEAN[10] = 3.0f;         // distances from the ideal value 10
  sn.SNVAL[10] = -9.5424251f;  // -10 log10(9)
  Printer out(Printer::Kind::kReportFile);
  write_summary_row(10, plan, 10.0f, sn, out);
  // "    | " and " 10 " padded to column 15, four blanks, the digits at 20, 24, ... 48, the mean
  // as read (|10 - 3| = 7) from column 51, the S/N ratio from column 60, "|" at 67.
  const std::string expected =
      "    |  10     "
      "    "
      " 2   1   1   3   3   2   2   1  "
      " 7     "
      "  "
      "-9.542"
      " |\r\n";
  EXPECT_EQ(expected.size(), 67u + 2u);
  EXPECT_EQ(out.take(), expected);
}

}  // namespace
}  // namespace robust
