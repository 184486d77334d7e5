// The console: an 80-column text screen on a terminal, or plain standard input and output
// when either is redirected.
//
// Interactive (both ends are terminals): the screen is cleared with ESC[H ESC[2J, an entry is
// read by the line editor (terminal/line_editor.h) in raw mode (terminal/raw_mode.h), with
// Up/Down recall of this run's entries; a key pressed during a pause or a wait stays typed
// ahead into the next entry, and the terminal is always left in the mode it was found in.
// The raw mode is set when the console is made and lasts until it is restored; Ctrl-C then
// arrives as a byte and is taken as SIGINT.
// Non-interactive: clearing writes nothing, an entry writes "? ", reads the next input line
// (terminal/plain_input.h) and echoes it, pauses and waits return at once and consume nothing.
//
// Input is read with read(2) and never buffered past the line asked for; output goes through
// write(2) in full (terminal/output.h). Every entry, pause and wait ends with Interrupted once
// a stop signal has been recorded (terminal/signals.h).
//
// Job control, interactive only: Ctrl-Z or SIGTSTP, acted on at the next wait (or the next
// flush, whichever comes first), leaves the alternate screen if it is shown, puts the terminal
// modes back and stops the program; once continued, the console takes the terminal back (raw
// mode, the alternate screen and its screen drawn again) and shows again the line the cursor
// was on and the entry typed so far, the cursor where it was. A pause does not count the time
// stopped; no key is lost or invented. A window resized while a screen of its own is shown
// gets that screen drawn again for its new size. On a redirected console the job signals keep
// their default actions.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "format/printer.h"
#include "terminal/line_editor.h"
#include "terminal/plain_input.h"
#include "terminal/raw_mode.h"
#include "terminal/terminal_input.h"

namespace robust {

// The size of the terminal's window in character cells.
struct WindowSize {
  int columns = 80;
  int rows = 25;
  bool operator==(const WindowSize&) const = default;
};

// Draws a screen of its own whole for a window size: the bytes from the clear on, the cursor
// left where text is to follow.
using ScreenPaint = std::function<std::string(WindowSize)>;

class Console {
 public:
  // Uses the two descriptors; does not take ownership of them. Interactive when both are
  // terminals (and the input's mode could be set); the input terminal is then put in raw mode.
  Console(int in_fd, int out_fd);
  ~Console();  // flushes and restores the terminal mode
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  bool interactive() const { return interactive_; }
  // Interactive on a terminal that acts on the screen controls (clearing, the alternate
  // screen); a Windows console before virtual-terminal processing does not.
  bool screen_controls() const { return screen_controls_; }

  // The console's printing rules; what is printed reaches the screen at the next flush(),
  // which every read and wait does first. On a redirected console the echo of an entry goes
  // out with what follows it, up to the next prompt or wait: one write per entry. The buffer
  // keeps its room from one flush to the next.
  Printer& out() { return printer_; }
  void flush();

  void clear_screen();
  // One entry line: writes "? ", reads a line (edited on a terminal), echoes it and its line
  // end. Fatal "Input past end of file" at the end of the console input (end of file, or
  // Ctrl-D on an empty line). The editor takes at most kMaxEntry characters, and never more
  // than fit on the rest of the screen row.
  std::string read_entry_line();
  static constexpr int kMaxEntry = LineEditor::kMaxEntry;
  // Returns after `seconds` or at the first key, which stays typed ahead; seconds <= 0 waits
  // for a key. Returns at once when not interactive.
  void pause(int seconds);
  void wait_for_key() { pause(0); }
  // Discards keys typed ahead, waits for a new key, reads and discards it (the chart's wait).
  void wait_for_fresh_key();
  // Discards keys typed ahead.
  void discard_typeahead();

  // Writes raw bytes past the printing rules (the chart's screen, terminal controls).
  void write_raw(const std::string& bytes);

  // The window's size now; 80 x 25 when the terminal does not say.
  WindowSize window_size() const;
  // The terminal's alternate screen, entered and left by terminal/alternate_screen.h; the
  // line the cursor was on when it was entered counts again once it is left.
  void enter_alternate_screen();
  void leave_alternate_screen();
  bool on_alternate_screen() const { return alternate_; }
  // On the alternate screen: draws `paint` for the window's size now, and again, followed by
  // what was printed since, when the window is resized or the program is taken back after a
  // suspend; until the alternate screen is left.
  void show_screen(ScreenPaint paint);

  // Throws Interrupted if a signal has been recorded or Ctrl-C has been typed.
  void check_interrupt();
  // Puts the terminal back in the mode it was found in (also done by the destructor). Only
  // what the console changed is put back, and only if it changed it.
  void restore_terminal();

 private:
  std::string read_edited_line();
  void write_pending();
  void note_shown(std::string_view bytes);
  void act_on_job_signals();
  void suspend();
  std::string screen_again(bool enter) const;

  int out_fd_;
  PlainInput plain_input_;        // the input when not interactive
  TerminalInput terminal_input_;  // the input when interactive
  std::optional<RawMode> raw_mode_;
  bool interactive_ = false;
  bool screen_controls_ = false;
  Printer printer_{Printer::Kind::kConsole};
  std::vector<std::string> history_;

  // What the screen shows, to draw it again after a suspend or a resize.
  bool job_control_ = false;       // the terminal is the console's: suspends are acted on
  bool alternate_ = false;
  ScreenPaint paint_;              // the alternate screen's own drawing, if any
  std::string since_paint_;        // printed on the alternate screen after its drawing
  std::string line_;               // the line the cursor is on, as printed
  std::string normal_line_;        // that line of the text screen, while the alternate is shown
  const LineEditor* editor_ = nullptr;  // the entry being edited
  std::chrono::steady_clock::duration stopped_for_{};  // time spent suspended, in total
};

}  // namespace robust
