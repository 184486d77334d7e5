#include "analysis/pooling.h"

#include <gtest/gtest.h>

#include <string>

namespace robust {
namespace {

TEST(Pooling, ThresholdByNumberOfFactors) {
  // below 5 %, or below 30 / NF %: 6, 5, 4.2857 and 3.75 for 5 to 8 factors
  const struct {
    int nf;
    int effpct;
    bool poolable;
  } cases[] = {
      {5, 5, true},  {5, 6, false}, {6, 4, true},  {6, 5, false}, {7, 4, true},
      {7, 5, false}, {8, 4, true},  {8, 5, false}, {8, 0, true},  {5, -1, true},
  };
  // The pairs sit on either side of each limit; 6 % with 5 factors equals 30 / 5 exactly and must
  // fail, which pins the strict comparison.
  for (const auto& c : cases)
    EXPECT_EQ(is_poolable(c.effpct, c.nf), c.poolable) << c.nf << " factors, " << c.effpct << " %";
}

// Only NF is set, as mark_poolable reads nothing else from the factors.
FactorSet eight_factors() {
  FactorSet factors;
  factors.NF = 8;
  return factors;
}

TEST(Pooling, WorkedExampleMarksTheFactorsWithoutEffect) {
  const FactorSet factors = eight_factors();
  Anova anova;
  // Entry 0 is a filler so that the index equals the factor slot.
  const int effpct[] = {0, 0, 82, 9, 0, 0, 0, 0, 0};
  for (int f = 1; f <= 8; ++f) anova.row[f].EFFPCT = effpct[f];
  const Pooling pooling = mark_poolable(factors, anova);
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(pooling.POOLABLE[f], f != 2 && f != 3) << f;
  EXPECT_TRUE(pooling.POOLPOSSIBLE);
}

// The console's line of a poolable factor counts the characters of a UTF-8 parameter file's
// texts: with a description of ten four-byte characters it is 57 characters long (97 bytes)
// and holds on one line; file 8 has the same line.
TEST(Pooling, ThePoolableLineCountsCharacters) {
  FactorSet factors = eight_factors();
  factors.utf8 = true;
  const std::string wrench = "\xF0\x9F\x94\xA7";  // U+1F527
  std::string description = "  ";
  for (int k = 0; k < 10; ++k) description += wrench;
  factors.factor[1].FLETTER = wrench;
  factors.factor[1].FDESC = description;
  Anova anova;
  for (int f = 1; f <= 8; ++f) anova.row[f] = {.DOF = 2, .MEANSQ = 1.0f, .EFFPCT = f == 1 ? 3 : 12};
  anova.DOFERR = 2;
  anova.ERRSQ = 2.0f;
  Pooling pooling;
  Printer console(Printer::Kind::kConsole);
  Printer file(Printer::Kind::kReportFile);
  run_pooling(factors, anova, pooling, console, file);
  const std::string line =
      " THE  FACTOR " + wrench + "-" + description + " =  3 % CAN BE POOLED AS ERROR";
  EXPECT_TRUE(console.take().starts_with(line + "\n"));
  EXPECT_TRUE(file.take().starts_with(line + "\r\n"));
}

TEST(Pooling, NothingPoolable) {
  const FactorSet factors = eight_factors();
  Anova anova;
  for (int f = 1; f <= 8; ++f) anova.row[f].EFFPCT = 12;
  const Pooling pooling = mark_poolable(factors, anova);
  EXPECT_FALSE(pooling.POOLPOSSIBLE);

  anova.DOFERR = 2;
  // Negative on purpose: the expected text shows 12, proving that the footer prints the magnitude.
  anova.ERRSQ = -12.0f;
  anova.MEANERRSQ = 6.0f;
  Printer out(Printer::Kind::kReportFile);
  write_pooling_footer(anova, pooling, out);
  // only the error line, the mean square's text moved to column 50, and the table's last
  // empty line
  EXPECT_EQ(out.take(),
            " DEG-FREE FOR ERROR = 2  UNPOOLED ERRSQ = 12     MEAN (UNPOOLED) SQ ERR = 6    \r\n"
            "\r\n");
}

}  // namespace
}  // namespace robust
