// The stop signals and the crash guard of terminal/signals.h, on a Windows console.
#include "terminal/signals.h"

#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdlib>

#include "core/run_end.h"
#include "terminal/windows/stop_event.h"

namespace robust {
namespace {

// Windows has no hang-up signal; the console window closed (or the session ending) counts as
// one, and ends the program with the status a hang-up gives on POSIX (128 + 1).
constexpr int kHangUp = 1;

volatile LONG g_signal = 0;
HANDLE g_stop_event = nullptr;
HANDLE g_main_thread = nullptr;
// The console and the modes a crash puts back while the raw mode is on.
volatile LONG g_crash_mode_set = 0;
HANDLE g_crash_input = nullptr;
TerminalMode g_crash_mode;

void put_back_crash_mode() {
  if (g_crash_mode_set == 0) return;
  ::SetConsoleMode(g_crash_input, g_crash_mode.input);
  if (g_crash_mode.output_known)
    ::SetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), g_crash_mode.output);
}

// Runs on a thread of its own, which the system starts for each control event.
BOOL WINAPI on_control_event(DWORD event) {
  const bool closing = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
                       event == CTRL_SHUTDOWN_EVENT;
  const int signo = closing ? kHangUp : SIGINT;
  ::InterlockedCompareExchange(&g_signal, signo, 0);
  ::SetEvent(g_stop_event);
  // A blocking read of a pipe or a file returns only when cancelled; the main thread may be
  // just about to start it, so a second try follows.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (g_main_thread != nullptr) ::CancelSynchronousIo(g_main_thread);
    ::Sleep(50);
  }
  // The process ends as soon as the handler of a closing console returns: give the main
  // thread the time the system allows to complete the report files and end.
  if (closing) ::Sleep(4500);
  return TRUE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS*) {
  put_back_crash_mode();
  return EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void on_abort(int) {
  put_back_crash_mode();
  std::_Exit(3);  // the status of abort()
}

void install_crash_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::SetUnhandledExceptionFilter(on_crash);
  std::signal(SIGABRT, on_abort);
}

// Job control on a console: Windows has no suspend, so only the window's new size is
// recorded.
bool g_job_control = false;
bool g_resized = false;

}  // namespace

void* stop_event() { return g_stop_event; }

void install_signal_handlers() {
  if (g_stop_event != nullptr) return;
  g_stop_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                    &g_main_thread, 0, FALSE, DUPLICATE_SAME_ACCESS);
  ::SetConsoleCtrlHandler(on_control_event, TRUE);
}

int pending_signal() { return static_cast<int>(g_signal); }

void throw_if_signalled() {
  if (g_signal != 0) throw Interrupted{static_cast<int>(g_signal)};
}

// There is no self-pipe: the waits use stop_event().
int signal_wake_fd() { return -1; }

// The status a POSIX shell shows for the signal: 130 for Ctrl-C, 129 for the closed console.
void reraise(int signo) { ::ExitProcess(static_cast<UINT>(128 + signo)); }

void set_crash_mode(int fd, const TerminalMode& mode) {
  install_crash_handlers();
  g_crash_input = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  g_crash_mode = mode;
  g_crash_mode_set = 1;
}

void forget_crash_mode() { g_crash_mode_set = 0; }

void enable_job_control() {
  g_job_control = true;
  g_resized = false;
}

void disable_job_control() {
  g_job_control = false;
  g_resized = false;
}

bool suspend_allowed() { return false; }
void request_suspend() {}

void note_window_resized() {
  if (g_job_control) g_resized = true;
}

bool job_signals_pending() { return g_resized; }

JobSignals take_job_signals() {
  JobSignals got;
  got.resized = g_resized;
  g_resized = false;
  return got;
}

void stop_until_continued() {}

}  // namespace robust
