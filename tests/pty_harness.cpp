/*
 * Forks a command onto a new pseudo-terminal and drives it from the master side. No thread drains
 * the output, so the waiting methods keep calling read_some, which moves it into raw_, where
 * expect searches it. The constructor holds the child at a pipe until the terminal's modes are set
 * and saved. For a job, an extra process leads the session and talks over two pipes: report lines
 * one way, single command bytes the other. Once ended_ is set the pid has been reaped and must not
 * be signalled or waited for again.
 */
#include "tests/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/e2e_harness.h"
#include "tests/input_wait.h"

namespace robust::pty {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  // Testing once after the write also catches a failed open, since a stream that did not open
  // stays in the failed state.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Drops a CR only when an LF follows at once: "a\r\nb\rc" becomes "a\nb\rc". A CR at the very end
// stays until its LF is read; the LF then takes its place, so offsets into the earlier text do not
// shift.
std::string crlf_to_lf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// Never negative, because poll takes a negative timeout as "wait forever". Part milliseconds are
// cut off, so 0.4 ms left already counts as the deadline reached.
int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Writes one line such as "S 20\n", which next_event splits into letter and number.
void report(int fd, char what, long value) {
  const std::string line = std::string(1, what) + " " + std::to_string(value) + "\n";
  ssize_t ignored = write(fd, line.data(), line.size());
  (void)ignored;
}

// The session leader of a job run: what a shell does for one foreground job. It forks the
// program into a process group of its own and makes that the terminal's foreground group,
// then reports on `events` whatever waitpid(WUNTRACED | WCONTINUED) tells; when the job stops
// it takes the terminal back; on the command 'f' from `commands` it gives the terminal to
// the job and continues it, on 'b' it only continues it. It ends as the job ended (by the
// same signal or exit status).
[[noreturn]] void lead_job(char* const argv[], int events, int commands) {
  // After giving the terminal away the leader is itself in the background, where its own tcsetpgrp
  // would raise SIGTTOU and stop it.
  for (int signo : {SIGTTOU, SIGTTIN, SIGTSTP}) signal(signo, SIG_IGN);
  const pid_t job = fork();
  if (job < 0) _exit(126);
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(0, getpid());
    // Ignored signals stay ignored across execv, so the defaults must be restored here, but only
    // after tcsetpgrp: until that call the new group is in the background and SIGTTOU would stop
    // it.
    for (int signo : {SIGTTOU, SIGTTIN, SIGTSTP}) signal(signo, SIG_DFL);
    close(events);
    close(commands);
    execv(argv[0], argv);
    _exit(127);
  }
  setpgid(job, job);  // both sides, whichever runs first
  tcsetpgrp(0, job);
  report(events, 'P', job);
  for (;;) {
    int status = 0;
    // Does not block, because the same loop must also serve commands; the short poll below sets
    // the pace.
    if (waitpid(job, &status, WUNTRACED | WCONTINUED | WNOHANG) == job) {
      if (WIFSTOPPED(status)) {
        // Taken back before the report, so the terminal has already changed hands when the test
        // learns of the stop.
        tcsetpgrp(0, getpgrp());
        report(events, 'S', WSTOPSIG(status));
      } else if (WIFCONTINUED(status)) {
        report(events, 'C', 0);
      } else {
        report(events, 'E', 0);
        if (WIFSIGNALED(status)) {
          // The leader ends itself by the job's signal, so that the waitpid in running() or wait()
          // sees the same ending. The default action must be in place for the signal to kill it.
          signal(WTERMSIG(status), SIG_DFL);
          kill(getpid(), WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
      }
    }
    pollfd p{commands, POLLIN, 0};
    if (poll(&p, 1, 5) <= 0) continue;
    char command = 0;
    if (read(commands, &command, 1) != 1) {  // the test is gone
      kill(-job, SIGKILL);
      _exit(126);
    }
    // The terminal comes first: a job continued while still in the background could be stopped
    // again as soon as it reads.
    if (command == 'f') tcsetpgrp(0, job);
    if (command == 'f' || command == 'b') kill(-job, SIGCONT);
  }
}

}  // namespace

PtyRun::PtyRun(const PtySpec& spec) : root_("robust-pty") {
  folder_ = (root_.path() / "work").string();
  fs::create_directory(folder_);
  for (const auto& [name, content] : spec.files) write_file(fs::path(folder_) / name, content);
  for (const auto& name : spec.example_files)
    fs::copy_file(fs::path(e2e::source_dir()) / "examples" / name, fs::path(folder_) / name);

  winsize size{};
  size.ws_col = static_cast<unsigned short>(spec.columns);
  size.ws_row = static_cast<unsigned short>(spec.rows);
  // The child waits on `go` until the parent has taken the modes the program will find.
  int go[2];
  if (pipe(go) != 0) throw std::runtime_error("pipe failed");
  int events[2] = {-1, -1};
  int commands[2] = {-1, -1};
  if (spec.as_job && (pipe2(events, O_CLOEXEC) != 0 || pipe2(commands, O_CLOEXEC) != 0))
    throw std::runtime_error("pipe failed");
  // The child starts in a new session with the slave side as its controlling terminal and as
  // descriptors 0, 1 and 2, which is why lead_job can use descriptor 0 for the terminal.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // With its own copy of the write end closed, the child reads end of file and exits if the
    // parent goes away before starting it.
    close(go[1]);
    char byte;
    if (read(go[0], &byte, 1) != 1) _exit(126);
    close(go[0]);
    if (chdir(folder_.c_str()) != 0) _exit(127);
    const rlimit no_core{0, 0};  // a test that crashes the program leaves no core file
    setrlimit(RLIMIT_CORE, &no_core);
    for (const auto& [name, value] : spec.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    // The pointers lead into the child's own copy of spec, which lives until execv. There is no
    // search of PATH, and a relative argv[0] is resolved in the folder entered above.
    for (const std::string& arg : spec.command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (spec.as_job) {
      close(events[0]);
      // A write end kept open here would hide the test's going away: the leader's read would never
      // see end of file.
      close(commands[1]);
      lead_job(argv.data(), events[1], commands[0]);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(go[0]);
  if (spec.as_job) {
    // With this copy closed, next_event reads end of file once the leader has ended, instead of
    // waiting out its time.
    close(events[1]);
    close(commands[0]);
    events_ = events[0];
    commands_ = commands[1];
  }
  terminal_ = ptsname(master_);
  // O_NOCTTY keeps the pty from becoming the test process's own controlling terminal. While this
  // descriptor is open, reading the master after the program's end finds nothing rather than
  // failing.
  slave_ = open(terminal_.c_str(), O_RDWR | O_NOCTTY);
  if (slave_ < 0) throw std::runtime_error("cannot open the pty's slave side");
  if (spec.set_up_modes) {
    termios modes{};
    tcgetattr(slave_, &modes);
    spec.set_up_modes(modes);
    tcsetattr(slave_, TCSANOW, &modes);
  }
  // Read back from the terminal after set_up_modes, so it holds what the program really finds.
  tcgetattr(slave_, &before_);
  if (write(go[1], "g", 1) != 1) throw std::runtime_error("cannot start the program");
  close(go[1]);
  if (spec.as_job) {
    int job = 0;
    if (next_event(10000, &job) != 'P') throw std::runtime_error("the job did not start");
    job_ = job;
  }
}

PtyRun::~PtyRun() {
  if (!ended_ && pid_ > 0) {
    // The job has a process group of its own, which killing the leader alone would not reach.
    if (job_ > 0) kill(-job_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {slave_, master_, events_, commands_})
    if (fd >= 0) close(fd);
}

// Buffered lines are served before the time is looked at. If one read brings "S 20\nC 0\n", this
// call gives 'S' with 20 and the next gives 'C' without reading.
char PtyRun::next_event(int timeout_ms, int* value) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const std::size_t end = event_buffer_.find('\n');
    if (end != std::string::npos) {
      const std::string line = event_buffer_.substr(0, end);
      event_buffer_.erase(0, end + 1);
      if (value != nullptr) *value = std::atoi(line.c_str() + 1);
      return line.empty() ? '\0' : line[0];
    }
    const int left = remaining_ms(deadline);
    if (left == 0 || events_ < 0) return '\0';
    // Keeps the terminal's buffer from filling up, which would block the program in a write before
    // it could stop or end. The 10 ms cap on the poll below brings the loop back here often.
    read_some(0);
    pollfd p{events_, POLLIN, 0};
    if (poll(&p, 1, std::min(left, 10)) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(events_, buffer, sizeof buffer);
    if (n <= 0) return '\0';
    event_buffer_.append(buffer, static_cast<std::size_t>(n));
  }
}

int PtyRun::stopped(int timeout_ms) {
  int signo = 0;
  for (;;) {
    const char event = next_event(timeout_ms, &signo);
    if (event == 'S') return signo;
    if (event == '\0' || event == 'E') return 0;
  }
}

bool PtyRun::resume(int timeout_ms) { return continue_job('f', timeout_ms); }

bool PtyRun::resume_in_background(int timeout_ms) { return continue_job('b', timeout_ms); }

// Reports before the 'C' are discarded, including a stop nobody asked for yet. Without as_job
// there is no command pipe and the answer is false at once.
bool PtyRun::continue_job(char command, int timeout_ms) {
  if (commands_ < 0 || write(commands_, &command, 1) != 1) return false;
  for (;;) {
    const char event = next_event(timeout_ms, nullptr);
    if (event == 'C') return true;
    if (event == '\0' || event == 'E') return false;
  }
}

void PtyRun::resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyRun::type(const std::string& keys) {
  std::size_t done = 0;
  // The terminal may take only part of the keys in one write; the rest follows from `done`.
  while (done < keys.size()) {
    const ssize_t n = write(master_, keys.data() + done, keys.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot type on the pty");
    done += static_cast<std::size_t>(n);
  }
}

void PtyRun::type_slowly(const std::string& keys, int gap_ms) {
  for (char key : keys) {
    type(std::string(1, key));
    // The gap is counted from the last output: with a gap of 20 ms and an echo after 5 ms, the
    // next key follows about 25 ms after this one.
    settle(gap_ms);
  }
}

void PtyRun::sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The only place that reads the master. False covers both silence and a failed read.
bool PtyRun::read_some(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  raw_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool PtyRun::expect(const std::string& text, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const std::string now = screen();
    // The search starts behind the last match, so a repeated prompt must really appear again: on
    // "A? B? " the first expect("? ") sets matched_ to 3, the second finds the text at 4 and sets
    // it to 6.
    const std::size_t at = now.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    const int left = remaining_ms(deadline);
    if (left == 0) return false;
    read_some(left < 50 ? left : 50);
  }
}

testing::AssertionResult PtyRun::answer(const std::vector<Answer>& script) {
  for (const Answer& step : script) {
    // Each question gets expect's default time afresh.
    if (!expect(step.question))
      return testing::AssertionFailure() << "no question [" << step.question << "] on\n"
                                         << screen();
    type(step.keys);
  }
  return testing::AssertionSuccess();
}

bool PtyRun::await_input(int timeout_ms) {
  // Two sightings some time apart: keys just typed may still be on their way to the program,
  // which then sleeps in its read a moment longer before it takes them.
  constexpr int kConfirmMs = 20;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  int sightings = 0;
  for (;;) {
    if (ended_) return false;
    bool unknown = false;
    bool waiting = false;
    for (pid_t pid : process_tree(pid_)) {
      const InputWait state = input_wait_of(pid, terminal_);
      unknown = unknown || state == InputWait::kUnknown;
      waiting = waiting || state == InputWait::kWaiting;
    }
    // One process seen waiting is enough; the fixed wait is for when none is and the state of at
    // least one cannot be told.
    if (unknown && !waiting) {
      settle(300);
      return true;
    }
    // A first sighting leads to a silent pause of up to 20 ms and a second look, which makes 2; a
    // look that finds nobody waiting starts the count again.
    sightings = waiting ? sightings + 1 : 0;
    if (sightings == 2) return true;
    const int left = remaining_ms(deadline);
    if (left == 0) return false;
    // New output means the program moved on: a sighting before it does not count.
    if (read_some(std::min(left, waiting ? kConfirmMs : 5))) sightings = 0;
  }
}

// Each piece of output starts the time anew, so quiet_ms is a length of silence and not a total.
void PtyRun::settle(int quiet_ms) {
  while (read_some(quiet_ms)) {
  }
}

bool PtyRun::writes_within(int ms) {
  const std::size_t before = raw_.size();
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (int left = ms; left > 0 && read_some(left); left = remaining_ms(deadline)) {
  }
  // Output that was already waiting unread counts too, so settle first when only new output
  // matters.
  return raw_.size() != before;
}

std::string PtyRun::screen() const { return crlf_to_lf(raw_); }

void PtyRun::send_signal(int signo) {
  // After the program has been reaped its pid may belong to another process.
  if (!ended_) kill(job_ > 0 ? job_ : pid_, signo);
}

bool PtyRun::running() {
  if (ended_) return false;
  settle(10);
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  ended_ = true;
  // Collects the last output still held by the terminal after the program's end.
  settle(20);
  if (WIFEXITED(status)) exit_.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit_.signal = WTERMSIG(status);
  return false;
}

PtyExit PtyRun::wait(int timeout_ms) {
  if (ended_) return exit_;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (remaining_ms(deadline) == 0) {
      kill(pid_, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait is short. A timed-out run thus normally
      // shows SIGKILL as its signal besides timed_out.
      waitpid(pid_, &status, 0);
      exit_.timed_out = true;
      break;
    }
    // Reading while waiting lets a program with much output finish instead of blocking on a full
    // terminal.
    read_some(10);
  }
  ended_ = true;
  settle(20);
  if (WIFEXITED(status)) exit_.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit_.signal = WTERMSIG(status);
  return exit_;
}

termios PtyRun::modes_now() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

std::map<std::string, std::string> PtyRun::files() const {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    // Subfolders are not entered. The input files put there before the run are listed too, unless
    // the program removed them.
    if (entry.is_regular_file())
      out[entry.path().filename().string()] = e2e::read_file(entry.path().string());
  }
  return out;
}

bool same_modes(const termios& a, const termios& b) { return mode_difference(a, b).empty(); }

// Flags are shown in hexadecimal and control characters in decimal, as in "c_lflag 8a3b vs 8a31;
// c_cc[6] 1 vs 0; ". An empty result means equal, which same_modes relies on; line speeds are not
// compared.
std::string mode_difference(const termios& a, const termios& b) {
  std::ostringstream out;
  auto flag = [&](const char* name, tcflag_t x, tcflag_t y) {
    if (x != y) out << name << " " << std::hex << x << " vs " << y << std::dec << "; ";
  };
  flag("c_iflag", a.c_iflag, b.c_iflag);
  flag("c_oflag", a.c_oflag, b.c_oflag);
  flag("c_cflag", a.c_cflag, b.c_cflag);
  flag("c_lflag", a.c_lflag, b.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i])
      out << "c_cc[" << i << "] " << int(a.c_cc[i]) << " vs " << int(b.c_cc[i]) << "; ";
  }
  return out.str();
}

}  // namespace robust::pty
