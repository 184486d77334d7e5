// Runs a built program on a pseudo-terminal in a fresh temporary folder, as a person at a
// terminal would: keys are typed with their timing, the screen output is read as it comes,
// and after the run the exit status (or the signal that ended it), the files left in the
// folder and the terminal's modes are there to check.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace robust::pty {

struct PtySpec {
  // The command, argv[0] first; run as it stands (no shell), in the folder.
  std::vector<std::string> command;
  std::map<std::string, std::string> files;   // written into the folder before the run
  std::vector<std::string> example_files;     // copied from examples/ before the run
  // Set in the program's environment on top of the one it inherits (LC_ALL, TERM ...).
  std::map<std::string, std::string> environment;
  int columns = 80;
  int rows = 25;
  // Changes the terminal's modes before the program starts (default: as a new pty has them).
  std::function<void(termios&)> set_up_modes;
  // Runs the command as a shell runs a foreground job: in a process group of its own under
  // a session leader that owns the terminal, which takes the terminal back when the job
  // stops and gives it to the job again to resume it (stopped(), resume()). Without it the
  // program leads a process group the system counts as orphaned, where a stop by SIGTSTP is
  // discarded.
  bool as_job = false;
};

// The ends of the dialogue's first questions as a terminal shows them, up to the prompt.
inline const std::string kChartQuestion = "  1    OR     0 (DEFAULT)\n? ";
inline const std::string kKado8ParameterQuestion = "'KADO8.PAR' \n? ";  // robust8's default
inline const std::string kKado8DataQuestion = "'KADO8.DAT'\n? ";
inline const std::string kSnTypeQuestion =
    "     TYPE --> 1 (DEFAULT)    TYPE --> 2            TYPE --> 3      \n? ";

// One step of a dialogue on the terminal: once `question` is shown, `keys` are typed.
struct Answer {
  std::string question;
  std::string keys;
};

struct PtyExit {
  int exit_status = -1;  // -1 when ended by a signal
  int signal = 0;        // the signal that ended it, 0 if none
  bool timed_out = false;
};

class PtyRun {
 public:
  explicit PtyRun(const PtySpec& spec);
  ~PtyRun();  // kills the program if it still runs, removes the folder
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Types `keys`, all at once.
  void type(const std::string& keys);
  // Types `keys` one byte after the other, `gap_ms` apart.
  void type_slowly(const std::string& keys, int gap_ms);
  static void sleep_ms(int ms);

  // Waits until `text` appears in the screen output after what earlier expects matched;
  // false after `timeout_ms`. The screen output has CR LF turned into LF.
  bool expect(const std::string& text, int timeout_ms = 10000);
  // Each answer of `script` in turn: its question expected, then its keys typed. Fails at
  // the first question that does not come, naming it, with the screen.
  testing::AssertionResult answer(const std::vector<Answer>& script);
  // Waits until the program (or a process it started) sleeps reading the terminal, so that
  // the next key comes to the wait it is meant for; reads the screen output meanwhile. False
  // after `timeout_ms`. Where the system does not show it, waits a fixed time instead.
  bool await_input(int timeout_ms = 10000);
  // Reads whatever comes within `quiet_ms`.
  void settle(int quiet_ms = 100);
  // Reads for `ms` and tells whether anything at all was written meanwhile.
  bool writes_within(int ms);
  // All screen output so far (CR LF as LF) and all of it as the terminal got it.
  std::string screen() const;
  const std::string& raw_screen() const { return raw_; }

  // Sends `signo` to the program (as a job: to the job, not the session leader).
  void send_signal(int signo);

  // As a job: waits until the job stops (reading the screen output meanwhile) and tells by
  // which signal; 0 when it did not stop within `timeout_ms` or ended.
  int stopped(int timeout_ms = 10000);
  // As a job: gives the terminal back to the stopped job and continues it, as "fg" does;
  // true once the session leader has seen it run again.
  bool resume(int timeout_ms = 10000);
  // As a job: continues the stopped job and leaves the terminal to the session leader, as
  // "bg" does; true once the session leader has seen it run again.
  bool resume_in_background(int timeout_ms = 10000);
  // Changes the window's size (TIOCSWINSZ); the terminal sends SIGWINCH to the foreground.
  void resize(int columns, int rows);
  // Whether the program still runs (reading its output meanwhile).
  bool running();
  // Waits for the program to end, reading its output; kills it (SIGKILL) after `timeout_ms`.
  PtyExit wait(int timeout_ms = 15000);

  // The terminal's modes before the program started and now.
  const termios& modes_before() const { return before_; }
  termios modes_now() const;

  pid_t pid() const { return pid_; }
  const std::string& folder() const { return folder_; }
  // Every regular file in the folder now.
  std::map<std::string, std::string> files() const;

 private:
  bool read_some(int timeout_ms);
  // The next report of the session leader ('P' pid, 'S' signal, 'C', 'E'), read for up to
  // `timeout_ms` while the screen output is read; '\0' after the time.
  char next_event(int timeout_ms, int* value);
  bool continue_job(char command, int timeout_ms);
  int master_ = -1;
  // As a job: the job's pid, the session leader's reports and the commands to it.
  pid_t job_ = -1;
  int events_ = -1;
  int commands_ = -1;
  std::string event_buffer_;
  int slave_ = -1;  // kept open so the modes can still be read after the program has ended
  pid_t pid_ = -1;
  bool ended_ = false;
  PtyExit exit_;
  std::string raw_;
  std::size_t matched_ = 0;  // offset into screen() after the last expect
  TempFolder root_;
  std::string folder_;
  std::string terminal_;  // the path of the slave side
  termios before_{};
};

// True when the two modes agree in every flag and control character.
bool same_modes(const termios& a, const termios& b);
// The fields that differ, for a failure message.
std::string mode_difference(const termios& a, const termios& b);

}  // namespace robust::pty
