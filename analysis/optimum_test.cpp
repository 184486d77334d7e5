/*
 * Checks the level choice, the chart range, the two level strings and the table rows against
 * values worked by hand. Small builders supply the factors, averages and chosen levels, so a test
 * can call one function without the rest of the analysis. Factors and levels count from 1
 * throughout. Only the table test needs a Printer, whose output is taken back and split into
 * lines.
 */
#include "analysis/optimum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace robust {
namespace {

// Only factor 1 can be given two levels, through first_levels; the others keep the record's
// default, which the table test relies on being three. Entry 0 of the level texts is a placeholder
// because levels start at 1.
FactorSet factor_set(int nf, int first_levels) {
  FactorSet factors;
  factors.NF = nf;
  for (int f = 1; f <= nf; ++f) {
    FactorRecord& factor = factors.factor[f];
    factor.FLETTER = std::string(1, static_cast<char>('A' + f - 1));
    factor.FDESC = "  " + std::string(10, static_cast<char>('A' + f - 1));
    factor.LTEXT = {"", "LOW   ", "MID   ", "HIGH  "};
  }
  if (first_levels == 2) {
    factors.factor[1].NLEV = 2;
    factors.factor[1].LTEXT[3] = "      ";
  }
  return factors;
}

// The level averages of the worked example: factor 2 13, 10, 7; factor 3 11, 10, 9; every
// other level 10; the standard errors sqrt(6/9) and 1.
Anova worked_example() {
  Anova anova;
  anova.OVMEAN = 10.0f;
  for (int f = 1; f <= 8; ++f) {
    for (int l = 0; l <= 3; ++l) anova.MFCT[f][l] = 10.0f;
    anova.row[f].LEVSE = 1.0f;
  }
  // Factor 1 has no third level when first_levels is 2, so this 0 must stay unread: otherwise the
  // chart's minimum would be 0 - 0.816 rather than 6.
  anova.MFCT[1][3] = 0.0f;
  anova.row[1].LEVSE = 0.8164966f;
  anova.MFCT[2][1] = 13.0f;
  anova.MFCT[2][3] = 7.0f;
  anova.MFCT[3][1] = 11.0f;
  anova.MFCT[3][3] = 9.0f;
  return anova;
}

// Factors 1 and 4 to 8 have equal averages at every level they use, so they reach level 1 by the
// tie rule; factors 2 and 3 reach it by the highest average.
TEST(OptimumLevels, WorkedExampleIsLevelOneEverywhere) {
  const FactorSet factors = factor_set(8, 2);
  Anova anova = worked_example();
  Optimum optimum;
  choose_optimum_levels(factors, anova, optimum);
  for (int f = 1; f <= 8; ++f) {
    EXPECT_EQ(optimum.OPTLEVEL[f], 1) << f;
    EXPECT_STREQ(optimum.OPTMARK(f, 1), "*") << f;
    EXPECT_STREQ(optimum.OPTMARK(f, 2), " ") << f;
    EXPECT_STREQ(optimum.OPTMARK(f, 3), " ") << f;
  }
}

// The fourth row holds only large negative averages, where a search starting from 0 would find no
// level; starting from level 1 finds -9000. The second row puts the best level last.
TEST(OptimumLevels, HighestAverageWinsAndTiesGoLow) {
  const FactorSet factors = factor_set(5, 3);
  Anova anova;
  const float averages[][3] = {{9, 12, 12}, {-3, -5, -1}, {1, 1, 1}, {-9000, -9500, -9999},
                               {2, 3, 2}};
  const int expected[] = {2, 3, 1, 1, 2};
  for (int f = 1; f <= 5; ++f)
    for (int l = 1; l <= 3; ++l) anova.MFCT[f][l] = averages[f - 1][l - 1];
  Optimum optimum;
  choose_optimum_levels(factors, anova, optimum);
  for (int f = 1; f <= 5; ++f) {
    EXPECT_EQ(optimum.OPTLEVEL[f], expected[f - 1]) << f;
    EXPECT_STREQ(optimum.OPTMARK(f, expected[f - 1]), "*") << f;
  }
}

// Both ends come from factor 2, with a standard error of 1. They lie 4 either side of the mean, so
// the symmetry step leaves them alone.
TEST(ChartRange, WorkedExample) {
  const FactorSet factors = factor_set(8, 2);
  const Anova anova = worked_example();
  Optimum optimum;
  compute_chart_range(factors, anova, optimum);
  EXPECT_EQ(optimum.MAXFACT, 14.0f);  // 13 + 1
  EXPECT_EQ(optimum.MINFACT, 6.0f);   // 7 - 1
}

TEST(ChartRange, MadeSymmetricAboutTheMean) {
  const struct {
    float high, low;  // the extreme level averages about OVMEAN = 10, no standard error
    float max, min;
  } cases[] = {
      {12, 4, 16, 4},   // 2 above, 6 below: 6 and 6
      {15, 9, 15, 5},   // 5 above, 1 below: 5 and 5
      {13, 7, 13, 7},   // already symmetric
  };
  const FactorSet factors = factor_set(5, 3);
  for (const auto& c : cases) {
    Anova anova;
    anova.OVMEAN = 10.0f;
    for (int f = 1; f <= 5; ++f)
      for (int l = 1; l <= 3; ++l) anova.MFCT[f][l] = 10.0f;
    // The extremes sit on different factors, so a range taken from one factor alone would fail.
    anova.MFCT[2][1] = c.high;
    anova.MFCT[4][3] = c.low;
    Optimum optimum;
    compute_chart_range(factors, anova, optimum);
    EXPECT_EQ(optimum.MAXFACT, c.max) << c.high << " " << c.low;
    EXPECT_EQ(optimum.MINFACT, c.min) << c.high << " " << c.low;
  }
}

Optimum levels(std::initializer_list<int> optimum_levels) {
  Optimum optimum;
  int f = 1;
  for (int l : optimum_levels) optimum.OPTLEVEL[f++] = static_cast<std::int16_t>(l);
  return optimum;
}

// One set of eight levels serves every call, because only the first NF entries are read. The
// builds differ in the numbers of factors they report: six gives an empty string in the
// eight-factor build, seven in the six-factor build.
TEST(OptimumText, ByBuildAndNumberOfFactors) {
  const Optimum optimum = levels({1, 2, 3, 1, 2, 3, 1, 2});
  const std::string head = "     OPTIMUM  LEVELS  --->   ";
  const BuildConfig& eight = config_8factor();
  const BuildConfig& six = config_6factor();
  EXPECT_EQ(optimum_text(eight, factor_set(8, 2), optimum), head + "A 1 B 2 C 3 D 1 E 2 F 3 G 1 H 2 ");
  EXPECT_EQ(optimum_text(eight, factor_set(7, 3), optimum), head + "A 1 B 2 C 3 D 1 E 2 F 3 G 1");
  EXPECT_EQ(optimum_text(eight, factor_set(6, 2), optimum), "");
  EXPECT_EQ(optimum_text(six, factor_set(6, 2), optimum), head + "A 1 B 2 C 3 D 1 E 2 F 3 ");
  EXPECT_EQ(optimum_text(six, factor_set(5, 3), optimum), head + "A 1 B 2 C 3 D 1 E 2 ");
  EXPECT_EQ(optimum_text(six, factor_set(7, 3), optimum), "");

  // file 9's line: each entry with the number's trailing blank, one blank between entries
  EXPECT_EQ(optimum_line(eight, factor_set(8, 2), optimum),
            head + "A 1  B 2  C 3  D 1  E 2  F 3  G 1  H 2 ");
  EXPECT_EQ(optimum_line(eight, factor_set(7, 3), optimum),
            head + "A 1  B 2  C 3  D 1  E 2  F 3  G 1 ");
  EXPECT_EQ(optimum_line(eight, factor_set(5, 3), optimum), "");
  EXPECT_EQ(optimum_line(six, factor_set(5, 3), optimum), head + "A 1  B 2  C 3  D 1  E 2 ");
}

// Text after the last line end is dropped, so a final row missing its end shows up as a lower line
// count.
std::vector<std::string> crlf_lines(const std::string& all) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(all.substr(at, end - at));
  return lines;
}

TEST(EffectsTable, RowsOfATwoLevelAndAThreeLevelFactor) {
  FactorSet factors = factor_set(5, 2);
  Anova anova = worked_example();
  anova.FACTLABEL[1] = "A.  AAAAAAAAAA";
  anova.FACTLABEL[2] = "B.  BBBBBBBBBB";
  anova.row[2].MEANSQ = 54.0f;
  anova.row[2].EFFPCT = 82;
  anova.row[2].FRATIO = 9;
  Optimum optimum;
  choose_optimum_levels(factors, anova, optimum);
  factors.NF = 2;  // only the first two rows
  Printer out(Printer::Kind::kReportFile);
  write_effects_rows(factors, anova, optimum, out);
  const std::vector<std::string> lines = crlf_lines(out.take());
  // Two rows for factor 1 and three for factor 2, then the blank row, the rule and a line holding
  // one blank.
  ASSERT_EQ(lines.size(), 5u + 3u);
  const std::string bar = "|";
  // mark and level text from column 25, average 53, mean square 62, contribution and "%" 72,
  // F ratio 78, "|" 83
  EXPECT_EQ(lines[0], "    |  A.  AAAAAAAAAA   *LOW   " + std::string(21, ' ') + " 10   " +
                          std::string(24, ' ') + bar);
  // Factor 1 is given no mean square, percentage or F ratio above, so the defaults print as 0.
  EXPECT_EQ(lines[1], "    |  " + std::string(17, ' ') + " MID   " + std::string(21, ' ') +
                          " 10   " + "   " + " 0    " + "    " + " 0 %" + "  " + " 0 " + "  " + bar);
  EXPECT_EQ(lines[2], "    |  B.  BBBBBBBBBB   *LOW   " + std::string(21, ' ') + " 13   " +
                          std::string(24, ' ') + bar);
  EXPECT_EQ(lines[3], "    |  " + std::string(17, ' ') + " MID   " + std::string(21, ' ') +
                          " 10   " + "   " + " 54   " + "    " + " 82 %" + " " + " 9 " + "  " +
                          bar);
  EXPECT_EQ(lines[4], "    |  " + std::string(17, ' ') + " HIGH  " + std::string(21, ' ') +
                          " 7    " + std::string(24, ' ') + bar);
  // The closing bar is written at column 83, counted from 1, which fixes the length of each row.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].size(), 83u) << i;
  EXPECT_EQ(lines[5],
            "    |                                                                             |");
  EXPECT_EQ(lines[6],
            "    |-----------------------------------------------------------------------------|");
  EXPECT_EQ(lines[7], " ");
}

}  // namespace
}  // namespace robust
