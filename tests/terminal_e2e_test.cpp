// The programs on a terminal: the screen clear and banner, entries typed with the line
// editor, keys typed ahead, the ends by Ctrl-C, SIGINT, SIGTERM and SIGHUP (the terminal
// as it was found, " Break", the end by the signal) and by Ctrl-D, the waits for a key.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <string>

#include "tests/e2e_harness.h"
#include "tests/pty_harness.h"

namespace robust::pty {
namespace {

const std::string kUp = "\x1b[A";
const std::string kLeft = "\x1b[D";
const std::string kBackspace = "\x7f";
const std::string kCtrlC = "\x03";
const std::string kCtrlD = "\x04";
const std::string kCtrlU = "\x15";

// Eight factors, the first of two levels.
std::string parameter_file() {
  std::string text = "WAFER ETCH TRIAL\r\n8\r\nA,ETCH TIME,2,30 S,45 S\r\n";
  for (char letter = 'B'; letter <= 'H'; ++letter)
    text += std::string(1, letter) + ",SETTING " + letter + ",3,LOW,MEDIUM,HIGH\r\n";
  return text + "0,0\r\n";
}

// Three equal observations per experiment that follow the level of L18 column 2 alone
// (1, 2 and 4 for its levels 1, 2 and 3), except a slightly larger first experiment: the
// factor effects add up with a small error.
std::string data_file() {
  static const int kColumn2[18] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3};
  std::string text = "DIAMETER\r\nMM\r\n3\r\n0\r\n";
  for (int j = 0; j < 18; ++j) {
    const std::string y = j == 0 ? "1.1" : std::to_string(1 << (kColumn2[j] - 1));
    text += y + "," + y + "," + y + "\r\n";
  }
  return text;
}

PtySpec robust8_run() {
  PtySpec spec;
  spec.command = {e2e::robust8()};
  spec.files = {{"WAFER.PAR", parameter_file()}, {"WAFER.DAT", data_file()}};
  return spec;
}

const char* kParameterPrompt = "<CR> TO READ FROM THE DEFAULT FILE 'KADO8.PAR' \n? ";
const char* kDataPrompt = "<CR> TO READ FROM THE DEFAULT FILE 'WAFER.DAT'\n? ";
const char* kSnLines =
    " (1) SMALLER-THE-BETTER  (2) LARGER-THE-BETTER (3) NOMINAL-THE-BEST \n"
    "     TYPE --> 1 (DEFAULT)    TYPE --> 2            TYPE --> 3      \n? ";

// Answers the dialogue up to the SN type question with plain entries.
void answer_up_to_sn_type(PtyRun& run) {
  ASSERT_TRUE(run.answer({{kChartQuestion, "0\r"}, {kParameterPrompt, "WAFER.PAR\r"},
                          {kDataPrompt, "\r"}}));
  ASSERT_TRUE(run.expect(kSnLines)) << run.screen();
}

void expect_terminal_as_found(const PtyRun& run) {
  EXPECT_TRUE(same_modes(run.modes_now(), run.modes_before()))
      << mode_difference(run.modes_now(), run.modes_before());
}

TEST(TerminalE2e, ClearBannerAndEntriesTypedWithTheLineEditor) {
  PtyRun run(robust8_run());
  ASSERT_TRUE(run.expect("  THIS IS VERSION /QZ18X78/ - RELEASE DATE JAN 1995   TODAY "));
  EXPECT_EQ(run.raw_screen().rfind("\x1b[H\x1b[2J", 0), 0u);  // the screen is cleared first
  ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
  // "x" taken back: the entry is the number 0, not a malformed "x0".
  run.type("x" + kBackspace + "0\r");
  ASSERT_TRUE(run.expect(kParameterPrompt)) << run.screen();
  // Backspace in a name: WAFFX -> WAF, then ER.PAR.
  run.type("WAFFX" + kBackspace + kBackspace + "ER.PAR\r");
  ASSERT_TRUE(run.expect(" NF = 8 \n")) << run.screen();
  ASSERT_TRUE(run.expect(kDataPrompt)) << run.screen();
  // Up recalls WAFER.PAR; three Backspaces and DAT make the data file's name.
  run.type(kUp + kBackspace + kBackspace + kBackspace + "DAT\r");
  ASSERT_TRUE(run.expect("WAFER ETCH TRIAL\n\n")) << run.screen();
  ASSERT_TRUE(run.expect(kSnLines)) << run.screen();
  // Left then "-": the entry is -1, out of range, so both lines are shown again
  // (typed as "1-" it would be malformed and answered with "Redo from start").
  run.type("1" + kLeft + "-\r");
  ASSERT_TRUE(run.expect(kSnLines)) << run.screen();
  // Ctrl-U clears the 9: the entry is 2 and is accepted.
  run.type("9" + kCtrlU + "2\r");
  ASSERT_TRUE(run.expect(" NUMBER OF OBSERVATIONS PER EXPT = 3 ")) << run.screen();
  EXPECT_EQ(run.screen().find("Redo from start"), std::string::npos) << run.screen();
  run.send_signal(SIGTERM);
  const PtyExit end = run.wait();
  EXPECT_EQ(end.signal, SIGTERM) << run.screen();
  expect_terminal_as_found(run);
}

// robust8 in the locale `locale`, with the test's files named `base` .PAR and .DAT.
PtySpec named_run(const std::string& base, const std::string& locale) {
  PtySpec spec = robust8_run();
  spec.files = {{base + ".PAR", parameter_file()}, {base + ".DAT", data_file()}};
  spec.environment = {{"LC_ALL", locale}};
  return spec;
}

// No chart, then the parameter file's prompt.
void reach_parameter_prompt(PtyRun& run) {
  ASSERT_TRUE(run.answer({{kChartQuestion, "0\r"}}));
  ASSERT_TRUE(run.expect(kParameterPrompt)) << run.screen();
}

// A name beyond ASCII typed at the prompt, where the locale is UTF-8: the editor takes the
// ü as one character (its Backspace takes the whole of it, Left and Right pass over it) and
// the file of that name opens; the data file's default and the report files carry the name.
TEST(TerminalE2e, ANameBeyondAsciiIsTypedAndOpens) {
  const std::string ue = "\xC3\xBC";
  const std::string base = "D" + ue + "sseldorf_Versuch";
  const std::string right = "\x1b[C";
  PtyRun run(named_run(base, "C.UTF-8"));
  reach_parameter_prompt(run);
  // A byte at a time: the halves of the ü come in reads of their own.
  run.type_slowly("D" + ue + ue + kBackspace + "sseldorf_Versuch.PAR" + kLeft + kLeft + kLeft +
                      kLeft + right + right + right + right + "\r",
                  5);
  ASSERT_TRUE(run.expect(" NF = 8 \n")) << run.screen();
  ASSERT_TRUE(run.expect("<CR> TO READ FROM THE DEFAULT FILE '" + base + ".DAT'\n? "))
      << run.screen();
  // The echo: the second ü drawn and taken back as one column.
  EXPECT_NE(run.raw_screen().find("D" + ue + ue + "\x1b[1D\x1b[K" + "s"), std::string::npos)
      << run.raw_screen();
  EXPECT_EQ(run.screen().find("FILE NOT FOUND"), std::string::npos) << run.screen();
  run.type("\r");
  ASSERT_TRUE(run.expect("WAFER ETCH TRIAL\n\n")) << run.screen();
  ASSERT_TRUE(run.expect(kSnLines)) << run.screen();
  run.type("1\r");
  ASSERT_TRUE(run.expect(" TYPE A <CR> OR <ENTER> TO PROCEED\n")) << run.screen();
  run.send_signal(SIGTERM);
  EXPECT_EQ(run.wait().signal, SIGTERM) << run.screen();
  expect_terminal_as_found(run);
  EXPECT_EQ(run.files().count(base + "1.OUT.partial"), 1u) << "the reports are named after it";
}

// Where the locale is not UTF-8, a byte of its 8-bit code set is a character of its own: a
// name typed in Latin-1 opens the file that the locale shows under that name. Where it is
// UTF-8, the same byte is no character: the bell answers it and the line stays without it.
TEST(TerminalE2e, ANameTypedInAnEightBitLocale) {
  const std::string latin1 = "D\xFCsseldorf";
  PtyRun run(named_run(latin1, "de_DE.ISO-8859-1"));
  reach_parameter_prompt(run);
  run.type("Dx\xFC" + kLeft + kBackspace + "\x1b[Csseldorf.PAR\r");
  ASSERT_TRUE(run.expect(" NF = 8 \n")) << run.screen();
  ASSERT_TRUE(run.expect("<CR> TO READ FROM THE DEFAULT FILE '" + latin1 + ".DAT'\n? "))
      << run.screen();
  run.type(kCtrlC);
  EXPECT_EQ(run.wait().signal, SIGINT);

  PtyRun utf8(named_run(latin1, "C.UTF-8"));
  reach_parameter_prompt(utf8);
  utf8.type("D\xFCsseldorf.PAR\r");
  ASSERT_TRUE(utf8.expect("D\asseldorf.PAR\n FILE NOT FOUND: Dsseldorf.PAR\n")) << utf8.screen();
  ASSERT_TRUE(utf8.expect("Hit any key to return to system")) << utf8.screen();
  ASSERT_TRUE(utf8.await_input()) << utf8.screen();
  utf8.type(" ");
  EXPECT_EQ(utf8.wait().exit_status, 1);
  expect_terminal_as_found(utf8);
}

// Keys typed while the program is busy are not lost, nor shown out of place: each entry
// takes its line from what was typed ahead and echoes it after its own prompt.
TEST(TerminalE2e, KeysTypedBeforeTheirPromptsAreKeptForTheEntries) {
  PtyRun run(robust8_run());
  run.type("0\rWAFER.PAR\r\r");
  ASSERT_TRUE(run.expect(kSnLines)) << run.screen();
  const std::string screen = run.screen();
  EXPECT_NE(screen.find(std::string(kChartQuestion) + "0\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find(std::string(kParameterPrompt) + "WAFER.PAR\n NF = 8 \n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find(std::string(kDataPrompt) + "\nWAFER ETCH TRIAL\n"), std::string::npos)
      << screen;
  run.type(kCtrlC);
  EXPECT_EQ(run.wait().signal, SIGINT);
}

TEST(TerminalE2e, CtrlCAtAnEntryRestoresTheTerminalAndEndsBySigint) {
  PtyRun run(robust8_run());
  ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
  run.type("12");
  ASSERT_TRUE(run.expect("12")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type(kCtrlC);
  const PtyExit end = run.wait();
  EXPECT_FALSE(end.timed_out);
  EXPECT_EQ(end.exit_status, -1);
  EXPECT_EQ(end.signal, SIGINT);
  EXPECT_TRUE(run.expect("\n Break\n")) << run.screen();
  EXPECT_TRUE(run.screen().ends_with("? 12\n Break\n")) << run.screen();
  expect_terminal_as_found(run);
}

// The stop signals, sent at an entry after the report files were opened, on a terminal
// whose modes are not the default ones.
TEST(TerminalE2e, StopSignalsEndTheRunByTheSameSignal) {
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signo);
    PtySpec spec = robust8_run();
    spec.set_up_modes = [](termios& modes) {
      modes.c_lflag &= ~ECHOE;
      modes.c_lflag |= TOSTOP;
      modes.c_iflag &= ~IXON;
    };
    PtyRun run(spec);
    answer_up_to_sn_type(run);
    run.type("3");  // half an entry
    ASSERT_TRUE(run.expect("3")) << run.screen();
    ASSERT_TRUE(run.await_input()) << run.screen();
    run.send_signal(signo);
    const PtyExit end = run.wait();
    EXPECT_EQ(end.signal, signo) << run.screen();
    EXPECT_TRUE(run.expect("\n Break\n")) << run.screen();
    EXPECT_TRUE(run.screen().ends_with("? 3\n Break\n")) << run.screen();
    expect_terminal_as_found(run);
  }
}

// Output redirected: not interactive, the terminal keeps its own line editing and its
// Ctrl-C sends SIGINT, which ends the waiting entry all the same.
TEST(TerminalE2e, CtrlCWithTheOutputRedirected) {
  PtySpec spec = robust8_run();
  spec.command = {"/bin/sh", "-c", "exec '" + e2e::robust8() + "' > out.txt"};
  PtyRun run(spec);
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("0\n");  // echoed by the terminal itself
  ASSERT_TRUE(run.expect("0\n")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();  // at the next entry
  run.type(kCtrlC);
  const PtyExit end = run.wait();
  EXPECT_EQ(end.signal, SIGINT);
  const std::string out = run.files()["out.txt"];
  EXPECT_EQ(out.find("\x1b"), std::string::npos) << out;  // no screen clear, no editing
  EXPECT_NE(out.find("(DEFAULT)\n? 0\n"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("'KADO8.PAR' \n? \n Break\n")) << out;
  expect_terminal_as_found(run);
}

// A terminal types no byte-order mark: with the output redirected, what looks like one at the
// start of the first answer is typed text, shown and refused as such.
TEST(TerminalE2e, ATerminalTypesNoByteOrderMark) {
  PtySpec spec = robust8_run();
  spec.command = {"/bin/sh", "-c", "exec '" + e2e::robust8() + "' > out.txt"};
  PtyRun run(spec);
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("\xEF\xBB\xBF" "0\n");
  ASSERT_TRUE(run.await_input()) << run.screen();  // the question asked again
  run.type(kCtrlC);
  EXPECT_EQ(run.wait().signal, SIGINT);
  const std::string out = run.files()["out.txt"];
  EXPECT_NE(out.find("(DEFAULT)\n? \xEF\xBB\xBF" "0\n\nRedo from start\n? "), std::string::npos)
      << out;
}

// Not a way the program is meant to end, but the terminal must not stay in raw mode.
TEST(TerminalE2e, ACrashStillLeavesTheTerminalAsFound) {
  for (int signo : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(signo);
    PtyRun run(robust8_run());
    ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
    run.send_signal(signo);
    const PtyExit end = run.wait();
    EXPECT_NE(end.exit_status, 0);
    expect_terminal_as_found(run);
  }
}

// Signals that are not a way to stop the run still end it by their default action, and the
// terminal must not stay in raw mode after them either.
TEST(TerminalE2e, OtherEndingSignalsLeaveTheTerminalAsFound) {
  for (int signo : {SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU}) {
    SCOPED_TRACE(signo);
    PtyRun run(robust8_run());
    ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
    run.send_signal(signo);
    const PtyExit end = run.wait();
    EXPECT_EQ(end.signal, signo) << run.screen();
    expect_terminal_as_found(run);
  }
}

TEST(TerminalE2e, AShellSeesStatus130AfterCtrlC) {
  PtySpec spec = robust8_run();
  spec.command = {"/bin/sh", "-c", "'" + e2e::robust8() + "'; echo \"status=$?\""};
  PtyRun run(spec);
  ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
  run.type(kCtrlC);
  EXPECT_TRUE(run.expect(" Break\nstatus=130\n")) << run.screen();
  const PtyExit end = run.wait();
  EXPECT_EQ(end.exit_status, 0);  // the shell itself goes on and ends normally
  expect_terminal_as_found(run);
}

// Ctrl-D on an empty entry is the end of the console input: the error report, then the
// wait for a key on the terminal, then exit status 1.
TEST(TerminalE2e, CtrlDIsTheEndOfTheInput) {
  PtyRun run(robust8_run());
  ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
  run.type("5" + kBackspace + kCtrlD);
  ASSERT_TRUE(run.expect("\nInput past end of file in module QZ18X78  at address 0100:0040\n"))
      << run.screen();
  ASSERT_TRUE(run.expect("\nHit any key to return to system")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();  // it waits for the key
  run.type(" ");
  const PtyExit end = run.wait();
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.signal, 0);
  // The report is on the terminal: no second word of it on standard error.
  EXPECT_EQ(run.screen().find("robust8: "), std::string::npos) << run.screen();
  expect_terminal_as_found(run);
}

// Output redirected, standard error on the terminal: the error report goes to the file, its
// message and cause to the terminal as one line.
TEST(TerminalE2e, AFatalErrorWithTheOutputRedirectedIsSaidOnStandardError) {
  PtySpec spec = robust8_run();
  spec.command = {"/bin/sh", "-c", "exec '" + e2e::robust8() + "' > out.txt"};
  PtyRun run(spec);
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("0\n");
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("NONE.PAR\n");
  ASSERT_TRUE(run.expect("NONE.PAR\nrobust8: File not found: FILE NOT FOUND: NONE.PAR\n"))
      << run.screen();
  const PtyExit end = run.wait();
  EXPECT_EQ(end.exit_status, 1);
  const std::string out = run.files()["out.txt"];
  EXPECT_TRUE(out.ends_with("? NONE.PAR\n FILE NOT FOUND: NONE.PAR\n\nFile not found in module "
                            "QZ18X78  at address 2000:0110\n"))
      << out;
  expect_terminal_as_found(run);
}

TEST(TerminalE2e, CtrlCDuringTheLastWaitStillEndsBySigint) {
  PtyRun run(robust8_run());
  ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
  run.type(kCtrlD);
  ASSERT_TRUE(run.expect("Hit any key to return to system")) << run.screen();
  run.type(kCtrlC);
  const PtyExit end = run.wait();
  EXPECT_EQ(end.signal, SIGINT);
  EXPECT_TRUE(run.expect("\n Break\n")) << run.screen();
  expect_terminal_as_found(run);
}

// A whole run at the terminal, through the waits of the later phases: a key pressed at the
// additivity wait is the first key of the continue entry; a listing pause lasts until a
// key, which stays typed ahead, ends the following pauses at once and reaches the first
// settings entry; the key at the end of the session leads to the stop report, and the last
// wait discards what was typed ahead and takes a fresh key.
TEST(TerminalE2e, AWholeRunThroughItsWaits) {
  PtyRun run(robust8_run());
  answer_up_to_sn_type(run);
  run.type("1\r");
  ASSERT_TRUE(run.expect(" INDICATING excellent ADDITIVITY\n")) << run.screen();
  ASSERT_TRUE(run.expect(" TYPE A <CR> OR <ENTER> TO PROCEED\n")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();  // waits for the key
  run.type("7");
  ASSERT_TRUE(run.expect(" TYPE A <CR>  OR  <ENTER>  TO CONTINUE\n? 7")) << run.screen();
  run.type("\r");
  ASSERT_TRUE(run.expect("\nTAGUCHI METHOD.")) << run.screen();  // the listing of file 1
  ASSERT_TRUE(run.await_input()) << run.screen();                 // its pause
  EXPECT_FALSE(run.expect("TAGUCHI METHOD.", 1500)) << "the pause after file 1 ended early";
  run.type("\r");
  ASSERT_TRUE(run.expect(" NOMH?; \n? \n\nRedo from start\n? ", 3000)) << run.screen();
  run.type("1,1,1,1,1,1,1,1\r");
  ASSERT_TRUE(run.expect(" OPTH? else 0,0,0,0,0,0,0,0\n? ")) << run.screen();
  run.type("1,1,1,1,1,1,1,1\r");
  ASSERT_TRUE(run.expect(" NEWH? else 0,0,0,0,0,0,0,0\n? ")) << run.screen();
  run.type("0,0,0,0,0,0,0,0\r");
  ASSERT_TRUE(run.expect("\n TYPE <CR> OR <ENTER> TO END THE SESSION\n")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("x");
  ASSERT_TRUE(run.expect("\n\nSTOP in module QZ18X78  at address 0100:0016\n")) << run.screen();
  ASSERT_TRUE(run.expect("\nHit any key to return to system")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();  // the x was typed before the wait began
  run.type(" ");
  const PtyExit end = run.wait();
  EXPECT_EQ(end.exit_status, 0) << run.screen();
  expect_terminal_as_found(run);
  EXPECT_EQ(run.files().size(), 11u);  // the two input files and the nine report files
}

}  // namespace
}  // namespace robust::pty
