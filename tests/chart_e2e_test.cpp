// The factor-effect chart in whole runs: written as 25 text rows into a scripted transcript,
// and shown on the alternate screen of a pseudo-terminal until a key is pressed.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/pty_harness.h"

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

RunResult run_with_chart(std::vector<std::string> args = {}) {
  return run({.program = robust8(),
              .args = std::move(args),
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

// --chart-braille and --chart-dots choose the cells whatever the locale says.
TEST(ChartE2e, TheOptionsChooseTheCellsOverTheLocale) {
  struct Case {
    const char* locale;
    const char* option;
    std::string left, right;  // the cells of a tick point
  };
  const Case cases[] = {
      {"C", "--chart-braille", "\xE2\xA1\x80", "\xE2\xA2\x80"},
      {"C.UTF-8", "--chart-dots", ".", "."},
  };
  for (const Case& c : cases) {
    ScopedLocale locale(c.locale);
    RunResult r = run_with_chart({c.option});
    EXPECT_EQ(r.exit_status, 0) << r.transcript;
    const std::vector<std::string> rows = chart_rows(lines(r.transcript));
    ASSERT_EQ(rows.size(), 25u) << c.option;
    EXPECT_EQ(rows[16], tick_row(c.left, c.right)) << c.option;
  }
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

using pty::PtyExit;
using pty::PtyRun;
using pty::PtySpec;

// A run of robust8 on a pseudo-terminal, in a fresh folder holding the fixture files.
PtySpec chart_on_a_terminal() {
  PtySpec spec;
  spec.command = {robust8()};
  spec.files = {{"CHRT.PAR", kParameterFile}, {"CHRT.DAT", data_file()}};
  return spec;
}

void expect_terminal_as_found(const PtyRun& run) {
  EXPECT_TRUE(pty::same_modes(run.modes_now(), run.modes_before()))
      << pty::mode_difference(run.modes_now(), run.modes_before());
}

// Answers the dialogue up to the chart: chart wanted, the fixture files, smaller-the-better.
void answer_up_to_the_verdict(PtyRun& run) {
  ASSERT_TRUE(run.answer({{pty::kChartQuestion, "1\r"},
                          {pty::kKado8ParameterQuestion, "CHRT.PAR\r"},
                          {"'CHRT.DAT'\n? ", "\r"},
                          {pty::kSnTypeQuestion, "1\r"}}));
  ASSERT_TRUE(run.expect(" TYPE A <CR> OR <ENTER> TO PROCEED")) << run.screen();
}

// Ends that do not pass through the switch to text mode still leave the alternate screen
// before their report.
TEST(ChartPty, EndOfInputAtTheContinuePromptLeavesTheAlternateScreenFirst) {
  PtyRun run(chart_on_a_terminal());
  answer_up_to_the_verdict(run);
  run.type("x");
  ASSERT_TRUE(run.expect("\x1b[?1049h")) << run.screen();
  ASSERT_TRUE(run.expect("A1A2")) << run.screen();
  // The chart's wait drops a key that comes before the wait itself began.
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("k");
  ASSERT_TRUE(run.expect(" TO CONTINUE")) << run.screen();
  ASSERT_TRUE(run.expect("? ")) << run.screen();
  run.type("\x04");  // Ctrl-D on the empty entry
  ASSERT_TRUE(run.expect("\x1b[?1049l")) << run.screen();
  ASSERT_TRUE(run.expect("Input past end of file")) << run.screen();
  ASSERT_TRUE(run.expect("Hit any key to return to system")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();  // the wait drops keys that come before it
  run.type("\r");
  EXPECT_EQ(run.wait().exit_status, 1) << run.screen();
  expect_terminal_as_found(run);
}

TEST(ChartPty, CtrlCDuringTheChartLeavesTheAlternateScreenFirst) {
  PtyRun run(chart_on_a_terminal());
  answer_up_to_the_verdict(run);
  run.type("x");
  ASSERT_TRUE(run.expect("\x1b[?1049h")) << run.screen();
  ASSERT_TRUE(run.expect("A1A2")) << run.screen();
  run.type("\x03");
  ASSERT_TRUE(run.expect("\x1b[?1049l")) << run.screen();
  ASSERT_TRUE(run.expect(" Break")) << run.screen();
  const PtyExit end = run.wait();
  EXPECT_EQ(end.exit_status, -1);
  EXPECT_EQ(end.signal, SIGINT);
  expect_terminal_as_found(run);
}

// The level labels of text row 20 (A1 A2, then B to H and B again, W = 7 columns apart from
// column 10) in a window `scale` times 80 x 25: each at the scaled place of its column.
std::string label_row(int scale) {
  std::string row;
  auto put = [&](const std::string& label, int column) {
    const std::size_t at = static_cast<std::size_t>((column - 1) * scale);
    if (row.size() < at) row.resize(at, ' ');
    row += label;
  };
  const std::string groups = "ABCDEFGHB";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const int column = 10 + 7 * static_cast<int>(g);
    for (int level = 1; level <= (g == 0 ? 2 : 3); ++level)
      put(groups.substr(g, 1) + std::to_string(level), column + 2 * (level - 1));
  }
  return row;
}

// Drawn for the window's size when it is shown and again at every resize, a small window
// showing the size needed instead; the key still ends the wait, and the continue entry under
// the chart is drawn again with it.
TEST(ChartPty, TheChartFillsTheWindowAndFollowsItsSize) {
  PtySpec spec = chart_on_a_terminal();
  spec.environment = {{"LC_ALL", "C"}};
  spec.columns = 160;
  spec.rows = 50;
  PtyRun run(spec);
  answer_up_to_the_verdict(run);
  run.type("x");
  ASSERT_TRUE(run.expect("\x1b[?1049h")) << run.screen();
  // Twice the size: text row r at row 2r - 1, column c at 2c - 1.
  ASSERT_TRUE(run.expect("\x1b[3;1H    -10  dB")) << run.screen();
  ASSERT_TRUE(run.expect("\x1b[5;1H" + std::string(136, ' ') + "A1")) << run.screen();
  ASSERT_TRUE(run.expect("\x1b[25;1H" + std::string(136, ' ') + "A2")) << run.screen();
  ASSERT_TRUE(run.expect("\x1b[27;1H    -90  dB")) << run.screen();
  ASSERT_TRUE(run.expect("\x1b[39;1H" + label_row(2) + "\x1b[43;1H")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();

  run.resize(60, 20);
  ASSERT_TRUE(run.expect("\x1b[H\x1b[2J THE CHART NEEDS 80 x 25, THE WINDOW IS 60 x 20\n"))
      << run.screen();
  run.resize(80, 25);
  ASSERT_TRUE(run.expect("\x1b[H\x1b[2J")) << run.screen();
  ASSERT_TRUE(run.expect("\x1b[20;1H" + label_row(1) + "\x1b[22;1H")) << run.screen();
  EXPECT_EQ(label_row(1), "         A1A2   B1B2B3 C1C2C3 D1D2D3 E1E2E3 F1F2F3 G1G2G3 H1H2H3 B1B2B3");
  ASSERT_TRUE(run.await_input()) << run.screen();
  EXPECT_TRUE(run.running());

  run.type("k");
  ASSERT_TRUE(run.expect(" TYPE A <CR>  OR  <ENTER>  TO CONTINUE\n? ")) << run.screen();
  run.type("12");
  ASSERT_TRUE(run.expect("12")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.resize(160, 50);
  ASSERT_TRUE(run.expect("\x1b[39;1H" + label_row(2) + "\x1b[43;1H" +
                         " TYPE A <CR>  OR  <ENTER>  TO CONTINUE\n? 12"))
      << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("\r");
  ASSERT_TRUE(run.expect("\x1b[?1049l")) << run.screen();
  ASSERT_TRUE(run.expect("TAGUCHI METHOD.")) << run.screen();  // the listing
  // The entry was 12, as typed: no "Redo from start".
  EXPECT_EQ(run.screen().find("Redo from start"), std::string::npos) << run.screen();
  run.type("\x03");
  EXPECT_EQ(run.wait().signal, SIGINT);
  expect_terminal_as_found(run);
  const std::string screen = run.screen();
  EXPECT_EQ(screen.find("\x1b[?1049h"), screen.rfind("\x1b[?1049h"));  // entered once
}

TEST(ChartPty, TheChartHasTheAlternateScreenUntilAFreshKey) {
  PtySpec spec = chart_on_a_terminal();
  spec.environment = {{"LC_ALL", "C.UTF-8"}};
  PtyRun run(spec);
  answer_up_to_the_verdict(run);
  // This key ends the verdict's wait and stays typed ahead; the chart must not take it.
  run.type("x");

  ASSERT_TRUE(run.expect("\x1b[?1049h")) << run.screen();
  ASSERT_TRUE(run.expect("\x1b[17;1H")) << run.screen();
  ASSERT_TRUE(run.expect("\xE2\xA1\x80")) << run.screen();  // a Braille tick point in row 17
  ASSERT_TRUE(run.expect("A1A2   B1B2B3 C1C2C3 D1D2D3 E1E2E3 F1F2F3 G1G2G3 H1H2H3 B1B2B3"))
      << run.screen();
  // The cursor under the chart: all is shown.
  ASSERT_TRUE(run.expect("\x1b[22;1H")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  EXPECT_FALSE(run.writes_within(700));  // the chart stays...
  EXPECT_TRUE(run.running());
  run.type("k");                         // ...until a new key, which is read and dropped
  ASSERT_TRUE(run.expect(" TYPE A <CR>  OR  <ENTER>  TO CONTINUE")) << run.screen();
  ASSERT_TRUE(run.expect("? ")) << run.screen();
  run.type("\r");
  ASSERT_TRUE(run.expect("\x1b[?1049l")) << run.screen();
  // Neither key reached the entry: its echo is the empty line.
  {
    const std::string screen = run.screen();
    const std::size_t prompt = screen.rfind(" TO CONTINUE");
    const std::size_t left = screen.rfind("\x1b[?1049l");
    const std::string entry = screen.substr(prompt, left - prompt);
    EXPECT_EQ(entry.find('x'), std::string::npos) << entry;
    EXPECT_EQ(entry.find('k'), std::string::npos) << entry;
  }

  // The listing's pauses end at this key, which then begins the nominal settings.
  run.type("1");
  ASSERT_TRUE(run.expect(" GIVE  NOMINAL  SETTINGS")) << run.screen();
  ASSERT_TRUE(run.expect("?; ")) << run.screen();
  run.type(",1,1,1,1,1,1,1\r");
  ASSERT_TRUE(run.expect("0,0,0,0,0,0,0,0")) << run.screen();
  run.type("0,0,0,0,0,0,0,0\r");
  ASSERT_TRUE(run.expect(" TYPE <CR> OR <ENTER> TO END THE SESSION")) << run.screen();
  run.type("\r");
  ASSERT_TRUE(run.expect("Hit any key to return to system")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();  // the wait drops keys that come before it
  run.type("\r");
  EXPECT_EQ(run.wait().exit_status, 0) << run.screen();
  expect_terminal_as_found(run);
  // The alternate screen was entered and left once in the whole run.
  const std::string screen = run.screen();
  EXPECT_EQ(screen.find("\x1b[?1049h"), screen.rfind("\x1b[?1049h"));
  EXPECT_EQ(screen.find("\x1b[?1049l"), screen.rfind("\x1b[?1049l"));
}

}  // namespace
}  // namespace robust::e2e
