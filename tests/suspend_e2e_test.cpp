// Suspending a run at the terminal and taking it back, as a shell's job control does: Ctrl-Z
// or a SIGTSTP from outside at an entry with text typed, at the wait for a key, at a pause of
// the listing and on the chart. The program must stop with the terminal in the modes it was
// found in and the alternate screen left, take the terminal back when continued (raw mode,
// the chart and the entry drawn again), lose and invent no key, and end the run with the
// same reports as a run that was never stopped.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <map>
#include <string>

#include "tests/e2e_harness.h"
#include "tests/pty_harness.h"

namespace robust::pty {
namespace {

enum class Stop { kCtrlZ, kSigtstp };
enum class Wait { kEntry, kKey, kPause, kChart };

const char* name_of(Stop how) { return how == Stop::kCtrlZ ? "Ctrl-Z" : "SIGTSTP"; }

const char* name_of(Wait where) {
  switch (where) {
    case Wait::kEntry: return "an entry with text typed";
    case Wait::kKey: return "the wait for a key";
    case Wait::kPause: return "a pause of the listing";
    case Wait::kChart: return "the chart";
  }
  return "?";
}

const std::string kNominal = "1,2,2,2,2,2,2,2";
const std::string kOptimum = "1,3,1,2,3,3,3,3";
const std::string kZeros = "0,0,0,0,0,0,0,0";

PtySpec kado8_job() {
  PtySpec spec;
  spec.command = {e2e::robust8()};
  spec.example_files = {"KADO8.PAR", "KADO8.DAT"};
  spec.environment = {{"LC_ALL", "C.UTF-8"}};
  spec.as_job = true;
  return spec;
}

// The report files of the same answers given to a scripted run, which never waits.
std::map<std::string, std::string> uninterrupted_reports(bool chart) {
  const e2e::RunResult r = e2e::run(
      {.program = e2e::robust8(),
       .input = std::string(chart ? "1" : "0") + "\n\n\n1\n\n" + kNominal + "\n" + kOptimum +
                "\n" + kZeros + "\n",
       .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(r.exit_status, 0) << r.transcript;
  std::map<std::string, std::string> reports;
  for (const auto& [name, content] : r.files)
    if (name.ends_with(".OUT")) reports[name] = e2e::mask_clock(content);
  return reports;
}

std::map<std::string, std::string> reports_of(const PtyRun& run) {
  std::map<std::string, std::string> reports;
  for (const auto& [name, content] : run.files())
    if (name.ends_with(".OUT")) reports[name] = e2e::mask_clock(content);
  return reports;
}

bool raw_mode(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

void expect_terminal_as_found(const PtyRun& run) {
  EXPECT_TRUE(same_modes(run.modes_now(), run.modes_before()))
      << mode_difference(run.modes_now(), run.modes_before());
}

// Stops the waiting program `how`, checks it is stopped with the terminal as it was found,
// and continues it. Returns the screen output from the stop on, once `redrawn` has appeared
// in it.
std::string stop_and_resume(PtyRun& run, Stop how, const std::string& redrawn) {
  const std::size_t before = run.raw_screen().size();
  if (how == Stop::kCtrlZ) {
    run.type("\x1a");
  } else {
    run.send_signal(SIGTSTP);
  }
  EXPECT_EQ(run.stopped(), SIGTSTP) << run.screen();
  run.settle(50);
  expect_terminal_as_found(run);
  const std::string at_stop = run.raw_screen().substr(before);
  const std::size_t resumed_at = run.raw_screen().size();
  EXPECT_TRUE(run.resume());
  EXPECT_TRUE(run.expect(redrawn)) << run.screen();
  run.settle(50);
  EXPECT_TRUE(raw_mode(run.modes_now())) << "raw mode again after the resume";
  return at_stop + "|" + run.raw_screen().substr(resumed_at);
}

// A whole run on the example with a stop at `where`; each answer as the README gives it.
void run_with_a_stop(Stop how, Wait where) {
  const bool chart = where == Wait::kChart;
  PtyRun run(kado8_job());
  ASSERT_TRUE(run.answer({{kChartQuestion, chart ? "1\r" : "0\r"},
                          {kKado8ParameterQuestion, "\r"}, {kKado8DataQuestion, "\r"}}));
  ASSERT_TRUE(run.expect(kSnTypeQuestion)) << run.screen();
  if (where == Wait::kEntry) {
    run.type("1");
    ASSERT_TRUE(run.expect("1")) << run.screen();
    ASSERT_TRUE(run.await_input()) << run.screen();
    const std::string shown = stop_and_resume(run, how, "\r\x1b[K? 1");
    // The shell's report of the stop goes on a line of its own; then the prompt and the
    // typed text are shown again, the cursor after them.
    EXPECT_EQ(shown, "\r\n|\r\x1b[K? 1") << shown;
    run.type("\r");
  } else {
    run.type("1\r");
  }
  ASSERT_TRUE(run.expect(" TYPE A <CR> OR <ENTER> TO PROCEED\n")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  if (where == Wait::kKey) {
    stop_and_resume(run, how, "\r\x1b[K");
    // The stop is no key: the wait goes on.
    EXPECT_FALSE(run.expect(" MAXFACT", 500)) << run.screen();
  }
  run.type("\r");  // the key is kept for the continue entry, or dropped by the chart
  if (chart) {
    ASSERT_TRUE(run.expect("\x1b[?1049h")) << run.screen();
    ASSERT_TRUE(run.expect("A1A2")) << run.screen();
    ASSERT_TRUE(run.await_input()) << run.screen();
    const std::string shown = stop_and_resume(run, how, "A1A2");
    EXPECT_TRUE(shown.starts_with("\x1b[?1049l|\x1b[?1049h\x1b[H\x1b[2J")) << shown;
    EXPECT_TRUE(shown.ends_with("\x1b[22;1H")) << shown;  // the cursor under the chart
    ASSERT_TRUE(run.await_input()) << run.screen();
    EXPECT_FALSE(run.expect(" TO CONTINUE", 300)) << "the stop is no key for the chart";
    run.type("k");
    ASSERT_TRUE(run.expect(" TYPE A <CR>  OR  <ENTER>  TO CONTINUE\n? ")) << run.screen();
    run.type("\r");
  } else {
    ASSERT_TRUE(run.expect(" TYPE A <CR>  OR  <ENTER>  TO CONTINUE\n? \n")) << run.screen();
  }
  ASSERT_TRUE(run.expect("TAGUCHI METHOD.")) << run.screen();  // the listing of file 1
  ASSERT_TRUE(run.await_input()) << run.screen();               // its pause
  if (where == Wait::kPause) {
    stop_and_resume(run, how, "\r\x1b[K");
    // The pause goes on for the rest of its time: the time stopped does not count.
    EXPECT_FALSE(run.expect("TAGUCHI METHOD.", 1000)) << "the pause ended at the resume";
  }
  // A key ends the pauses and is the nominal entry's Enter, which is asked again.
  run.type("\r");
  ASSERT_TRUE(run.expect(" NOMH?; \n? \n\nRedo from start\n? ", 5000)) << run.screen();
  run.type(kNominal + "\r");
  ASSERT_TRUE(run.expect(" OPTH? else 0,0,0,0,0,0,0,0\n? ")) << run.screen();
  run.type(kOptimum + "\r");
  ASSERT_TRUE(run.expect(" NEWH? else 0,0,0,0,0,0,0,0\n? ")) << run.screen();
  run.type(kZeros + "\r");
  ASSERT_TRUE(run.expect(" TYPE <CR> OR <ENTER> TO END THE SESSION\n")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("x");
  ASSERT_TRUE(run.expect("Hit any key to return to system")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type(" ");
  const PtyExit end = run.wait();
  EXPECT_EQ(end.exit_status, 0) << run.screen();
  expect_terminal_as_found(run);
  EXPECT_EQ(run.screen().find("Redo from start"), run.screen().rfind("Redo from start"))
      << "a key was invented";
  EXPECT_EQ(reports_of(run), uninterrupted_reports(chart));
}

TEST(SuspendE2e, AStopAtEveryKindOfWait) {
  for (Wait where : {Wait::kEntry, Wait::kKey, Wait::kPause, Wait::kChart}) {
    for (Stop how : {Stop::kCtrlZ, Stop::kSigtstp}) {
      SCOPED_TRACE(std::string(name_of(how)) + " at " + name_of(where));
      run_with_a_stop(how, where);
      if (HasFatalFailure()) return;
    }
  }
}

// Keys typed around the Ctrl-Z in one go reach the entry in their order, the Ctrl-Z none.
TEST(SuspendE2e, KeysTypedAroundTheCtrlZAreKept) {
  PtyRun run(kado8_job());
  ASSERT_TRUE(run.answer({{kChartQuestion, "0\r\r\r"}}));
  ASSERT_TRUE(run.expect("TYPE --> 3      \n? ")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("1\x1a" "2");
  ASSERT_EQ(run.stopped(), SIGTSTP) << run.screen();
  ASSERT_TRUE(run.resume());
  ASSERT_TRUE(run.expect("? 12")) << run.screen();  // drawn again, then the 2 typed ahead
  run.type("\r");
  // 12 is out of range: both lines of the question again, no "Redo from start".
  ASSERT_TRUE(run.expect("TYPE --> 3      \n? ")) << run.screen();
  EXPECT_EQ(run.screen().find("Redo from start"), std::string::npos) << run.screen();
  run.type("\x03");
  EXPECT_EQ(run.wait().signal, SIGINT);
  expect_terminal_as_found(run);
}

// Continued in the background ("bg"), the program stops again as soon as it would take the
// terminal (SIGTTOU), and takes it once it is in the foreground again.
TEST(SuspendE2e, ContinuedInTheBackgroundItWaitsForTheForeground) {
  PtyRun run(kado8_job());
  ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
  run.type("12");
  ASSERT_TRUE(run.expect("12")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("\x1a");
  ASSERT_EQ(run.stopped(), SIGTSTP) << run.screen();
  ASSERT_TRUE(run.resume_in_background());
  ASSERT_EQ(run.stopped(), SIGTTOU) << run.screen();
  expect_terminal_as_found(run);
  ASSERT_TRUE(run.resume());
  ASSERT_TRUE(run.expect("\r\x1b[K? 12")) << run.screen();
  run.settle(50);
  EXPECT_TRUE(raw_mode(run.modes_now()));
  run.type("\r");
  ASSERT_TRUE(run.expect("'KADO8.PAR' \n? ")) << run.screen();
  run.type("\x03");
  EXPECT_EQ(run.wait().signal, SIGINT);
  expect_terminal_as_found(run);
}

// Every end after a suspend and resume leaves the terminal as it was found: Ctrl-C, and the
// end of the input with its error report.
TEST(SuspendE2e, TheEndsAfterAResumeLeaveTheTerminalAsFound) {
  for (const std::string& end_key : {std::string("\x03"), std::string("\x04")}) {
    SCOPED_TRACE(end_key == "\x03" ? "Ctrl-C" : "Ctrl-D");
    PtyRun run(kado8_job());
    ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
    ASSERT_TRUE(run.await_input()) << run.screen();
    run.type("\x1a");
    ASSERT_EQ(run.stopped(), SIGTSTP) << run.screen();
    ASSERT_TRUE(run.resume());
    ASSERT_TRUE(run.expect("\r\x1b[K? ")) << run.screen();
    ASSERT_TRUE(run.await_input()) << run.screen();
    run.type(end_key);
    if (end_key == "\x04") {
      ASSERT_TRUE(run.expect("Hit any key to return to system")) << run.screen();
      ASSERT_TRUE(run.await_input()) << run.screen();
      run.type(" ");
      EXPECT_EQ(run.wait().exit_status, 1) << run.screen();
    } else {
      EXPECT_EQ(run.wait().signal, SIGINT) << run.screen();
      EXPECT_TRUE(run.screen().ends_with("? \n Break\n")) << run.screen();
    }
    expect_terminal_as_found(run);
  }
}

// With the output redirected the terminal keeps its own line editing, and Ctrl-Z its
// default action: the shell sees the job stopped, and resumed it reads on; the output is
// that of a run never stopped.
TEST(SuspendE2e, AStopWithTheOutputRedirected) {
  PtySpec spec = kado8_job();
  spec.command = {"/bin/sh", "-c", "exec \"$0\" > out.txt", e2e::robust8()};
  PtyRun run(spec);
  const std::string answers[] = {"0", "", "", "1", "", kNominal, kOptimum, kZeros};
  std::string input;
  for (const std::string& answer : answers) {
    ASSERT_TRUE(run.await_input()) << run.screen();
    if (answer == "1") {  // in the middle of the dialogue, at the SN type entry
      run.type("\x1a");
      ASSERT_EQ(run.stopped(), SIGTSTP) << run.screen();
      ASSERT_TRUE(run.resume());
      ASSERT_TRUE(run.await_input()) << run.screen();
    }
    run.type(answer + "\n");
    input += answer + "\n";
  }
  const PtyExit end = run.wait();
  EXPECT_EQ(end.exit_status, 0) << run.screen();
  expect_terminal_as_found(run);
  const e2e::RunResult scripted = e2e::run(
      {.program = e2e::robust8(), .input = input, .example_files = {"KADO8.PAR", "KADO8.DAT"}});
  EXPECT_EQ(e2e::mask_clock(run.files()["out.txt"]), e2e::mask_clock(scripted.transcript));
}

// A program whose process group has no shell above it (a plain pseudo-terminal fork) is
// not stopped by the system; it takes the terminal back at once and goes on.
TEST(SuspendE2e, WithoutAShellTheRunGoesOn) {
  PtySpec spec = kado8_job();
  spec.as_job = false;
  PtyRun run(spec);
  ASSERT_TRUE(run.expect(kChartQuestion)) << run.screen();
  run.type("1");
  ASSERT_TRUE(run.expect("1")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  run.type("\x1a");
  ASSERT_TRUE(run.expect("\r\x1b[K? 1")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
  EXPECT_TRUE(raw_mode(run.modes_now()));
  run.type("\r");
  ASSERT_TRUE(run.expect("'KADO8.PAR' \n? ")) << run.screen();
  run.type("\x03");
  EXPECT_EQ(run.wait().signal, SIGINT);
  expect_terminal_as_found(run);
}

}  // namespace
}  // namespace robust::pty
