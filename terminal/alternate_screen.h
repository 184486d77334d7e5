// The terminal's alternate screen, as a guard: the chart has a screen of its own, and the
// text screen comes back as it was when the guard is left.
//
// Entered by making the guard on an interactive console that acts on screen controls
// (ESC [ ? 1049 h); left by leave() or by the destructor (ESC [ ? 1049 l), once. On any other
// console (redirected, or a Windows console without virtual-terminal processing) the guard
// writes nothing and is never entered.
#pragma once

namespace robust {

class Console;

class AlternateScreen {
 public:
  // Uses the console, which must outlive the guard.
  explicit AlternateScreen(Console& console);
  ~AlternateScreen() { leave(); }
  AlternateScreen(const AlternateScreen&) = delete;
  AlternateScreen& operator=(const AlternateScreen&) = delete;

  bool entered() const { return entered_; }
  void leave();

 private:
  Console& console_;
  bool entered_ = false;
};

}  // namespace robust
