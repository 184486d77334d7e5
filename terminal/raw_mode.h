// The raw mode of a terminal's input, as a guard: the keys arrive one byte at a time, without
// echo, line editing or signal keys (Ctrl-C is then a byte like any other).
//
// The guard changes only the line-discipline bits ICANON, ECHO, ISIG and IEXTEN and the VMIN
// and VTIME counts, and puts back only those, over whatever the terminal holds by then, so a
// change someone else made meanwhile stays. While the raw mode is on, a crash or a signal that
// ends the process puts back the whole mode the terminal was found in (terminal/signals.h).
#pragma once

#include "platform/terminal_mode.h"

namespace robust {

class RawMode {
 public:
  // Puts the terminal `fd` in raw mode; on() tells whether that worked. The descriptor is
  // used, not owned.
  explicit RawMode(int fd);
  ~RawMode() { restore(); }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  bool on() const { return on_; }
  // Puts back what the guard changed; does nothing when it is not on (a second time).
  void restore();
  // Puts the terminal in raw mode again, after restore() or over a mode someone else set
  // meanwhile (the program taken back after a stop); what restore() puts back stays the mode
  // found at first. Tells whether it is on.
  bool resume();

 private:
  int fd_;
  TerminalMode found_{};  // the mode the terminal was in
  bool have_found_ = false;
  bool on_ = false;
};

}  // namespace robust
