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

}  // namespace robust
