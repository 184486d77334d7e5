// The signals of terminal/signals.h on POSIX: the stop signals, the crash guard and job
// control, recorded by handlers and woken through a self-pipe.
#include "terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "core/run_end.h"

namespace robust {
namespace {

// --- State shared with the handlers -----------------------------------------------------------

volatile std::sig_atomic_t g_signal = 0;
int g_wake_read = -1;
int g_wake_write = -1;
// The terminal and the mode to put back if the process crashes while the raw mode is on,
// and the crash handlers that were there before ours.
volatile std::sig_atomic_t g_raw_fd = -1;
termios g_crash_mode;
struct sigaction g_previous_crash_action[32];
// Job control: what was recorded, and the actions found before ours.
volatile std::sig_atomic_t g_suspend = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_resized = 0;
bool g_job_control = false;
bool g_suspend_allowed = false;
struct sigaction g_previous_job_action[3];
constexpr int kJobSignals[3] = {SIGTSTP, SIGCONT, SIGWINCH};

void wake() {
  if (g_wake_write >= 0) {
    const char byte = 1;
    ssize_t ignored = ::write(g_wake_write, &byte, 1);
    (void)ignored;
  }
}

// --- Handlers: async-signal-safe only -----------------------------------------------------------

// Records the first signal and wakes any wait.
extern "C" void on_stop_signal(int signo) {
  const int saved_errno = errno;
  if (g_signal == 0) g_signal = signo;
  wake();
  errno = saved_errno;
}

extern "C" void on_job_signal(int signo) {
  const int saved_errno = errno;
  if (signo == SIGTSTP) g_suspend = 1;
  if (signo == SIGCONT) g_continued = 1;
  if (signo == SIGWINCH) g_resized = 1;
  wake();
  errno = saved_errno;
}

// A crash must not leave the terminal in raw mode. The handler puts the terminal back and
// the previous action in place; a fault then happens again and meets that action, and a
// signal that was sent is sent again.
extern "C" void on_crash_signal(int signo, siginfo_t* info, void*) {
  const int fd = g_raw_fd;
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &g_crash_mode);
  ::sigaction(signo, &g_previous_crash_action[signo], nullptr);
  if (signo == SIGABRT || info == nullptr || info->si_code <= 0) ::raise(signo);
}

// Any other signal whose default action ends the process: put the terminal back, then die by
// the signal as if no handler had been there.
extern "C" void on_ending_signal(int signo) {
  const int fd = g_raw_fd;
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &g_crash_mode);
  ::raise(signo);  // the handler was reset and the signal is not blocked here
}

// --- Installation -------------------------------------------------------------------------------

// One call: both ends non-blocking (a full pipe must never block the handler) and closed on
// exec.
bool make_wake_pipe() {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  g_wake_read = fds[0];
  g_wake_write = fds[1];
  return true;
}

void catch_stop_signal(int signo) {
  struct sigaction old {};
  if (::sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked call returns, and the wait sees the flag
  ::sigaction(signo, &sa, nullptr);
}

void ignore_signal(int signo) {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(signo, &sa, nullptr);
}

// A signal ignored when the program started stays ignored, as for the stop signals.
void catch_ending_signal(int signo) {
  struct sigaction old {};
  if (::sigaction(signo, nullptr, &old) == 0 && old.sa_handler != SIG_DFL) return;
  struct sigaction sa {};
  sa.sa_handler = on_ending_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  ::sigaction(signo, &sa, nullptr);
}

void catch_crash_signal(int signo) {
  struct sigaction sa {};
  sa.sa_sigaction = on_crash_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO | SA_NODEFER;
  ::sigaction(signo, &sa, &g_previous_crash_action[signo]);
}

// Only a terminal in raw mode needs putting back: the handlers are installed when the first
// raw mode is registered, and stay (with no mode registered they only end the process as the
// signal would have).
void install_crash_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) catch_crash_signal(signo);
  for (int signo : {SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
                    SIGPWR})
    catch_ending_signal(signo);
}

}  // namespace

void install_signal_handlers() {
  if (g_wake_read < 0) make_wake_pipe();
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) catch_stop_signal(signo);
  for (int signo : {SIGPIPE, SIGXFSZ}) ignore_signal(signo);
}

int pending_signal() { return static_cast<int>(g_signal); }

void throw_if_signalled() {
  if (g_signal != 0) throw Interrupted{static_cast<int>(g_signal)};
}

int signal_wake_fd() { return g_wake_read; }

void reraise(int signo) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(signo, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signo);
  _exit(128 + signo);
}

// The handlers and the mode are in place before the descriptor that tells them to use it.
void set_crash_mode(int fd, const termios& mode) {
  install_crash_handlers();
  g_crash_mode = mode;
  g_raw_fd = fd;
}

void forget_crash_mode() { g_raw_fd = -1; }

namespace {

void forget_job_signals() {
  g_suspend = 0;
  g_continued = 0;
  g_resized = 0;
}

}  // namespace

void enable_job_control() {
  if (g_job_control) return;
  if (g_wake_read < 0) make_wake_pipe();
  forget_job_signals();
  for (int i = 0; i < 3; ++i) {
    const int signo = kJobSignals[i];
    ::sigaction(signo, nullptr, &g_previous_job_action[i]);
    if (signo == SIGTSTP && g_previous_job_action[i].sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = on_job_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a wait returns and acts on the record
    ::sigaction(signo, &sa, nullptr);
  }
  g_suspend_allowed = g_previous_job_action[0].sa_handler != SIG_IGN;
  g_job_control = true;
}

void disable_job_control() {
  if (!g_job_control) return;
  for (int i = 0; i < 3; ++i) ::sigaction(kJobSignals[i], &g_previous_job_action[i], nullptr);
  g_job_control = false;
  g_suspend_allowed = false;
  forget_job_signals();
}

bool suspend_allowed() { return g_suspend_allowed; }

void request_suspend() {
  if (g_suspend_allowed) g_suspend = 1;
}

bool job_signals_pending() { return g_suspend != 0 || g_continued != 0 || g_resized != 0; }

// The pipe first: a signal that comes after it is drained leaves both its record and its
// byte, and wakes the next wait.
JobSignals take_job_signals() {
  char buffer[64];
  if (g_wake_read >= 0) {
    while (::read(g_wake_read, buffer, sizeof buffer) > 0) {
    }
  }
  JobSignals taken;
  taken.suspend = g_suspend != 0;
  taken.continued = g_continued != 0;
  taken.resized = g_resized != 0;
  forget_job_signals();
  return taken;
}

void stop_until_continued() {
  struct sigaction ours {};
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set;
  sigset_t old;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, &old);
  ::raise(SIGTSTP);  // the process stops here until SIGCONT
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace robust
