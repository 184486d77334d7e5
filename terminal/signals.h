// The process-wide signal state.
//
// SIGINT, SIGTERM and SIGHUP only record the signal and wake any wait through a self-pipe;
// every entry, pause and wait checks the record and throws Interrupted, so the cleanup runs in
// the normal flow, never inside a handler. While a raw mode is on, a crash, or any other signal
// whose default action ends the process, first puts back the terminal mode registered here,
// then ends the process as the signal would have. Nothing else is set up: a run on a
// redirected console changes only the dispositions it needs.
#pragma once

#include "platform/terminal_mode.h"

namespace robust {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (a signal ignored when the program
// started stays ignored) and ignores SIGPIPE and SIGXFSZ (so a failed write is reported where
// it happens). Call once, before the console is used.
void install_signal_handlers();

// The recorded signal, 0 if none.
int pending_signal();
// Throws Interrupted if a signal has been recorded.
void throw_if_signalled();
// The read end of the self-pipe, readable once a signal has been recorded; -1 before the
// handlers are installed (poll(2) then skips it).
int signal_wake_fd();

// Ends the process by `signo` with its default action restored.
[[noreturn]] void reraise(int signo);

// The terminal `fd` and the mode a crash or an ending signal sets on it, while the raw mode
// is on; forget_crash_mode() when the terminal is back in that mode. The first call installs
// the handlers of the crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and of the other
// signals whose default action ends the process (a signal not at its default stays as it is).
void set_crash_mode(int fd, const TerminalMode& mode);
void forget_crash_mode();

// Job control, while a console holds a terminal in raw mode: SIGTSTP (or Ctrl-Z, which the
// raw mode turns into a byte) asks the program to suspend itself, SIGCONT tells it that it
// runs again, SIGWINCH that the window has a new size. The handlers only record the signal
// and wake any wait through the self-pipe; the console acts on the record at its waits.
//
// enable_job_control() installs the three handlers (a SIGTSTP ignored when the program
// started stays ignored, and nothing suspends the program then); disable_job_control() puts
// back the actions it found and forgets what was recorded.
void enable_job_control();
void disable_job_control();
// Whether a suspend may be asked for: job control is on and SIGTSTP was not ignored.
bool suspend_allowed();
// Records a suspend, as SIGTSTP does (Ctrl-Z typed on the terminal in raw mode).
void request_suspend();

struct JobSignals {
  bool suspend = false;    // SIGTSTP or Ctrl-Z
  bool continued = false;  // SIGCONT
  bool resized = false;    // SIGWINCH
};
bool job_signals_pending();
// What was recorded since the last call, which forgets it; empties the self-pipe (a stop
// signal stays recorded all the same).
JobSignals take_job_signals();
// Stops the process as SIGTSTP's default action does and returns once it is continued, at
// once where the system discards the stop (an orphaned process group).
void stop_until_continued();

}  // namespace robust
