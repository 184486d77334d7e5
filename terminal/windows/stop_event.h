// The Windows side of the stop signals (terminal/signals.h): the console's control events
// (Ctrl-C, Ctrl-Break, the window closed) are recorded as SIGINT or a hang-up, and this event
// is set, so that a wait on the console input returns.
#pragma once

namespace robust {

// The event (a HANDLE) set once a stop has been recorded; null before the handlers are
// installed.
void* stop_event();

// Records that the console window has a new size (a window-size input record), as SIGWINCH
// does on a POSIX terminal, while job control is on.
void note_window_resized();

}  // namespace robust
