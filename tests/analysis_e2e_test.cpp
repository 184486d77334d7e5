// The observations and the analysis, end to end: Tables 4.4, 4.5, 4.6 and 4.9, the pooling
// report (file 8), the trace (file 7) and the console lines of the verdict, for runs whose
// figures are worked out by hand.
//
// The fixtures make every S/N ratio a whole multiple of 10 dB. Smaller-the-better with three
// observations: distances d from the ideal value with sum(d*d) / 3 = 10^u give -10u dB
// ((1,1,1), (1,2,5), (10,10,10), (10,20,50), ... for u = 0, 1, 2, 3, ...). The fourth form
// with a mean of 10^u gives 10u dB. The level of experiment j in an L18 column is that of the
// array below, so the level averages and sums of squares follow from a few effects per
// column and, for the error, the interaction of columns 1 and 2 (+1 -1 0 / -1 +1 0 per cell),
// which no column carries.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "plan/l18.h"
#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

// A line built by columns: at(c, text) pads with blanks to column c, then writes text.
class Line {
 public:
  explicit Line(std::string start = "") : s_(std::move(start)) {}
  Line& at(int column, const std::string& text) {
    EXPECT_LE(s_.size(), static_cast<std::size_t>(column - 1)) << s_ << " | " << text;
    s_.resize(column - 1, ' ');
    s_ += text;
    return *this;
  }
  Line& add(const std::string& text) {
    s_ += text;
    return *this;
  }
  operator std::string() const { return s_; }

 private:
  std::string s_;
};

std::string num(int v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; }  // with its blank

// The texts of the six-character form for the whole numbers of these fixtures.
std::string six(int v) {
  std::string s = (v < 0 ? "" : " ") + std::to_string(v);
  s.resize(6, ' ');
  return s;
}

std::string parameter_file(const std::string& title, int nf, int first_levels) {
  std::string file = title + "\r\n" + std::to_string(nf) + "\r\n";
  for (int f = 1; f <= nf; ++f) {
    const char letter = static_cast<char>('A' + f - 1);
    const int levels = f == 1 ? first_levels : 3;
    file += std::string(1, letter) + ",SETTING " + letter + "," + std::to_string(levels);
    for (int l = 1; l <= levels; ++l) file += ",L" + std::to_string(l) + letter;
    file += "\r\n";
  }
  return file + "0,0\r\n";
}

std::string label(int f) {
  const char letter = static_cast<char>('A' + f - 1);
  return std::string(1, letter) + ".  SETTING " + letter + " ";
}

std::string level_text(int f, int l) {
  return "L" + std::to_string(l) + static_cast<char>('A' + f - 1) + "   ";
}

struct AnalysisRun {
  RunResult result;
  std::string base;
  // Report file n without its title block (file 8 has none).
  std::vector<std::string> report(int n) const { return lines_of(n, ".OUT"); }
  // What a failed run wrote to report file n, kept beside the reports as BASEn.OUT.partial.
  std::vector<std::string> partial(int n) const { return lines_of(n, ".OUT.partial"); }
  // Whether the run left report files under their own names.
  bool has_reports() const {
    for (int n = 1; n <= 9; ++n)
      if (result.files.contains(base + std::to_string(n) + ".OUT")) return true;
    return false;
  }
  std::vector<std::string> console() const { return lines(result.transcript); }

 private:
  std::vector<std::string> lines_of(int n, const std::string& suffix) const {
    auto it = result.files.find(base + std::to_string(n) + suffix);
    if (it == result.files.end()) return {"<no file " + std::to_string(n) + suffix + ">"};
    std::vector<std::string> lines = crlf_lines(it->second);
    if (n != 8 && lines.size() >= 4) lines.erase(lines.begin(), lines.begin() + 4);
    return lines;
  }
};

// A whole run: no chart, the two files, the SN type, the listing, a nominal entry of level 1
// everywhere and the end of the comparison.
AnalysisRun run_files(const std::string& program, const std::string& base, const std::string& par,
              const std::string& dat, int sn_type, int nf) {
  std::string ones = "1", zeros = "0";
  for (int f = 2; f <= nf; ++f) {
    ones += ",1";
    zeros += ",0";
  }
  const std::string input = "0\n" + base + ".PAR\n\n" + std::to_string(sn_type) + "\n\n" +
                            ones + "\n" + zeros + "\n";
  return {run({.program = program, .input = input,
               .files = {{base + ".PAR", par}, {base + ".DAT", dat}}}),
          base};
}

// Index of the first line equal to `line` from `from` on, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& line, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i] == line) return i;
  return -1;
}

void expect_lines(const std::vector<std::string>& actual, int from,
                  const std::vector<std::string>& expected, const std::string& what) {
  ASSERT_GE(from, 0) << what;
  ASSERT_GE(actual.size(), from + expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(actual[from + i], expected[i]) << what << ", line " << from + i;
}

// ---------------------------------------------------------------------------------------------
// Eight factors, smaller-the-better with the ideal value 1000 and three observations.
// u(j) = 4 + a(column 1) + b(column 2) + c(column 3) - interaction, SNVAL = -10u:
// a = +1, -1; b = +2, 0, -2; c = +1, 0, -1.

const int kUnitsA[18] = {7, 6, 5, 7, 6, 5, 4, 3, 2, 7, 6, 5, 3, 2, 1, 2, 1, 0};

// Observations giving sum(d*d) / 3 = 10^u about 1000; some lie above the ideal value.
const char* const kObservationsA[8] = {"999,1001,999", "999,998,995",  "990,990,1010",
                                       "990,980,950",  "900,900,900",  "900,800,500",
                                       "0,0,2000",     "0,-1000,6000"};
// How Table 4.4 shows them: as read, above the ideal value and below zero too.
const std::vector<std::vector<std::string>> kCellsA = {
    {" 999    ", " 1001   ", " 999    "}, {" 999    ", " 998    ", " 995    "},
    {" 990    ", " 990    ", " 1010   "}, {" 990    ", " 980    ", " 950    "},
    {" 900    ", " 900    ", " 900    "}, {" 900    ", " 800    ", " 500    "},
    {"0      ", "0      ", " 2000   "},    {"0      ", "-1000   ", " 6000   "}};
// The Mean column: |1000 - mean d|, mean d = 1, 8/3, 10, 80/3, 100, 800/3, 1000, 8000/3.
const char* const kMeanA[8] = {" 999  ", " 997.3", " 990  ", " 973.3",
                               " 900  ", " 733.3", " 0    ", " 1666."};

std::string data_a() {
  std::string dat = "THICKNESS\r\nUM\r\n3\r\n1000\r\n";
  for (int u : kUnitsA) dat += std::string(kObservationsA[u]) + "\r\n";
  return dat;
}

class EightFactorRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new AnalysisRun(run_files(robust8(), "EXC", parameter_file("PLATING TRIAL", 8, 2), data_a(),
                             1, 8));
  }
  static void TearDownTestSuite() { delete run_; }
  static AnalysisRun* run_;
};
AnalysisRun* EightFactorRun::run_ = nullptr;

TEST_F(EightFactorRun, ObservationTable) {
  const std::vector<std::string> t = run_->report(4);
  const std::string rule =
      "  |-------------------------------------------------------------------------------|";
  const std::string blank =
      "  |                                                                               |";
  std::vector<std::string> expected = {
      " ",
      " .               TABLE 4.4      THICKNESS   (   THICKNESS  AT TEST POINTS)",
      rule,
      "  |  Expt                                                                         |",
      "  |  No.    1        2        3        4        5        6        7        8      |",
      rule,
      blank};
  for (int j = 1; j <= 18; ++j) {
    const auto& cells = kCellsA[kUnitsA[j - 1]];
    expected.push_back(Line("  | " + num(j)).at(11, cells[0]).at(20, cells[1]).at(29, cells[2])
                           .at(83, "|"));
  }
  expected.insert(expected.end(), {blank, rule, " "});
  EXPECT_EQ(t, expected);
}

TEST_F(EightFactorRun, ObservationTraceAndExtremes) {
  const std::vector<std::string> trace = run_->report(7);
  expect_lines(trace, 0,
               {" TCVALUE( 1 , 1 )= 0 ", " TCVALUE( 1 , 2 )=-1000 ", " TCVALUE( 1 , 3 )= 6000 ",
                " "},
               "file 7");
  const std::vector<std::string> console = run_->console();
  EXPECT_NE(find_line(console,
                      " NUMBER OF OBSERVATIONS PER EXPT = 3   YIDEAL   THICKNESS  = 1000 "),
            -1);
  const std::string extremes = " YMAX =  6000  YMIN = -1000   AND  YIDEAL =  1000 ";
  EXPECT_NE(find_line(console, extremes), -1);
  const int at = find_line(trace, extremes);
  expect_lines(trace, at, {extremes, " ", " SNVAL( 1 )=-70 "}, "file 7 after experiment 18");
}

TEST_F(EightFactorRun, DataSummary) {
  const std::vector<std::string> t = run_->report(5);
  const std::string rule = "    |-------------------------------------------------------------|";
  const std::string blank = "    |                                                             |";
  std::vector<std::string> expected = {
      " ",
      "    .          TABLE 4.5 DATA SUMMARY BY EXPERIMENTS             ",
      rule,
      "    |                  Experiment Condition          THICKNESS    |",
      "    |                          Matrix                             |",
      "    | Expt        ------------------------------   Mean     S/N   |",
      "    |  No.         A   B   C   D   E   F   G   H( UM     )  (dB)  |",
      rule,
      blank};
  for (int j = 1; j <= 18; ++j) {
    Line row("    | " + num(j));
    row.at(15, "    ");
    for (int c = 0; c < 8; ++c) row.add(num(kL18[j][c + 1]) + " ");
    const int u = kUnitsA[j - 1];
    row.add(std::string(kMeanA[u]) + " ").at(60, six(-10 * u)).at(67, "|");
    expected.push_back(row);
  }
  expected.insert(expected.end(), {blank, rule, " "});
  EXPECT_EQ(t, expected);
}

TEST_F(EightFactorRun, AnalysisOfVariance) {
  const std::vector<std::string> t = run_->report(6);
  const std::string rule =
      "|----------------------------------------------------------------------------|";
  std::vector<std::string> expected = {
      " ",
      ".                  TABLE 4.6 ANALYSIS OF    THICKNESS   DATA                       ",
      rule,
      "|                        AVERAGE n by                                        |",
      "|                        Factor Level     Degrees   Sum             Main-    |",
      "|                           (dB)            of       of     Mean   Effect    |",
      "|   Factor            1       2       3   Freedom  Squares  Square   %     F |",
      rule};
  // level averages, DOF, FACTSQ, MEANSQ, EFFPCT, FRATIO; MEANERRSQ = 1200 / 2 = 600
  struct Row {
    std::vector<int> m;
    int dof, factsq, meansq, effpct, fratio;
  };
  const Row rows[8] = {{{-50, -30}, 1, 1800, 1800, 20, 3},      {{-60, -40, -20}, 2, 4800, 2400, 53, 4},
                       {{-50, -40, -30}, 2, 1200, 600, 13, 1},  {{-40, -40, -40}, 2, 0, 0, 0, 0},
                       {{-40, -40, -40}, 2, 0, 0, 0, 0},        {{-40, -40, -40}, 2, 0, 0, 0, 0},
                       {{-40, -40, -40}, 2, 0, 0, 0, 0},        {{-40, -40, -40}, 2, 0, 0, 0, 0}};
  for (int f = 1; f <= 8; ++f) {
    const Row& r = rows[f - 1];
    Line line("|  " + label(f));
    line.at(20, six(r.m[0])).at(28, six(r.m[1]));
    if (r.m.size() == 3) line.at(36, six(r.m[2]));
    line.at(46, num(r.dof)).at(52, six(r.factsq)).at(60, six(r.meansq)).at(68, num(r.effpct))
        .at(72, num(r.fratio)).at(78, "|");
    expected.push_back(line);
    expected.push_back(rule);
  }
  expected.insert(expected.end(),
                  {"", " OVMEAN =-40 ", " ERRSQ = 1200  TOTSUMSQ = 9000  TOTFACTSQ = 7800 ", "",
                   Line(" DEG-FREE FOR ERROR = 2  UNPOOLED ERRSQ = 1200 ")
                       .at(50, "MEAN (UNPOOLED) SQ ERR = 600  "),
                   " WHY NO POOLING OF ERRORS ??????    POOLING WAS POSSIBLE", ""});
  EXPECT_EQ(t, expected);
}

TEST_F(EightFactorRun, VerdictAndPoolingReport) {
  const std::vector<std::string> console = run_->console();
  const int at = find_line(console, " DEGREES OF FREEDOM FOR ERROR = 2 ");
  // 100 * 1200 / (2 * 7800) = 7.6923 %
  expect_lines(console, at,
               {" DEGREES OF FREEDOM FOR ERROR = 2 ",
                " ERRSQ = 1200   MEANERRSQ = 600  TOTSUMSQ = 9000  TOTFACTSQ = 7800 ",
                " ERRSQ = 1200  TOTSUMSQ = 9000  TOTFACTSQ = 7800 ", "", " ++++++", "",
                " ANOVA ERROR IS very low  7.692% INDICATING excellent ADDITIVITY", "",
                " ++++++", "", " TYPE A <CR> OR <ENTER> TO PROCEED"},
               "console");
  std::vector<std::string> pooled;
  for (char letter = 'D'; letter <= 'H'; ++letter)
    pooled.push_back(std::string(" THE  FACTOR ") + letter + "-  SETTING " + letter +
                     "  =  0 % CAN BE POOLED AS ERROR");
  std::vector<std::string> on_console = pooled;
  on_console.push_back(" WHY NO POOLING OF ERRORS ??????   POOLING WAS POSSIBLE");
  expect_lines(console, at + 11, on_console, "console pooling");
  std::vector<std::string> file8 = pooled;
  file8.push_back(" WHY NO POOLING OF ERRORS ??????    POOLING WAS POSSIBLE");
  file8.push_back("");
  EXPECT_EQ(run_->report(8), file8);
}

TEST_F(EightFactorRun, LevelAverageTrace) {
  const std::vector<std::string> trace = run_->report(7);
  const int at = find_line(trace, "MFCT( 1 , 1 )=-50 ");
  ASSERT_GT(at, 0);
  EXPECT_EQ(trace[at - 1], " ");
  expect_lines(trace, at,
               {"MFCT( 1 , 1 )=-50 ", "MFCT( 1 , 2 )=-30 ", "MFCT( 2 , 1 )=-60 ",
                "MFCT( 2 , 2 )=-40 ", "MFCT( 2 , 3 )=-20 ", "MFCT( 3 , 1 )=-50 "},
               "file 7");
  expect_lines(trace, at + 23, {" ", " OVERALL AVERAGE = -40 ", "", "", ""}, "file 7");
}

TEST_F(EightFactorRun, FactorEffectsAndOptimumLevels) {
  const std::vector<std::string> t = run_->report(9);
  const std::string rule =
      "    |-----------------------------------------------------------------------------|";
  const std::string blank =
      "    |                                                                             |";
  std::vector<std::string> expected = {
      " ",
      " .                     TABLE 4.9 SUMMARY OF FACTOR EFFECTS                        ",
      rule,
      "    |                                                         THICKNESS           |",
      blank,
      "    |                                 POOLING          n      Mean     Main       |",
      "    |        Factor      Level        OF ERROR       (dB)    Squares  Effect%  F  |",
      rule,
      blank};
  struct Row {
    std::vector<int> m;
    int optimum, meansq, effpct, fratio;
  };
  const Row rows[8] = {{{-50, -30}, 2, 1800, 20, 3},      {{-60, -40, -20}, 3, 2400, 53, 4},
                       {{-50, -40, -30}, 3, 600, 13, 1},  {{-40, -40, -40}, 1, 0, 0, 0},
                       {{-40, -40, -40}, 1, 0, 0, 0},     {{-40, -40, -40}, 1, 0, 0, 0},
                       {{-40, -40, -40}, 1, 0, 0, 0},     {{-40, -40, -40}, 1, 0, 0, 0}};
  for (int f = 1; f <= 8; ++f) {
    const Row& r = rows[f - 1];
    for (int l = 1; l <= static_cast<int>(r.m.size()); ++l) {
      const std::string mark = l == r.optimum ? "*" : " ";
      Line line(l == 1 ? "    |  " + label(f) : "    |  ");
      line.at(25, mark + level_text(f, l)).at(53, six(r.m[l - 1]));
      if (l == 2)
        line.at(62, six(r.meansq)).at(72, num(r.effpct) + "%").at(78, num(r.fratio));
      expected.push_back(line.at(83, "|"));
    }
  }
  expected.insert(expected.end(),
                  {blank, rule, " ",
                   "     OPTIMUM  LEVELS  --->   A 2  B 3  C 3  D 1  E 1  F 1  G 1  H 1 ", "",
                   "", "", ""});
  EXPECT_EQ(t, expected);

  const std::vector<std::string> trace = run_->report(7);
  const std::string opttext = "     OPTIMUM  LEVELS  --->   A 2 B 3 C 3 D 1 E 1 F 1 G 1 H 1 ";
  const int at = find_line(trace, opttext);
  ASSERT_GE(at, 3);
  expect_lines(trace, at - 3, {"", "", "", opttext, ""}, "file 7");
}

TEST(AnalysisE2e, SixFactorBuildWritesNoOptimumLineForEightFactors) {
  const AnalysisRun r =
      run_files(robust6(), "EXC", parameter_file("PLATING TRIAL", 8, 2), data_a(), 1, 8);
  const std::vector<std::string> t = r.report(9);
  ASSERT_GE(t.size(), 4u);
  // after the closing " " of the table: the three empty lines only
  EXPECT_EQ(std::vector<std::string>(t.end() - 4, t.end()),
            (std::vector<std::string>{" ", "", "", ""}));
  const std::vector<std::string> trace = r.report(7);
  const int at = find_line(trace, " OVERALL AVERAGE = -40 ");
  ASSERT_GE(at, 0);
  expect_lines(trace, at + 1, {"", "", "", "", ""}, "file 7: empty OPTTEXT line");
}

// ---------------------------------------------------------------------------------------------
// Eight factors that all matter, smaller-the-better about 1000 as above: u = 2 + a(column 1)
// + the interaction of columns 1 and 2 + one pattern of +1, 0, -1 per three-level column,
// chosen so that u stays within 0 to 6. FACTSQ = 1800 for A and 1200 for each other factor:
// TOTFACTSQ 10200, ERRSQ 1200, TOTSUMSQ 11400; EFFPCT 16 and 11, none at most 4.

TEST(AnalysisE2e, NothingPoolableGivesTheErrorLine) {
  const int units[18] = {5, 5, 5, 6, 0, 0, 6, 0, 0, 1, 1, 1, 0, 0, 6, 0, 0, 0};
  std::string dat = "THICKNESS\r\nUM\r\n3\r\n1000\r\n";
  for (int u : units) dat += std::string(kObservationsA[u]) + "\r\n";
  const AnalysisRun r =
      run_files(robust8(), "ALL", parameter_file("PLATING TRIAL", 8, 2), dat, 1, 8);
  EXPECT_EQ(r.result.exit_status, 0);

  const std::string error_line =
      " DEG-FREE FOR ERROR = 2  UNPOOLED ERRSQ = 1200    MEAN (UNPOOLED) SQ ERR = 600  ";
  const std::vector<std::string> console = r.console();
  const int at = find_line(console, " TYPE A <CR> OR <ENTER> TO PROCEED");
  expect_lines(console, at + 1,
               {" POOLING OF ERRORS IS     N O T     RECOMMENDED !!!!!!  ", error_line},
               "console pooling");
  EXPECT_EQ(r.report(8),
            (std::vector<std::string>{" POOLING OF ERRORS IS      N O T     RECOMMENDED !!!!!!  ",
                                      error_line, ""}));

  const std::vector<std::string> t6 = r.report(6);
  const int footer = find_line(t6, " OVMEAN =-20 ");
  expect_lines(t6, footer,
               {" OVMEAN =-20 ", " ERRSQ = 1200  TOTSUMSQ = 11400  TOTFACTSQ = 10200 ", "",
                Line(" DEG-FREE FOR ERROR = 2  UNPOOLED ERRSQ = 1200 ")
                    .at(50, "MEAN (UNPOOLED) SQ ERR = 600  "),
                ""},
               "Table 4.6 footer");
  EXPECT_EQ(static_cast<int>(t6.size()), footer + 5) << "no why-no-pooling line";
}

// ---------------------------------------------------------------------------------------------
// Seven three-level factors (column 1 unused), the fourth form, nine observations.
// u(j) = 3 + b(column 2) + b(column 3) + e(column 1), b = +1, 0, -1, e = +1, -1: factors 1 and
// 2 carry 12 units each, the unused column 1 puts 18 into the error: 1800 / (3 * 2400) = 0.25,
// the poor verdict at its limit.

const int kUnitsB[18] = {6, 5, 4, 5, 4, 3, 4, 3, 2, 4, 3, 2, 3, 2, 1, 2, 1, 0};

std::string observations_b(int u) {
  if (u == 0) return "1,1,1,1,1,1,1,1,1";
  if (u == 6) return "1000000,1000000,1000000,1000000,1000000,1000000,1000000,1000000,1000000";
  int p = 1;
  for (int k = 0; k < u; ++k) p *= 10;
  std::string s;
  for (int k = -4; k <= 4; ++k) s += (s.empty() ? "" : ",") + std::to_string(p + k);
  return s;
}

TEST(AnalysisE2e, SevenThreeLevelFactorsNineObservations) {
  std::string dat = "WEAR\r\nMG\r\n9\r\n0\r\n";
  for (int u : kUnitsB) dat += observations_b(u) + "\r\n";
  const AnalysisRun r = run_files(robust8(), "WEAR", parameter_file("WEAR TEST", 7, 3), dat, 4, 7);

  // Table 4.4: the ninth observation on a continuation line, "|" at its column 83
  const std::vector<std::string> t4 = r.report(4);
  ASSERT_GE(t4.size(), 7u + 36u + 3u);
  Line first("  | " + num(1));
  for (int k = 1; k <= 8; ++k) first.at((k - 1) * 9 + 11, " 1000000");
  EXPECT_EQ(t4[7], static_cast<std::string>(first));
  EXPECT_EQ(t4[8], static_cast<std::string>(Line().at(11, " 1000000").at(83, "|")));
  Line second("  | " + num(2));
  for (int k = 1; k <= 8; ++k) second.at((k - 1) * 9 + 11, " " + std::to_string(99995 + k) + " ");
  EXPECT_EQ(t4[9], static_cast<std::string>(second));
  EXPECT_EQ(t4[10], static_cast<std::string>(Line().at(11, " 100004 ").at(83, "|")));
  EXPECT_EQ(t4[42], static_cast<std::string>(Line().at(11, " 1      ").at(83, "|")));

  // Table 4.5: column 1's letter place stays blank
  const std::vector<std::string> t5 = r.report(5);
  ASSERT_GE(t5.size(), 10u);
  EXPECT_EQ(t5[3], "    |                  Experiment Condition            WEAR       |");
  EXPECT_EQ(t5[6], "    |  No.             A   B   C   D   E   F   G( MG     )  (dB)  |");
  ASSERT_GE(t5.size(), 27u);
  // experiment 18: levels 2 3 3 2 1 2 3 1, mean 1, S/N 10 log10(1) = 0
  EXPECT_EQ(t5[26], static_cast<std::string>(
                        Line("    | " + num(18)).at(15, "     2   3   3   2   1   2   3   1  ")
                            .add(" 1     ").at(60, six(0)).at(67, "|")));

  // Table 4.6: seven rows, factor A on column 2, DOFERR 3
  const std::vector<std::string> t6 = r.report(6);
  const std::string rule =
      "|----------------------------------------------------------------------------|";
  ASSERT_EQ(t6.size(), 8u + 14u + 7u);
  for (int f = 1; f <= 7; ++f) {
    const bool effect = f <= 2;
    Line line("|  " + label(f));
    line.at(20, six(effect ? 40 : 30)).at(28, six(30)).at(36, six(effect ? 20 : 30));
    line.at(46, num(2)).at(52, six(effect ? 1200 : 0)).at(60, six(effect ? 600 : 0))
        .at(68, num(effect ? 29 : 0)).at(72, num(effect ? 1 : 0)).at(78, "|");
    EXPECT_EQ(t6[8 + 2 * (f - 1)], static_cast<std::string>(line)) << f;
    EXPECT_EQ(t6[9 + 2 * (f - 1)], rule) << f;
  }
  expect_lines(t6, 22,
               {"", " OVMEAN = 30 ", " ERRSQ = 1800  TOTSUMSQ = 4200  TOTFACTSQ = 2400 ", "",
                Line(" DEG-FREE FOR ERROR = 3  UNPOOLED ERRSQ = 1800 ")
                    .at(50, "MEAN (UNPOOLED) SQ ERR = 600  "),
                " WHY NO POOLING OF ERRORS ??????    POOLING WAS POSSIBLE", ""},
               "file 6 footer");

  const std::vector<std::string> console = r.console();
  EXPECT_NE(find_line(console, " ANOVA ERROR IS rather high  25   % INDICATING poor ADDITIVITY"),
            -1);
  EXPECT_NE(find_line(console, " TYPE A <CR> OR <ENTER> TO PROCEED"), -1);

  // Table 4.9 and the optimum levels of seven factors: no blank after the last entry of OPTTEXT
  const std::vector<std::string> t9 = r.report(9);
  EXPECT_NE(find_line(t9, "     OPTIMUM  LEVELS  --->   A 1  B 1  C 1  D 1  E 1  F 1  G 1 "), -1);
  EXPECT_NE(find_line(r.report(7), "     OPTIMUM  LEVELS  --->   A 1 B 1 C 1 D 1 E 1 F 1 G 1"),
            -1);
}

// ---------------------------------------------------------------------------------------------
// Eight factors, the fourth form, one observation: u = 2 + b(column 2) + interaction with
// b = +1, 0, -1. Error and factor sums of squares are equal: 1200 / (2 * 1200) = 0.5.

TEST(AnalysisE2e, FailureVerdictEndsTheRunEarly) {
  const int units[18] = {4, 4, 4, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1};
  std::string dat = "LIFE\r\nH\r\n1\r\n0\r\n";
  for (int u : units) dat += std::to_string(u == 1 ? 10 : u == 2 ? 100 : u == 3 ? 1000 : 10000) + "\r\n";
  const AnalysisRun r = run_files(robust8(), "LIFE", parameter_file("LIFE TEST", 8, 2), dat, 4, 8);
  EXPECT_EQ(r.result.exit_status, 3) << "no complete analysis";

  const std::vector<std::string> console = r.console();
  const int at = find_line(console, " ANOVA ERROR IS very very high  50   % INDICATING failure OF ADDITIVITY");
  ASSERT_GT(at, 2);
  EXPECT_EQ(console[at - 1], "");
  EXPECT_EQ(console[at - 2], " ++++++");
  expect_lines(console, at,
               {" ANOVA ERROR IS very very high  50   % INDICATING failure OF ADDITIVITY",
                " SOME FACTORS ARE INTERACTING strongly  OR SOME IMPORTANT FACTOR IS not included",
                "", " ++++++", "", " program is going to be aborted as error is TOO HIGH",
                " TYPE <CR> OR <ENTER> "},
               "console");
  EXPECT_EQ(static_cast<int>(console.size()), at + 7) << "nothing after the verdict";

  // what was written stays, all nine files in place: Tables 4.4 and 4.5 complete, Table 4.6
  // and 4.9 headers only, nothing in file 8, the trace up to the overall average
  EXPECT_EQ(r.report(4).size(), 7u + 18u + 3u);
  EXPECT_EQ(r.report(5).size(), 9u + 18u + 3u);
  EXPECT_EQ(r.report(6).size(), 8u);
  EXPECT_EQ(r.report(9).size(), 9u);
  EXPECT_EQ(r.report(8), std::vector<std::string>{});
  EXPECT_EQ(r.report(7).back(), " OVERALL AVERAGE =  20 ");
}

// ---------------------------------------------------------------------------------------------
// Column 2 carries +20, 0, -20 dB; experiment 1 alone is 3 dB off (a mean of 20000 for 10000):
// the error is small, factor B's contribution rounds to 100 %.

TEST(AnalysisE2e, FullContributionMovesTheFRatioToANewLine) {
  std::string dat = "LIFE\r\nH\r\n1\r\n0\r\n";
  for (int j = 1; j <= 18; ++j) {
    const int level = kL18[j][2];
    dat += (j == 1 ? "20000" : level == 1 ? "10000" : level == 2 ? "100" : "1") + std::string("\r\n");
  }
  const AnalysisRun r = run_files(robust8(), "FULL", parameter_file("LIFE TEST", 8, 2), dat, 4, 8);
  const std::vector<std::string> t6 = r.report(6);
  ASSERT_GE(t6.size(), 13u);
  // factor B's row: " 100 " fills columns 68 to 72; the F ratio follows on a new line at 72
  EXPECT_TRUE(t6[10].starts_with("|  B.  SETTING B    40.50   20      0         2  ")) << t6[10];
  EXPECT_EQ(t6[10].substr(67), " 100 ") << t6[10];
  EXPECT_EQ(t6[10].size(), 72u);
  EXPECT_TRUE(std::regex_match(t6[11], std::regex(" {71} [0-9]{4} +\\|"))) << t6[11];
  EXPECT_EQ(t6[11].size(), 78u);
  EXPECT_EQ(t6[12], "|----------------------------------------------------------------------------|");
  // Table 4.9: " 100 %" from column 72
  const std::vector<std::string> t9 = r.report(9);
  ASSERT_GE(t9.size(), 13u);
  EXPECT_EQ(t9[12].substr(71, 6), " 100 %") << t9[12];
}

// ---------------------------------------------------------------------------------------------

TEST(AnalysisE2e, LogarithmOfZeroIsFatal) {
  // Smaller-the-better, ideal 5: experiment 3 hits it with both observations.
  std::string dat = "GAP\r\nMM\r\n2\r\n5\r\n";
  for (int j = 1; j <= 18; ++j) dat += j == 3 ? "5,5\r\n" : "4,6\r\n";
  const AnalysisRun r = run_files(robust8(), "GAP", parameter_file("GAP TEST", 8, 2), dat, 1, 8);
  EXPECT_EQ(r.result.exit_status, 1);
  const std::vector<std::string> console = r.console();
  const int at = find_line(console, "SNVAL( 2 )= 0    ");
  ASSERT_GT(at, 0);
  EXPECT_EQ(console[at - 1], "SNVAL( 1 )= 0    ");
  EXPECT_TRUE(std::regex_match(
      console.back(),
      std::regex("Illegal function call in module QZ18X78  at address 5000:[0-9A-F]{4}")))
      << console.back();
  // The failed run's output is kept as .partial: Table 4.5 with its first two rows, without
  // closing lines.
  EXPECT_FALSE(r.has_reports());
  const std::vector<std::string> t5 = r.partial(5);
  EXPECT_EQ(t5.size(), 9u + 2u);
  EXPECT_EQ(r.partial(7).back(), " SNVAL( 2 )= 0 ");
  EXPECT_EQ(r.partial(4).size(), 7u + 18u + 3u);
}

TEST(AnalysisE2e, CountsOfObservationsThatCannotBeUsed) {
  const struct {
    const char* count_items;
    const char* console_line;
    const char* fault;
  } cases[] = {
      {"11\r\n0", " NUMBER OF OBSERVATIONS PER EXPT = 11  IS OUT OF RANGE (1 TO 10)",
       "Number of observations out of range"},
      {"2.5\r\n0", " NUMBER OF OBSERVATIONS PER EXPT = 2.5  IS NOT A WHOLE NUMBER (1 TO 10)",
       "Number of observations not a whole number"},
      // zeros ahead of the count are skipped: the first observation becomes the count
      {"0\r\n0", " NUMBER OF OBSERVATIONS PER EXPT = 250  IS OUT OF RANGE (1 TO 10)",
       "Number of observations out of range"},
  };
  for (const auto& c : cases) {
    std::string dat = std::string("WEAR\r\nMG\r\n") + c.count_items + "\r\n";
    for (int j = 1; j <= 18; ++j) dat += "250,260\r\n";
    const AnalysisRun r = run_files(robust8(), "CNT", parameter_file("COUNT TEST", 8, 2), dat, 2, 8);
    EXPECT_EQ(r.result.exit_status, 1) << c.count_items;
    const std::vector<std::string> console = r.console();
    const int at = find_line(console, c.console_line);
    ASSERT_GE(at, 0) << c.count_items << "\n" << r.result.transcript;
    EXPECT_TRUE(console.back().starts_with(std::string(c.fault) + " in module QZ18X78  at address 4000:"))
        << console.back();
    EXPECT_EQ(find_line(console, "EXPT NO. =  1 "), -1) << "no observation is read";
    EXPECT_FALSE(r.has_reports());
    EXPECT_EQ(r.partial(4).size(), 7u) << "Table 4.4 holds its header only";
    EXPECT_EQ(r.partial(7), std::vector<std::string>{}) << "no trace line";
  }
}

}  // namespace
}  // namespace robust::e2e
