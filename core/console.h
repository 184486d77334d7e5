// The console: an 80-column text screen on a terminal, or plain standard input and output
// when either is redirected. This is the only module that knows about terminals, their modes
// and signals.
//
// Interactive (both ends are terminals): the screen is cleared with ESC[H ESC[2J, an entry is
// read by a small raw-mode line editor (printable keys insert, Backspace, Ctrl-U, Left/Right,
// Up/Down recall of this run's entries, Home/End/Delete), a key pressed during a pause or a
// wait stays typed ahead into the next entry, and the terminal is always left in the mode it
// was found in. The raw mode is set when the console is made and lasts until it is restored;
// Ctrl-C then arrives as a byte and is taken as SIGINT.
// Non-interactive: clearing writes nothing, an entry writes "? ", reads the next input line
// (a CR before the LF is dropped) and echoes it, pauses and waits return at once and consume
// nothing.
//
// Input is read with read(2) and never buffered past the line asked for; output goes through
// write(2) in full, retried after EINTR and partial writes, and given up on a failure.
//
// SIGINT, SIGTERM and SIGHUP only record the signal and wake any wait through a self-pipe;
// every entry, pause and wait checks it and throws Interrupted, so the cleanup runs in the
// normal flow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "format/printer.h"

namespace robust {

class Console {
 public:
  // Uses the two descriptors; does not take ownership of them. Interactive when both are
  // terminals (and the input's mode could be set); the input terminal is then put in raw mode.
  Console(int in_fd, int out_fd);
  ~Console();  // flushes and restores the terminal mode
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
  // Ctrl-D on an empty line). The editor takes at most kMaxEntry characters, and never more
  // than fit on the rest of the screen row.
  std::string read_entry_line();
  static constexpr int kMaxEntry = 255;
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

  // Throws Interrupted if a signal has been recorded or Ctrl-C has been typed.
  void check_interrupt();
  // Puts the terminal back in the mode it was found in (also done by the destructor). Only
  // what the console changed is put back, and only if it changed it.
  void restore_terminal();

 private:
  struct TerminalMode;
  struct Key;

  void write_all(const std::string& bytes);
  std::string read_plain_line();
  std::string read_file_line();
  std::string read_edited_line();
  bool fill(int timeout_ms);
  Key next_key();
  int next_byte_within(int timeout_ms);

  int in_fd_;
  int out_fd_;
  bool interactive_ = false;
  bool input_is_file_ = false;  // a regular file: read by blocks, the offset put back
  bool input_ended_ = false;  // end of file or a failed read: nothing more will come
  Printer printer_{Printer::Kind::kConsole};
  std::vector<std::string> history_;
  std::string typed_ahead_;  // bytes read from the terminal and not yet used
  std::unique_ptr<TerminalMode> mode_;
};

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (a signal ignored when the program
// started stays ignored), ignores SIGPIPE and SIGXFSZ (so a failed write is reported where it
// happens), and has a crash, or any other signal that ends the process, put the terminal back
// before the process dies. Call once, before the console is used.
void install_signal_handlers();
// The recorded signal, 0 if none.
int pending_signal();
// Ends the process by `signo` with its default action restored.
[[noreturn]] void reraise(int signo);

}  // namespace robust
