// The stop signals at every kind of wait of a run on a terminal: an entry, the additivity
// key wait, a listing pause, the chart's wait, the wait at the end of the session and the
// final "Hit any key to return to system". Each must leave the terminal in the modes it was
// found in, the report files with all that was written before the signal, " Break" on a
// line of its own, and the program ended by that very signal, which a calling shell sees as
// 128 plus the signal number.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/pty_harness.h"

namespace robust::pty {
namespace {

enum class Wait { kEntry, kAdditivity, kListingPause, kChart, kSessionEnd, kFinalKey };

const char* name_of(Wait wait) {
  switch (wait) {
    case Wait::kEntry: return "the nominal settings entry";
    case Wait::kAdditivity: return "the additivity key wait";
    case Wait::kListingPause: return "the pause after listing file 1";
    case Wait::kChart: return "the chart's wait";
    case Wait::kSessionEnd: return "the wait to end the session";
    case Wait::kFinalKey: return "the final wait for a key";
  }
  return "?";
}

const char* name_of_signal(int signo) {
  return signo == SIGINT ? "SIGINT" : signo == SIGTERM ? "SIGTERM" : "SIGHUP";
}

bool with_chart(Wait wait) { return wait == Wait::kChart; }

const std::string kNominal = "1,2,2,2,2,2,2,2";
const std::string kOptimum = "1,1,1,1,1,1,1,1";
const std::string kZeros = "0,0,0,0,0,0,0,0";

// The reports of an earlier run, in the folder before each interrupted run.
constexpr const char* kEarlierReport = "EARLIER RUN\r\n";

PtySpec kado8_run() {
  PtySpec spec;
  spec.command = {e2e::robust8()};
  spec.example_files = {"KADO8.PAR", "KADO8.DAT"};
  for (int n = 1; n <= 9; ++n) spec.files["KADO8" + std::to_string(n) + ".OUT"] = kEarlierReport;
  return spec;
}

// The same run with its input redirected: it does not wait anywhere and leaves the report
// files complete, the reference for what an interrupted run must have kept.
std::map<std::string, std::string> complete_reports(bool chart) {
  static std::map<bool, std::map<std::string, std::string>> done;
  if (!done.contains(chart)) {
    const e2e::RunResult r =
        e2e::run({.program = e2e::robust8(),
                  .input = std::string(chart ? "1" : "0") + "\n\n\n1\n\n" + kNominal + "\n" +
                           kOptimum + "\n" + kZeros + "\n",
                  .example_files = {"KADO8.PAR", "KADO8.DAT"}});
    EXPECT_EQ(r.exit_status, 0) << r.transcript;
    for (const auto& [name, content] : r.files)
      if (name.ends_with(".OUT")) done[chart][name] = e2e::mask_clock(content);
  }
  return done[chart];
}

// Drives the run to `wait` and returns with the program waiting there.
void reach(PtyRun& run, Wait wait) {
  ASSERT_TRUE(run.answer({{kChartQuestion, with_chart(wait) ? "1\r" : "0\r"},
                          {kKado8ParameterQuestion, "\r"},
                          {kKado8DataQuestion, "\r"},
                          {kSnTypeQuestion, "1\r"}}));
  ASSERT_TRUE(run.expect(" TYPE A <CR> OR <ENTER> TO PROCEED\n")) << run.screen();
  if (wait == Wait::kAdditivity) {
    ASSERT_TRUE(run.await_input()) << run.screen();
    return;
  }
  // The key stays typed ahead: with the chart its wait discards it, without the chart it is
  // the Enter of the continue entry.
  run.type("\r");
  if (wait == Wait::kChart) {
    ASSERT_TRUE(run.expect("\x1b[?1049h")) << run.screen();
    ASSERT_TRUE(run.expect("A1A2")) << run.screen();  // the level labels, the chart's last text
    ASSERT_TRUE(run.await_input()) << run.screen();
    return;
  }
  ASSERT_TRUE(run.expect(" TYPE A <CR>  OR  <ENTER>  TO CONTINUE\n? \n")) << run.screen();
  ASSERT_TRUE(run.expect("TAGUCHI METHOD.")) << run.screen();  // the listing of file 1
  ASSERT_TRUE(run.expect("\n|" + std::string(52, '-') + "|\n")) << run.screen();
  if (wait == Wait::kListingPause) {
    ASSERT_TRUE(run.await_input()) << run.screen();
    return;
  }
  // A key ends the pause and the following ones, and is the Enter of the nominal entry,
  // which is empty and asked again.
  run.type("\r");
  ASSERT_TRUE(run.expect(" NOMH?; \n? \n\nRedo from start\n? ", 3000)) << run.screen();
  if (wait == Wait::kEntry) {
    run.type("1,2");  // half an entry
    ASSERT_TRUE(run.expect("1,2")) << run.screen();
    ASSERT_TRUE(run.await_input()) << run.screen();
    return;
  }
  run.type(kNominal + "\r");
  ASSERT_TRUE(run.expect(" OPTH? else 0,0,0,0,0,0,0,0\n? ")) << run.screen();
  run.type(kOptimum + "\r");
  ASSERT_TRUE(run.expect(" NEWH? else 0,0,0,0,0,0,0,0\n? ")) << run.screen();
  run.type(kZeros + "\r");
  ASSERT_TRUE(run.expect(" TYPE <CR> OR <ENTER> TO END THE SESSION\n")) << run.screen();
  if (wait == Wait::kSessionEnd) {
    ASSERT_TRUE(run.await_input()) << run.screen();
    return;
  }
  run.type("x");
  ASSERT_TRUE(run.expect("\n\nSTOP in module QZ18X78  at address 0100:0016\n")) << run.screen();
  ASSERT_TRUE(run.expect("\nHit any key to return to system")) << run.screen();
  ASSERT_TRUE(run.await_input()) << run.screen();
}

std::vector<std::string> crlf_lines_of(const std::map<std::string, std::string>& files,
                                       const std::string& name) {
  const auto file = files.find(name);
  return file == files.end() ? std::vector<std::string>{"<missing>"} : e2e::crlf_lines(file->second);
}

bool before_the_listing(Wait wait) { return wait == Wait::kAdditivity || wait == Wait::kChart; }

// What the report files hold after an interrupt at `wait`: every file closed before the wait
// as the complete run has it; the others a beginning of it, up to a point known from the
// order of the run. Before the listing the earlier run's reports stay as they were and the
// interrupted run's output is kept beside them as .partial; from the listing on the run's
// reports are in place.
void expect_reports_kept(const std::map<std::string, std::string>& raw_files, Wait wait) {
  std::map<std::string, std::string> files;
  const std::string kept_as = before_the_listing(wait) ? ".OUT.partial" : ".OUT";
  for (const auto& [name, content] : raw_files) {
    EXPECT_FALSE(name.ends_with(".tmp")) << name;
    if (before_the_listing(wait) && name.ends_with(".OUT")) {
      EXPECT_EQ(content, kEarlierReport) << name << " of the earlier run";
    }
    if (!before_the_listing(wait)) {
      EXPECT_FALSE(name.ends_with(".partial")) << name;
    }
    if (name.ends_with(kept_as))
      files[name.substr(0, name.size() - kept_as.size()) + ".OUT"] = e2e::mask_clock(content);
  }
  const std::map<std::string, std::string> full = complete_reports(with_chart(wait));
  ASSERT_EQ(files.size(), 9u);
  for (const auto& [name, content] : files) {
    EXPECT_TRUE(full.at(name).starts_with(content)) << name;
    EXPECT_TRUE(content.empty() || content.ends_with("\r\n")) << name << " ends with a whole line";
  }
  std::vector<std::string> whole;  // the files that must be complete
  switch (wait) {
    case Wait::kAdditivity:
      whole = {"KADO81.OUT", "KADO82.OUT", "KADO83.OUT", "KADO84.OUT", "KADO85.OUT"};
      // Table 4.6 and 4.9 hold their headers, file 8 nothing yet; the trace ends with the
      // overall average, shown before the verdict.
      EXPECT_EQ(crlf_lines_of(files, "KADO86.OUT").size(), 4u + 8u);
      EXPECT_EQ(crlf_lines_of(files, "KADO89.OUT").size(), 4u + 9u);
      EXPECT_EQ(files.at("KADO88.OUT"), "");
      EXPECT_TRUE(crlf_lines_of(files, "KADO87.OUT").back().starts_with(" OVERALL AVERAGE = "));
      break;
    case Wait::kChart: {
      whole = {"KADO81.OUT", "KADO82.OUT", "KADO83.OUT", "KADO84.OUT",
               "KADO85.OUT", "KADO86.OUT", "KADO88.OUT", "KADO89.OUT"};
      EXPECT_TRUE(crlf_lines_of(files, "KADO87.OUT").back().starts_with("  MAXFACT ="));
      break;
    }
    case Wait::kEntry:
    case Wait::kListingPause: {
      whole = {"KADO81.OUT", "KADO82.OUT", "KADO83.OUT", "KADO84.OUT",
               "KADO85.OUT", "KADO86.OUT", "KADO88.OUT", "KADO89.OUT"};
      const std::vector<std::string> trace = crlf_lines_of(files, "KADO87.OUT");
      ASSERT_GE(trace.size(), 2u);
      EXPECT_TRUE(std::regex_match(trace[trace.size() - 2],
                                   std::regex("     OPTIMUM  LEVELS  --->   (. [123] ){8}")))
          << trace[trace.size() - 2];
      EXPECT_EQ(trace.back(), "");
      break;
    }
    case Wait::kSessionEnd:
    case Wait::kFinalKey:
      for (const auto& [name, content] : full) whole.push_back(name);
      break;
  }
  for (const std::string& name : whole) EXPECT_EQ(files.at(name), full.at(name)) << name;
}

void expect_terminal_as_found(const PtyRun& run) {
  EXPECT_TRUE(same_modes(run.modes_now(), run.modes_before()))
      << mode_difference(run.modes_now(), run.modes_before());
}

TEST(TerminalFaultsE2e, StopSignalsAtEveryKindOfWait) {
  for (Wait wait : {Wait::kEntry, Wait::kAdditivity, Wait::kListingPause, Wait::kChart,
                    Wait::kSessionEnd, Wait::kFinalKey}) {
    for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(name_of_signal(signo)) + " at " + name_of(wait));
      PtyRun run(kado8_run());
      reach(run, wait);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(run.running()) << "the program waits";
      run.send_signal(signo);
      const PtyExit end = run.wait();
      EXPECT_FALSE(end.timed_out);
      EXPECT_EQ(end.exit_status, -1);
      EXPECT_EQ(end.signal, signo) << run.screen();
      // " Break" stands on a line of its own, after what the wait had shown.
      EXPECT_TRUE(run.expect(" Break\n", 2000)) << run.screen();
      if (wait == Wait::kChart) {
        // Leaving the chart's screen puts the cursor back where it was, at the start of the
        // line after the chart's range; " Break" follows there.
        const std::string& raw = run.raw_screen();
        const std::size_t entered = raw.rfind("\x1b[?1049h");
        ASSERT_NE(entered, std::string::npos);
        EXPECT_TRUE(raw.substr(0, entered).ends_with("\r\n"));
        EXPECT_TRUE(raw.ends_with("\x1b[?1049l Break\r\n")) << raw.substr(raw.size() - 100);
      } else {
        EXPECT_NE(run.screen().find("\n Break\n"), std::string::npos);
      }
      EXPECT_EQ(run.screen().find(" Break"), run.screen().rfind(" Break"));
      if (wait == Wait::kEntry) {
        EXPECT_TRUE(run.screen().ends_with("\n? 1,2\n Break\n"));
      }
      EXPECT_EQ(run.screen().find("Hit any key", run.screen().rfind(" Break")), std::string::npos);
      expect_terminal_as_found(run);
      expect_reports_kept(run.files(), wait);
    }
  }
}

// The program's process, the one child of the shell.
pid_t only_child_of(pid_t shell) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                           "/children");
    pid_t child = 0;
    if (children >> child) return child;
    PtyRun::sleep_ms(10);
  }
  return -1;
}

TEST(TerminalFaultsE2e, AShellSeesTheSignalInTheExitStatus) {
  const struct {
    int signo;
    const char* status;
  } cases[] = {{SIGINT, "status=130"}, {SIGTERM, "status=143"}, {SIGHUP, "status=129"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(name_of_signal(c.signo));
    PtySpec spec = kado8_run();
    spec.command = {"/bin/sh", "-c", "\"$0\"; echo \"status=$?\"", e2e::robust8()};
    PtyRun run(spec);
    reach(run, Wait::kAdditivity);
    if (HasFatalFailure()) return;
    const pid_t program = only_child_of(run.pid());
    ASSERT_GT(program, 0) << "no program under the shell";
    ASSERT_EQ(::kill(program, c.signo), 0);
    // (The shell may report the signal on its own line in between.)
    EXPECT_TRUE(run.expect(" Break\n")) << run.screen();
    EXPECT_TRUE(run.expect(std::string(c.status) + "\n")) << run.screen();
    const PtyExit end = run.wait();
    EXPECT_EQ(end.exit_status, 0) << "the shell itself goes on";
    expect_terminal_as_found(run);
    expect_reports_kept(run.files(), Wait::kAdditivity);
  }
}

}  // namespace
}  // namespace robust::pty
