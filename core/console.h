// The console: an 80-column text screen on a terminal, or plain standard input and output
// when either is redirected.
//
// Interactive (both ends are terminals): the screen is cleared with ESC[H ESC[2J, an entry is
// read by a small raw-mode line editor (insert, Backspace, Ctrl-U, Left/Right, Up/Down recall
// of this run's entries), a key pressed during a pause or a wait stays typed ahead into the
// next entry, and the terminal is always left in the mode it was found in.
// Non-interactive: clearing writes nothing, an entry reads the next input line and echoes it,
// pauses and waits return at once.
//
// SIGINT, SIGTERM and SIGHUP only set a flag (and wake any wait through a self-pipe); every
// wait checks it and throws Interrupted, so the cleanup runs in the normal flow.
#pragma once

#include <string>
#include <vector>

#include "format/printer.h"

namespace robust {

class Console {
 public:
  // Uses the two descriptors; does not take ownership of them.
  Console(int in_fd, int out_fd);
  ~Console();  // restores the terminal mode
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  bool interactive() const { return interactive_; }

  // The console's printing rules; what is printed reaches the screen at the next flush(),
  // which every read and wait does first.
  Printer& out() { return printer_; }
  void flush();

  void clear_screen();
  // One entry line: writes "? ", reads a line (edited on a terminal), echoes it and its line
  // end. Fatal "Input past end of file" at the end of the console input (end of file, or
  // Ctrl-D on an empty line).
  std::string read_entry_line();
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

  // Throws Interrupted if a signal has been recorded.
  void check_interrupt() const;
  // Puts the terminal back in the mode it was found in (also done by the destructor).
  void restore_terminal();

 private:
  void write_all(const std::string& bytes);
  int in_fd_;
  int out_fd_;
  bool interactive_;
  Printer printer_{Printer::Kind::kConsole};
  std::vector<std::string> history_;
  std::string typed_ahead_;
  struct TerminalMode;
  TerminalMode* saved_mode_ = nullptr;
};

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (and ignores SIGPIPE and SIGXFSZ, so a
// failed write is reported where it happens). Call once, before the console is used.
void install_signal_handlers();
// The recorded signal, 0 if none.
int pending_signal();
// Ends the process by `signo` with its default action restored.
[[noreturn]] void reraise(int signo);

}  // namespace robust
