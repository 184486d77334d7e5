/*
 * Checks the analysis on small data sets whose results can be worked out by hand, mostly with
 * exact float comparison because the averages are whole numbers or halves. The helpers build
 * 1-based inputs, run the steps in their required order, and turn a fatal stop into its message.
 * Tests of a single step fill the Anova record by hand instead of running the earlier ones. The
 * AnovaTable fixture runs the full analysis once per test and compares the printed table line by
 * line.
 */
#include "analysis/anova.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "analysis/pooling.h"
#include "core/run_end.h"
#include "plan/l18.h"

namespace robust {
namespace {

// Element 0 stays 0, since experiments count from 1. Fewer than 18 values leave the rest at 0;
// more would write past the end of the array.
SnVector sn_vector(std::initializer_list<float> values) {
  SnVector sn{};
  int i = 1;
  for (float v : values) sn[i++] = v;
  return sn;
}

// S/N ratios whose level averages are whole numbers: factor 2 13, 10, 7; factor 3 11, 10, 9;
// every other column 10 at each level.
const SnVector kExampleSn =
    sn_vector({15, 14, 13, 10, 9, 8, 8, 7, 6, 13, 12, 11, 12, 11, 10, 8, 7, 6});

// Names the factors A, B, C and so on. Only first_levels == 2 changes anything; any other value
// leaves factor 1 as a default record with three levels.
FactorSet factor_set(int nf, int first_levels) {
  FactorSet factors;
  factors.NF = nf;
  for (int f = 1; f <= nf; ++f) {
    FactorRecord& factor = factors.factor[f];
    factor.FLETTER = std::string(1, static_cast<char>('A' + f - 1));
    // Two blanks and ten letters make up the 12 characters of a description.
    factor.FDESC = "  " + std::string(10, static_cast<char>('A' + f - 1));
  }
  if (first_levels == 2) {
    // The three fields are stored separately and have to agree: 2 levels, 2 - 1 = 1 degree of
    // freedom, 18 / 2 = 9 experiments per level.
    factors.factor[1].NLEV = 2;
    factors.factor[1].DOF = 1;
    factors.factor[1].NPL = 9;
  }
  return factors;
}

// The variance step needs MFCT and OVMEAN, and the two steps after it need its sums.
// compute_error_terms is left to the tests that want it, so MEANERRSQ, FRATIO and LEVSE are not
// computed here.
Anova analyse_to_contributions(const FactorSet& factors, const SnVector& sn) {
  Anova anova;
  compute_level_averages(factors, sn, anova);
  compute_variance(factors, sn, anova);
  compute_additivity_ratio(anova);
  compute_contributions(factors, anova);
  return anova;
}

// Lets a test compare the stop's text directly. A step that finishes returns a text that matches
// no expected message, so a missing stop fails the comparison; other exception types pass through.
std::string fatal_message(const std::function<void()>& step) {
  try {
    step();
  } catch (const FatalError& error) {
    return error.message;
  }
  return "no fatal error";
}

TEST(LevelAverages, EachColumnAndLevelAveragesItsExperiments) {
  // SNVAL = 1 in one experiment only: the average of column c at level l is 1/n exactly when
  // the experiment runs column c at level l.
  for (int j = 1; j <= kExperiments; ++j) {
    SnVector sn{};
    sn[j] = 1.0f;
    for (int c = 1; c <= kColumns; ++c) {
      const int levels = c == 1 ? 2 : 3;
      // A level of column 1 covers 18 / 2 = 9 experiments, a level of any other column 18 / 3 = 6.
      const float share = c == 1 ? 1.0f / 9.0f : 1.0f / 6.0f;
      for (int l = 1; l <= levels; ++l)
        EXPECT_EQ(column_average(sn, c, l), kL18[j][c] == l ? share : 0.0f)
            << "experiment " << j << " column " << c << " level " << l;
    }
    for (int a = 1; a <= 2; ++a)
      for (int b = 1; b <= 3; ++b) {
        // The six cells share the 18 experiments evenly, three each, hence the 1/3.
        const bool in_cell = kL18[j][1] == a && kL18[j][2] == b;
        EXPECT_EQ(interaction_cell(sn, a, b), in_cell ? 1.0f / 3.0f : 0.0f)
            << "experiment " << j << " cell " << a << "," << b;
      }
  }
}

TEST(WorkedExample, LevelAveragesCellsAndOverallMean) {
  const FactorSet factors = factor_set(8, 2);
  Anova anova;
  compute_level_averages(factors, kExampleSn, anova);
  const auto& M = anova.MFCT;
  // (2 * 10 + 7 * 30) / 23 = 10: each three-level factor's averages add up to 30.
  EXPECT_EQ(anova.OVMEAN, 10.0f);
  EXPECT_EQ(M[1][1], 10.0f);
  EXPECT_EQ(M[1][2], 10.0f);
  EXPECT_EQ(M[1][3], 0.0f);  // a two-level factor has no third level
  EXPECT_EQ(M[2][1], 13.0f);
  EXPECT_EQ(M[2][2], 10.0f);
  EXPECT_EQ(M[2][3], 7.0f);
  EXPECT_EQ(M[3][1], 11.0f);
  EXPECT_EQ(M[3][2], 10.0f);
  EXPECT_EQ(M[3][3], 9.0f);
  for (int f = 4; f <= 8; ++f)
    for (int l = 1; l <= 3; ++l) EXPECT_EQ(M[f][l], 10.0f) << f << "," << l;
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(M[f][0], 10.0f) << f;
  // the interaction cells of columns 1 and 2 in slots NF + 1 and NF + 2
  EXPECT_EQ(M[9][1], 14.0f);
  EXPECT_EQ(M[9][2], 9.0f);
  EXPECT_EQ(M[9][3], 7.0f);
  // Experiments 10 to 12 hold 13, 12 and 11, which average 12. The mean of the two cell rows gives
  // factor 2 again: (14 + 12) / 2 = 13, (9 + 11) / 2 = 10, (7 + 7) / 2 = 7.
  EXPECT_EQ(M[10][1], 12.0f);
  EXPECT_EQ(M[10][2], 11.0f);
  EXPECT_EQ(M[10][3], 7.0f);
}

TEST(WorkedExample, AnalysisOfVariance) {
  const FactorSet factors = factor_set(8, 2);
  Anova anova = analyse_to_contributions(factors, kExampleSn);
  compute_error_terms(factors, anova);

  EXPECT_EQ(anova.TOTSUMSQ, 132.0f);
  // Element 0 is padding so that f indexes the arrays directly. Factor 3 by hand: 6 * (1 + 0 + 1)
  // = 12, mean square 12 / 2 = 6, contribution 100 * 12 / 132 = 9.1, so 9, and F ratio 6 / 6 = 1.
  const float factsq[] = {0, 0, 108, 12, 0, 0, 0, 0, 0};
  const float meansq[] = {0, 0, 54, 6, 0, 0, 0, 0, 0};
  const int effpct[] = {0, 0, 82, 9, 0, 0, 0, 0, 0};
  const int fratio[] = {0, 0, 9, 1, 0, 0, 0, 0, 0};
  for (int f = 1; f <= 8; ++f) {
    const AnovaRow& row = anova.row[f];
    EXPECT_EQ(row.FACTSQ, factsq[f]) << f;
    EXPECT_EQ(row.DOF, f == 1 ? 1 : 2) << f;
    EXPECT_EQ(row.MEANSQ, meansq[f]) << f;
    EXPECT_EQ(row.EFFPCT, effpct[f]) << f;
    EXPECT_EQ(row.FRATIO, fratio[f]) << f;
    // sqrt(6 / 9) for the two-level factor, sqrt(6 / 6) for the others
    EXPECT_NEAR(row.LEVSE, f == 1 ? 0.8165 : 1.0, 5e-5) << f;
  }
  EXPECT_EQ(anova.TOTFACTSQ, 120.0f);
  EXPECT_EQ(anova.DOFERR, 2);
  EXPECT_EQ(anova.ERRSQ, 12.0f);
  EXPECT_EQ(anova.MEANERRSQ, 6.0f);
  // 12 / (2 * 120), well inside the limit of 0.1.
  EXPECT_EQ(anova.ADDRATIO, 0.05f);
  EXPECT_EQ(additivity_verdict(anova.ADDRATIO), Verdict::kExcellent);
}

TEST(LevelAverages, SevenFactorsWithATwoLevelFirstFactor) {
  // The neutral fill of slot 8 overwrites the cells (1, b); slot 9 keeps the cells (2, b).
  const FactorSet factors = factor_set(7, 2);
  Anova anova;
  compute_level_averages(factors, kExampleSn, anova);
  // Column 8 no longer counts: the 2 + 6 * 3 = 20 averages add up to 200.
  EXPECT_EQ(anova.OVMEAN, 10.0f);
  for (int l = 0; l <= 3; ++l) EXPECT_EQ(anova.MFCT[8][l], 10.0f) << l;
  EXPECT_EQ(anova.MFCT[9][1], 12.0f);
  EXPECT_EQ(anova.MFCT[9][2], 11.0f);
  EXPECT_EQ(anova.MFCT[9][3], 7.0f);
}

// Column 1 has only two levels and cannot carry a three-level factor, so every factor moves one
// column up and slot 7 takes column 8.
TEST(LevelAverages, ThreeLevelFirstFactorUsesColumnsTwoToEight) {
  const FactorSet factors = factor_set(7, 3);
  Anova anova;
  compute_level_averages(factors, kExampleSn, anova);
  EXPECT_EQ(anova.MFCT[1][1], 13.0f);  // column 2
  EXPECT_EQ(anova.MFCT[1][2], 10.0f);
  EXPECT_EQ(anova.MFCT[1][3], 7.0f);
  EXPECT_EQ(anova.MFCT[2][1], 11.0f);  // column 3
  EXPECT_EQ(anova.MFCT[2][3], 9.0f);
  EXPECT_EQ(anova.OVMEAN, 10.0f);
  for (int l = 0; l <= 3; ++l) EXPECT_EQ(anova.MFCT[8][l], 10.0f) << l;
  // no interaction cells
  for (int l = 0; l <= 3; ++l) EXPECT_EQ(anova.MFCT[9][l], 0.0f) << l;
}

TEST(Variance, ErrorDegreesOfFreedomAndTheUnusedColumn) {
  // Adding 1 to experiments 10 to 18 gives column 1 the averages 10 and 11 and leaves the
  // effects of columns 2 to 8 as they were: column 1 has a sum of squares of
  // 9 * (0.25 + 0.25) = 4.5, and the total one grows from 132 to 136.5.
  SnVector sn = kExampleSn;
  // Every other column has half of each level's experiments in this range, so its averages and
  // OVMEAN both rise by 0.5 and the deviations stay the same.
  for (int i = 10; i <= 18; ++i) sn[i] += 1.0f;

  const Anova eight = analyse_to_contributions(factor_set(8, 2), sn);
  EXPECT_EQ(eight.TOTSUMSQ, 136.5f);
  EXPECT_EQ(eight.row[1].FACTSQ, 4.5f);
  EXPECT_EQ(eight.DOFERR, 2);
  EXPECT_EQ(eight.ERRSQ, 12.0f);

  const Anova seven_two = analyse_to_contributions(factor_set(7, 2), sn);
  // The eighth factor's 2 degrees of freedom go to the error, while ERRSQ stays at 12 because
  // column 8 has no effect in these data.
  EXPECT_EQ(seven_two.DOFERR, 4);
  EXPECT_EQ(seven_two.ERRSQ, 12.0f);

  // With a three-level first factor column 1 is not used: its effect falls into the error.
  const Anova seven_three = analyse_to_contributions(factor_set(7, 3), sn);
  // 18 - 1 - 7 * 2 = 3. The 4.5 of column 1 joins the error: 12 + 4.5 = 16.5.
  EXPECT_EQ(seven_three.DOFERR, 3);
  EXPECT_EQ(seven_three.TOTFACTSQ, 120.0f);
  EXPECT_EQ(seven_three.ERRSQ, 16.5f);
}

// nextafter gives the smallest float above a limit, so the pairs show that each limit itself
// belongs to the better verdict.
TEST(Verdict, Thresholds) {
  const struct {
    float ratio;
    Verdict verdict;
  } cases[] = {
      {0.0f, Verdict::kExcellent},
      {0.1f, Verdict::kExcellent},
      {std::nextafter(0.1f, 1.0f), Verdict::kPoor},
      {0.25f, Verdict::kPoor},
      {std::nextafter(0.25f, 1.0f), Verdict::kFailure},
      {3.0f, Verdict::kFailure},
  };
  for (const auto& c : cases) EXPECT_EQ(additivity_verdict(c.ratio), c.verdict) << c.ratio;
}

TEST(Verdict, RatioOfExactlyATenthIsExcellent) {
  Anova anova;
  anova.ERRSQ = -24.0f;  // used as its absolute value
  anova.DOFERR = 2;
  anova.TOTFACTSQ = 120.0f;
  // 24 / (2 * 120) rounds to the same float as the literal 0.1f, so the ratio lands exactly on the
  // limit.
  compute_additivity_ratio(anova);
  EXPECT_EQ(anova.ADDRATIO, 0.1f);
  EXPECT_EQ(additivity_verdict(anova.ADDRATIO), Verdict::kExcellent);
}

TEST(Contributions, RoundHalfToEven) {
  FactorSet factors = factor_set(5, 3);
  Anova anova;
  // A total of 100 makes each percentage equal to its FACTSQ. 4.5 and 5.5 are exact in binary, so
  // they are true ties and go to 4 and 6.
  anova.TOTSUMSQ = 100.0f;
  const float factsq[] = {0, 4.4f, 4.5f, 5.5f, 81.8f, 100.0f};
  const int expected[] = {0, 4, 4, 6, 82, 100};
  for (int f = 1; f <= 5; ++f) anova.row[f].FACTSQ = factsq[f];
  compute_contributions(factors, anova);
  for (int f = 1; f <= 5; ++f) EXPECT_EQ(anova.row[f].EFFPCT, expected[f]) << f;
}

TEST(ErrorTerms, AnFRatioBeyondSixteenBitsIsKept) {
  FactorSet factors = factor_set(8, 2);
  Anova anova;
  anova.ERRSQ = 0.001953125f;  // 2^-9; MEANERRSQ = 2^-10
  anova.DOFERR = 2;
  anova.row[2].MEANSQ = 54.0f;
  compute_error_terms(factors, anova);
  // 54 / 2^-10 = 54 * 1024 = 55296, more than a signed 16-bit integer can hold.
  EXPECT_EQ(anova.row[2].FRATIO, 55296);
}

TEST(UndefinedArithmetic, ZeroDivisorsEndTheRun) {
  const FactorSet factors = factor_set(8, 2);
  SnVector flat{};
  // With 7 everywhere the sums are exact: every average and OVMEAN are 7, and the total is 18 * 49
  // - 49 * 18 = 0, so both divisors below are true zeros.
  for (int i = 1; i <= kExperiments; ++i) flat[i] = 7.0f;
  Anova anova;
  compute_level_averages(factors, flat, anova);
  compute_variance(factors, flat, anova);
  // every level average equal: 0 / (2 * 0)
  EXPECT_EQ(fatal_message([&] { compute_additivity_ratio(anova); }), "Division by zero");
  // every S/N ratio equal: FACTSQ * 100 / 0
  EXPECT_EQ(fatal_message([&] { compute_contributions(factors, anova); }), "Division by zero");

  // perfectly additive effects leave no error: MEANSQ / 0
  Anova additive;
  additive.ERRSQ = 0.0f;
  // Not zero, so MEANERRSQ = 0 / 2 is computed normally and the stop comes from the F ratio of
  // factor 1.
  additive.DOFERR = 2;
  additive.row[1].MEANSQ = 3.0f;
  EXPECT_EQ(fatal_message([&] { compute_error_terms(factors, additive); }), "Division by zero");
}

TEST(FactorLabel, LetterDotDescription) {
  FactorRecord factor;
  factor.FLETTER = "T";
  factor.FDESC = "  TEMPERATUR";
  EXPECT_EQ(factor_label(factor), "T.  TEMPERATUR");
  // The default letter and description are blanks, not empty strings, so the label keeps its full
  // width.
  EXPECT_EQ(factor_label(FactorRecord{}), " .            ");  // a default factor
}

// Holds a finished analysis of the worked example. A test may change single fields of the record
// before calling table_lines, which prints the record as it stands and recomputes nothing.
class AnovaTable : public ::testing::Test {
 protected:
  AnovaTable() : factors(factor_set(8, 2)) {
    anova = analyse_to_contributions(factors, kExampleSn);
    compute_error_terms(factors, anova);
    pooling.POOLPOSSIBLE = true;  // factors 1 and 4 to 8 contribute nothing
    label_factors(factors, anova);
  }
  // Prints the rows and then the pooling footer into one printer, the order in which they follow
  // each other in the report.
  std::vector<std::string> table_lines() {
    Printer out(Printer::Kind::kReportFile);
    write_anova_rows(factors, anova, out);
    write_pooling_footer(anova, pooling, out);
    std::vector<std::string> lines;
    const std::string all = out.take();
    // A line counts only once its \r\n is found: blank lines become empty strings, and text after
    // the last line end would be dropped.
    for (std::size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(all.substr(at, end - at));
    return lines;
  }
  FactorSet factors;
  Anova anova;
  Pooling pooling;
};

const std::string kRule(
    "|----------------------------------------------------------------------------|");

TEST_F(AnovaTable, RowsAndFooterOfTheWorkedExample) {
  const std::vector<std::string> lines = table_lines();
  // Eight factors with a row and a rule each make 16 lines; the footer adds a blank line, OVMEAN,
  // ERRSQ, another blank line and three lines from the pooling footer.
  ASSERT_EQ(lines.size(), 16u + 7u);
  // averages from columns 20, 28 (and 36), DOF 46, sums of squares 52, mean square 60,
  // contribution 68, F ratio 72, "|" 78
  EXPECT_EQ(lines[0],
            "|  A.  AAAAAAAAAA   10      10                1     0       0       0   0    |");
  EXPECT_EQ(lines[1], kRule);
  EXPECT_EQ(lines[2],
            "|  B.  BBBBBBBBBB   13      10      7         2     108     54      82  9    |");
  EXPECT_EQ(lines[4],
            "|  C.  CCCCCCCCCC   11      10      9         2     12      6       9   1    |");
  EXPECT_EQ(lines[14],
            "|  H.  HHHHHHHHHH   10      10      10        2     0       0       0   0    |");
  // Rows and rules both end in column 78, whatever the width of the numbers in between.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(lines[i].size(), 78u) << i;
  EXPECT_EQ(lines[16], "");
  EXPECT_EQ(lines[17], " OVMEAN = 10 ");
  EXPECT_EQ(lines[18], " ERRSQ = 12  TOTSUMSQ = 132  TOTFACTSQ = 120 ");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20], " DEG-FREE FOR ERROR = 2  UNPOOLED ERRSQ = 12     MEAN (UNPOOLED) SQ ERR = 6    ");
  EXPECT_EQ(lines[21], " WHY NO POOLING OF ERRORS ??????    POOLING WAS POSSIBLE");
  EXPECT_EQ(lines[22], "");
}

// An ERRSQ below 0 (single precision lost it) is shown as its absolute value, with the
// two warning lines directly after the ERRSQ line.
TEST_F(AnovaTable, ANegativeErrsqIsWarnedOf) {
  anova.ERRSQ = -12.0f;
  const std::vector<std::string> lines = table_lines();
  // The two warning lines raise the footer from 7 to 9 lines.
  ASSERT_EQ(lines.size(), 16u + 9u);
  EXPECT_EQ(lines[18], " ERRSQ = 12  TOTSUMSQ = 132  TOTFACTSQ = 120 ");
  EXPECT_EQ(lines[19],
            " WARNING: THE ERROR SUM OF SQUARES CAME OUT NEGATIVE IN SINGLE PRECISION:");
  EXPECT_EQ(lines[20], " THE ERROR, THE F RATIOS AND THE VERDICT ARE UNRELIABLE FOR THESE DATA");
  EXPECT_EQ(lines[21], "");
  // Only the label is compared, so the check does not depend on the values the pooling footer
  // prints.
  EXPECT_EQ(lines[22].substr(0, 21), " DEG-FREE FOR ERROR =");
}

TEST_F(AnovaTable, FullContributionPushesTheFRatioToANewLine) {
  anova.row[2].EFFPCT = 100;
  const std::vector<std::string> lines = table_lines();
  // " 100 " fills columns 68 to 72, so the move to column 72 ends the line
  EXPECT_EQ(lines[2],
            "|  B.  BBBBBBBBBB   13      10      7         2     108     54      100 ");
  // The 71 blanks lead to column 72 on the new line, where the F ratio starts with its own blank.
  EXPECT_EQ(lines[3], std::string(71, ' ') + " 9    |");
  // The extra line moves the rule from index 3 to 4.
  EXPECT_EQ(lines[4], kRule);
}

}  // namespace
}  // namespace robust
