/*
 * Checks the text of the three plan tables line by line for several numbers of factors in both
 * builds. Made-up factors go through set_up_plan, then the headers, the rows of all experiments
 * and the closing lines are written, in that order, to three printers that keep their text, and
 * the text of one of them is cut at CR LF into lines. Some expected lines stand here in full,
 * others are computed from kL18 and fixed column steps. Line indexes count from 0, print columns
 * from 1. The tests share no state, since table() makes new printers at each call.
 */
#include "plan/plan_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/l18.h"

namespace robust {
namespace {

// Factor f: letter 'A' + f - 1, description "DESC <letter>", level texts "<letter><k>LV".
FactorSet make_factors(int nf, int first_levels) {
  // Factors and level texts are numbered from 1, as the table code numbers them; entry 0 of either
  // array is not filled here.
  FactorSet set;
  set.NF = nf;
  for (int f = 1; f <= nf; ++f) {
    FactorRecord& r = set.factor[f];
    const char letter = static_cast<char>('A' + f - 1);
    r.FLETTER = std::string(1, letter);
    // Comes to 12 characters, the distance between neighbouring factors in Table 4.3, so a test
    // can compare a factor's whole field at once. The level texts below come to 6, for example
    // "A1LV  ".
    r.FDESC = std::string("  DESC ") + letter + "    ";
    // Only factor 1 can have two levels, because the L18 array has a single two-level column. With
    // first_levels 2 its LTEXT[3] stays unset.
    r.NLEV = f == 1 ? static_cast<std::int16_t>(first_levels) : std::int16_t{3};
    for (int k = 1; k <= r.NLEV; ++k) r.LTEXT[k] = std::string(1, letter) + std::to_string(k) + "LV  ";
  }
  return set;
}

struct Plan {
  FactorSet factors;
  PlanCoding coding;
};

Plan make_plan(int nf, int first_levels) {
  Plan p{make_factors(nf, first_levels), {}};
  // write_plan_rows needs the coding, which starts out empty, so a plan must pass through here
  // before its rows are written.
  set_up_plan(p.factors, p.coding);
  return p;
}

// The printers of report files 1, 2 and 3; each keeps what it was given.
struct Tables {
  Printer factors{Printer::Kind::kReportFile};
  Printer array{Printer::Kind::kReportFile};
  Printer log{Printer::Kind::kReportFile};
};

// All three tables written as the run writes them.
void write_tables(const BuildConfig& config, const Plan& p, Tables& tables) {
  // PlanPrinters holds references, so the text lands in the caller's `tables` and is still there
  // after `out` is gone.
  const PlanPrinters out{tables.factors, tables.array, tables.log};
  write_plan_headers(config, p.factors, out);
  for (int j = 1; j <= kExperiments; ++j) write_plan_rows(config, p.factors, p.coding, j, out);
  close_plan_tables(config, p.factors, out);
}

// Gives the lines without their CR LF; an empty line counts, so "a\r\n\r\n" gives "a" and "". A
// lone CR or LF stays inside its line and shows up as a difference in the comparison.
std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find("\r\n", begin);
    if (end == std::string::npos) {
      // ADD_FAILURE marks the test as failed but lets it go on; a fatal ASSERT cannot be used in a
      // function that returns a value. The unfinished rest is reported and left out of the result.
      ADD_FAILURE() << "text does not end with CR LF: [" << text.substr(begin) << "]";
      break;
    }
    out.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  return out;
}

// The lines of Table 4.`file`, 1 to 3.
std::vector<std::string> table(const BuildConfig& config, const Plan& p, int file) {
  Tables tables;
  write_tables(config, p, tables);
  Printer& printer = file == 1 ? tables.factors : file == 2 ? tables.array : tables.log;
  return crlf_lines(printer.take());
}

// The text at 1-based print column `column`.
std::string at(const std::string& line, int column, std::size_t length) {
  // substr throws when it starts beyond the end, so a short line gives a text that matches no
  // expectation. A line that ends inside the field just gives fewer characters.
  if (line.size() < static_cast<std::size_t>(column - 1)) return "<line too short>";
  return line.substr(column - 1, length);
}

// `width` counts the whole line: four blanks and two bars take 6 places, so rule(82) has 76 dashes
// and its closing bar stands in column 82.
std::string rule(int width) { return "    |" + std::string(width - 6, '-') + "|"; }
std::string empty_box(int width) { return "    |" + std::string(width - 6, ' ') + "|"; }

TEST(FactorsTable, FiveFactorsWithATwoLevelFirstFactor) {
  const std::vector<std::string> expected = {
      "           TABLE 4.1 CONTROL FACTORS AND THEIR LEVELS          ",
      "    |----------------------------------------------------|",
      "    |                                LEVEL               |",
      "    |                                                    |",
      "    | CONTROL FACTOR        1          2          3      |",
      "    |                                                    |",
      "    |----------------------------------------------------|",
      "    |                                                    |",
      // The third level text of the two-level factor is blank.
      "    | A.   DESC A          A1LV       A2LV               |",
      "    | B.   DESC B          B1LV       B2LV       B3LV    |",
      "    | C.   DESC C          C1LV       C2LV       C3LV    |",
      "    | D.   DESC D          D1LV       D2LV       D3LV    |",
      "    | E.   DESC E          E1LV       E2LV       E3LV    |",
      "    |                                                    |",
      "    |----------------------------------------------------|",
      "",
  };
  EXPECT_EQ(table(config_8factor(), make_plan(5, 2), 1), expected);
}

// The table has 8 lines above the factors and 3 below them, hence 11 + NF. The width check leaves
// out the first and last lines, the title and the empty line, which are not boxed to 58 columns.
TEST(FactorsTable, SameInBothBuildsAndOneLinePerFactor) {
  for (int nf : {5, 6, 7}) {
    const Plan p = make_plan(nf, 3);
    const std::vector<std::string> lines8 = table(config_8factor(), p, 1);
    EXPECT_EQ(lines8, table(config_6factor(), p, 1));
    ASSERT_EQ(lines8.size(), 11u + static_cast<std::size_t>(nf)) << "NF " << nf;
    for (std::size_t i = 1; i + 1 < lines8.size(); ++i)
      EXPECT_EQ(lines8[i].size(), 58u) << "NF " << nf << " line " << i + 1;
  }
}

TEST(FactorsTable, AnEmptyLetterMakesTheLineOneShorter) {
  Plan p = make_plan(5, 3);
  p.factors.factor[2].FLETTER = "";
  // Index 9 is factor 2, after the 8 heading lines and factor 1. The missing letter is not made up
  // with a blank, so the rest of the line, closing bar included, moves one column left.
  EXPECT_EQ(table(config_8factor(), p, 1)[9], "    | .   DESC B          B1LV       B2LV       B3LV    |");
}

TEST(ArrayTable, HeaderRowsAndClosingWithATwoLevelFirstFactor) {
  const std::vector<std::string> lines = table(config_8factor(), make_plan(8, 2), 2);
  // 9 heading lines, 18 experiments and 3 closing lines, so experiment j is at index 8 + j:
  // experiment 1 at 9, experiment 18 at 26. ASSERT stops the test here when the count is wrong,
  // before an index could run past the end.
  ASSERT_EQ(lines.size(), 9u + 18u + 3u);
  const std::vector<std::string> header = {
      "                 TABLE 4.2 L18 ORTHOGONAL ARRAY AND FACTOR ASSIGNMENT              ",
      rule(82),
      "    |                                       Column Numbers and                   |",
      "    |                                       Factor Assignment*                   |",
      "    |            ----------------------------------------------------------------|",
      "    | Expt           1       2       3       4       5       6       7       8   |",
      "    |  No.           A       B       C       D       E       F       G       H   |",
      rule(82),
      empty_box(82),
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), header);
  EXPECT_EQ(lines[9], "    |  1             1       1       1       1       1       1       1       1   |");
  // Experiment 10: the number takes a blank, "10" and a blank; the digits stand in
  // columns 22, 30, ..., 78.
  EXPECT_EQ(lines[18], "    |  10            2       1       1       3       3       2       2       1   |");
  EXPECT_EQ(lines[26], "    |  18            2       3       3       2       1       2       3       1   |");
  EXPECT_EQ(lines[27], empty_box(82));
  EXPECT_EQ(lines[28], rule(82));
  EXPECT_EQ(lines[29], " ");
}

// A three-level first factor cannot use the two-level column 1, so factor f moves to column f + 1.
// A then stands in print column 30 instead of 22, and 7 factors fill the array.
TEST(ArrayTable, ThreeLevelFirstFactorLeavesColumnOneBlank) {
  const std::vector<std::string> lines = table(config_8factor(), make_plan(7, 3), 2);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[6], "    |  No.                   A       B       C       D       E       F       G   |");
}

TEST(ArrayTable, DefaultFactorsShowBlankLettersAndAllColumnsAreListed) {
  const std::vector<std::string> lines = table(config_6factor(), make_plan(5, 2), 2);
  ASSERT_EQ(lines.size(), 30u);
  // E ends in print column 54; the 27 blanks cover columns 55 to 81, where the letters of array
  // columns 6 to 8 would be, and the bar stays in column 82.
  EXPECT_EQ(lines[6], "    |  No.           A       B       C       D       E" + std::string(27, ' ') + "|");
  EXPECT_EQ(lines[18], "    |  10            2       1       1       3       3       2       2       1   |");
}

// Table 4.3 for the numbers of factors of each build.
struct LogCase {
  // Goes only into the name of the test, not into any expectation.
  const char* build;
  const BuildConfig& config;
  int nf;
  int first_levels;
  // Length of every boxed line: 11 columns before the first factor, 12 for each factor and the
  // closing bar. With 8 factors that is 11 + 96 + 1 = 108.
  int width;
  // Column of the blank just before "TABLE 4.3". It is given case by case because it does not
  // follow the width: 6 and 5 factors both have 26.
  int title_column;
};

class ExperimentersLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(ExperimentersLog, ShapeColumnsAndLevelTexts) {
  const LogCase& c = GetParam();
  const Plan p = make_plan(c.nf, c.first_levels);
  const std::vector<std::string> lines = table(c.config, p, 3);
  ASSERT_EQ(lines.size(), 7u + 18u + 3u);

  // "    ." takes 5 columns. For title column 36, 30 blanks follow, the title's own blank is in
  // column 36 and its T in column 37.
  EXPECT_EQ(lines[0], "    ." + std::string(c.title_column - 6, ' ') + " TABLE 4.3 EXPERIMENTER'S LOG");
  EXPECT_EQ(lines[1], rule(c.width));
  EXPECT_EQ(lines[2], "    |Expt" + std::string(c.width - 10, ' ') + "|");
  EXPECT_EQ(lines[4], empty_box(c.width));
  EXPECT_EQ(lines[5], rule(c.width));
  EXPECT_EQ(lines[6], empty_box(c.width));
  EXPECT_EQ(lines[25], empty_box(c.width));
  EXPECT_EQ(lines[26], rule(c.width));
  EXPECT_EQ(lines[27], " ");

  const std::string& names = lines[3];
  EXPECT_EQ(names.size(), static_cast<std::size_t>(c.width));
  EXPECT_EQ(at(names, 1, 10), "    | No. ");
  for (int f = 1; f <= c.nf; ++f) {
    const char letter = static_cast<char>('A' + f - 1);
    // The first description starts in column 12, so factor 8 has columns 96 to 107 and the bar
    // follows in 108.
    EXPECT_EQ(at(names, 12 + 12 * (f - 1), 12), std::string("  DESC ") + letter + "    ");
  }
  EXPECT_EQ(names.back(), '|');

  for (int j = 1; j <= kExperiments; ++j) {
    // 7 heading lines come first, so experiment 1 is at index 7 and experiment 18 at 24.
    const std::string& row = lines[6 + j];
    SCOPED_TRACE("experiment " + std::to_string(j));
    EXPECT_EQ(row.size(), static_cast<std::size_t>(c.width));
    EXPECT_EQ(at(row, 1, 6), "    | ");
    EXPECT_EQ(row.back(), '|');
    for (int f = 1; f <= c.nf; ++f) {
      // The array column the factor was assigned to; a three-level first factor shifts all of them
      // by one, past the two-level column.
      const int column = c.first_levels == 2 ? f : f + 1;
      const char letter = static_cast<char>('A' + f - 1);
      // Level texts start two columns to the right of the description above them. The expected
      // text joins the factor's letter with the level in kL18: factor 2 with level 3 gives "B3LV
      // " in column 26.
      EXPECT_EQ(at(row, 14 + 12 * (f - 1), 6),
                std::string(1, letter) + std::to_string(kL18[j][column]) + "LV  ");
    }
  }
}

// Each build is run with both numbers of factors for which it has a log: 8 and 7, or 6 and 5.
INSTANTIATE_TEST_SUITE_P(
    BothBuilds, ExperimentersLog,
    ::testing::Values(LogCase{"robust8", config_8factor(), 8, 2, 108, 36},
                      LogCase{"robust8", config_8factor(), 7, 3, 96, 31},
                      LogCase{"robust8", config_8factor(), 7, 2, 96, 31},
                      LogCase{"robust6", config_6factor(), 6, 3, 84, 26},
                      LogCase{"robust6", config_6factor(), 6, 2, 84, 26},
                      LogCase{"robust6", config_6factor(), 5, 3, 72, 26}),
    [](const auto& info) {
      // GoogleTest needs a different name for each case, made of letters, digits and underscores.
      // The level count has to be in it, since 7 factors occur twice with robust8, as
      // robust8_nf7_first3 and robust8_nf7_first2.
      return std::string(info.param.build) + "_nf" + std::to_string(info.param.nf) + "_first" +
             std::to_string(info.param.first_levels);
    });

// The expected lines are written out rather than built from kL18, so an error in the array or in
// the column arithmetic above would show here.
TEST(ExperimentersLog, EightFactorsWhole) {
  const std::vector<std::string> lines = table(config_8factor(), make_plan(8, 2), 3);
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], "    .                               TABLE 4.3 EXPERIMENTER'S LOG");
  EXPECT_EQ(lines[3],
            "    | No.    DESC A      DESC B      DESC C      DESC D      DESC E      DESC F "
            "     DESC G      DESC H    |");
  EXPECT_EQ(lines[7],
            "    |  1     A1LV        B1LV        C1LV        D1LV        E1LV        F1LV   "
            "     G1LV        H1LV      |");
  // Factor 8's texts stand from column 98.
  EXPECT_EQ(lines[24],
            "    |  18    A2LV        B3LV        C3LV        D2LV        E1LV        F2LV   "
            "     G3LV        H1LV      |");
  EXPECT_EQ(at(lines[24], 98, 6), "H1LV  ");
}

TEST(ExperimentersLog, SevenThreeLevelFactorsTakeTheirLevelsFromColumnsTwoToEight) {
  const std::vector<std::string> lines = table(config_8factor(), make_plan(7, 3), 3);
  ASSERT_EQ(lines.size(), 28u);
  // Row 1: every level 1. Row 4, columns 2 to 8: 2 1 1 2 2 3 3.
  EXPECT_EQ(at(lines[7], 14, 6), "A1LV  ");
  // Index 10 is experiment 4. Had A been read from column 1, it would show level 1 here instead of
  // 2.
  EXPECT_EQ(lines[10],
            "    |  4     A2LV        B1LV        C1LV        D2LV        E2LV        F3LV   "
            "     G3LV      |");
}

// The log exists only for the two numbers of factors of the build; otherwise file 3 holds
// nothing but the final " " (its title block comes from the report file set).
TEST(ExperimentersLog, OtherNumbersOfFactorsGiveOnlyTheFinalBlankLine) {
  struct Case {
    const BuildConfig& config;
    int nf;
    int first_levels;
  };
  for (const Case& c : {Case{config_8factor(), 6, 2}, Case{config_8factor(), 5, 3},
                        Case{config_6factor(), 8, 2}, Case{config_6factor(), 7, 3}}) {
    Tables tables;
    write_tables(c.config, make_plan(c.nf, c.first_levels), tables);
    // Compares the raw text, not lines, so that anything the header and row calls added to the log
    // would be seen.
    EXPECT_EQ(tables.log.take(), " \r\n") << c.config.module_name << " NF " << c.nf;
  }
}

}  // namespace
}  // namespace robust
