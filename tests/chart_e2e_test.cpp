// The factor-effect chart in whole runs: written as 25 text rows into a scripted transcript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace robust::e2e {
namespace {

// Eight factors, A with two levels. Two observations per experiment, smaller-the-better with
// ideal 0, chosen so that each mean square is a power of ten: MSD = 10^k gives an S/N ratio of
// exactly -10k dB. The ratios are those of a known additive example (15, 14, 13, 10, ...)
// scaled by 10 and shifted by -150: level averages -50 -50 / -20 -50 -80 / -40 -50 -60 / -50
// for D to H; interaction cells -10 -60 -80 and -30 -40 -80; OVMEAN -50, MEANERRSQ 600,
// LEVSE sqrt(600/9) for A and 10 for the others; the chart's range is -90 to -10.
const char* kParameterFile =
    "CHART CHECK RUN\r\n"
    "8\r\n"
    "A,TEMPERATURE,2,LOW,HIGH\r\n"
    "B,SPEED,3,S1,S2,S3\r\n"
    "C,PRESSURE,3,P1,P2,P3\r\n"
    "D,TIME,3,T1,T2,T3\r\n"
    "E,FEED,3,F1,F2,F3\r\n"
    "F,COOLANT,3,C1,C2,C3\r\n"
    "G,TOOL,3,G1,G2,G3\r\n"
    "H,DEPTH,3,H1,H2,H3\r\n"
    "0,0\r\n";

// The observation pair whose mean square is 10^k: a^2 + b^2 = 2 * 10^k.
const char* kPair[10] = {"1,1",       "4,2",        "14,2",        "44,8",        "140,20",
                         "400,200",   "1400,200",   "4000,2000",   "14000,2000",  "44000,8000"};
// S/N of experiment i is -10 k(i).
const int kK[18] = {0, 1, 2, 5, 6, 7, 7, 8, 9, 2, 3, 4, 3, 4, 5, 7, 8, 9};

std::string data_file() {
  std::string s = "NOISE\r\nDB\r\n2\r\n0\r\n";
  for (int k : kK) s += std::string(kPair[k]) + "\r\n";
  return s;
}

// Chart wanted; CHRT.PAR; the default CHRT.DAT; smaller-the-better; Enter to continue; nominal
// settings, then zeros to end the comparison.
const char* kInputWithChart = "1\nCHRT.PAR\n\n1\n\n1,1,1,1,1,1,1,1\n0,0,0,0,0,0,0,0\n";

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* value) {
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", value, 1);
  }
  ~ScopedLocale() {
    if (old_) {
      setenv("LC_ALL", old_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  std::optional<std::string> old_;
};

// The 25 rows the chart wrote after the range line, or fewer when the transcript ends.
std::vector<std::string> chart_rows(const std::vector<std::string>& out) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].rfind("  MAXFACT =", 0) != 0) continue;
    for (std::size_t j = i + 1; j < out.size() && rows.size() < 25; ++j) rows.push_back(out[j]);
    break;
  }
  return rows;
}

RunResult run_with_chart() {
  return run({.program = robust8(),
              .input = kInputWithChart,
              .files = {{"CHRT.PAR", kParameterFile}, {"CHRT.DAT", data_file()}}});
}

// Text row 17 holds only the tick points at y 135, the last pixel row of its cells: group g
// has them at x = 57 g + 24, + 10, + 20 for g = 1 to 9 (group 10 has none). `left` and
// `right` are what a cell shows for a point in its left or right half.
std::string tick_row(const std::string& left, const std::string& right) {
  std::vector<std::string> cells(80, " ");
  for (int g = 1; g <= 9; ++g) {
    for (int k = 0; k <= 2; ++k) {
      const int x = 57 * g + 24 + 10 * k;
      cells[static_cast<std::size_t>(x / 8)] = (x % 8) < 4 ? left : right;
    }
  }
  std::string row;
  for (const std::string& c : cells) row += c;
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST(ChartE2e, TheChartStandsAsTwentyFiveRowsBetweenTheRangeAndThePrompt) {
  ScopedLocale locale("C");
  RunResult r = run_with_chart();
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  const std::vector<std::string> out = lines(r.transcript);
  std::size_t range = 0;
  while (range < out.size() && out[range].rfind("  MAXFACT =", 0) != 0) ++range;
  ASSERT_LT(range, out.size()) << r.transcript;
  EXPECT_EQ(out[range], "  MAXFACT =-10    MINFACT =-90 ");
  ASSERT_LT(range + 26, out.size());
  EXPECT_EQ(out[range + 26], " TYPE A <CR>  OR  <ENTER>  TO CONTINUE");

  const std::vector<std::string> rows = chart_rows(out);
  ASSERT_EQ(rows.size(), 25u);
  // Row 1 holds only the top of the first interaction curve, from (537, 0), in column 68.
  EXPECT_EQ(rows[0], std::string(67, ' ') + ".");
  EXPECT_EQ(rows[1].substr(0, 10), "  -10  dB ");
  EXPECT_EQ(rows[2], std::string(68, ' ') + "A1");
  EXPECT_EQ(rows[7].substr(0, 10), "  -50  dB ");
  EXPECT_EQ(rows[12], std::string(68, ' ') + "A2");
  EXPECT_EQ(rows[13].substr(0, 10), "  -90  dB ");
  EXPECT_EQ(rows[16], tick_row(".", "."));
  EXPECT_EQ(rows[19],
            "         A1A2   B1B2B3 C1C2C3 D1D2D3 E1E2E3 F1F2F3 G1G2G3 H1H2H3 B1B2B3");
  for (int r = 20; r < 25; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r)], "") << r;
  // Outside UTF-8 nothing but ASCII is written.
  for (const std::string& row : rows) {
    for (char c : row) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << row;
  }
}

TEST(ChartE2e, AUtf8LocaleShowsBraillePatterns) {
  ScopedLocale locale("C.UTF-8");
  RunResult r = run_with_chart();
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  const std::vector<std::string> rows = chart_rows(lines(r.transcript));
  ASSERT_EQ(rows.size(), 25u);
  // A point on the last pixel row raises dot 7 (left half) or dot 8 (right half).
  EXPECT_EQ(rows[16], tick_row("\xE2\xA1\x80", "\xE2\xA2\x80"));  // U+2840, U+2880
  EXPECT_EQ(rows[19],
            "         A1A2   B1B2B3 C1C2C3 D1D2D3 E1E2E3 F1F2F3 G1G2G3 H1H2H3 B1B2B3");
}

TEST(ChartE2e, NoChartUnlessAskedFor) {
  ScopedLocale locale("C");
  std::string input = kInputWithChart;
  input[0] = '0';
  RunResult r = run({.program = robust8(),
                     .input = input,
                     .files = {{"CHRT.PAR", kParameterFile}, {"CHRT.DAT", data_file()}}});
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  for (const std::string& line : lines(r.transcript)) {
    EXPECT_EQ(line.find("  dB"), std::string::npos) << line;
    EXPECT_EQ(line.find("A1A2"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace robust::e2e
