#include "terminal/console.h"

#include <chrono>

#include "core/run_end.h"
#include "platform/console_device.h"
#include "terminal/output.h"
#include "terminal/signals.h"

namespace robust {
namespace {

// Where the end of the console input is reported.
constexpr const char* kInputEndSite = "0100:0040";

[[noreturn]] void input_past_end() { fatal("Input past end of file", kInputEndSite); }

// The width of the terminal on `fd`, 80 when it does not say.
int terminal_width(int fd) { return console_columns(fd); }

}  // namespace

Console::Console(int in_fd, int out_fd)
    : out_fd_(out_fd), plain_input_(in_fd), terminal_input_(in_fd) {
  if (!is_console(in_fd) || !is_console(out_fd)) return;
  raw_mode_.emplace(in_fd);
  interactive_ = raw_mode_->on();
  screen_controls_ = interactive_ && console_renders_escapes(out_fd);
}

Console::~Console() {
  flush();
  restore_terminal();
}

void Console::restore_terminal() {
  if (raw_mode_) raw_mode_->restore();
}

// --- Output -----------------------------------------------------------------------------------

void Console::flush() {
  if (!printer_.has_pending()) return;
  write_all(out_fd_, printer_.pending());
  printer_.discard_pending();
}

void Console::write_raw(const std::string& bytes) {
  flush();
  write_all(out_fd_, bytes);
}

void Console::clear_screen() {
  if (!screen_controls_) return;
  flush();
  write_all(out_fd_, "\x1b[H\x1b[2J");
  printer_ = Printer(Printer::Kind::kConsole);  // the cursor is back at column 1
}

// --- Waits ------------------------------------------------------------------------------------

void Console::check_interrupt() {
  throw_if_signalled();
  if (interactive_) terminal_input_.fill(0);
}

void Console::discard_typeahead() {
  if (interactive_) terminal_input_.discard_typed_ahead();
}

void Console::pause(int seconds) {
  flush();
  throw_if_signalled();
  if (!interactive_) return;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 0);
  TerminalInput& in = terminal_input_;
  in.fill(0);
  while (!in.has_typed_ahead() && !in.ended()) {
    int timeout_ms = -1;
    if (seconds > 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return;
      timeout_ms = static_cast<int>(left.count());
    }
    in.fill(timeout_ms);
  }
}

void Console::wait_for_fresh_key() {
  flush();
  throw_if_signalled();
  if (!interactive_) return;
  TerminalInput& in = terminal_input_;
  in.discard_typed_ahead();
  while (!in.has_typed_ahead() && !in.ended()) in.fill(-1);
  if (in.has_typed_ahead()) in.next_key();  // the whole key, escape sequence and all
}

// --- Entries ----------------------------------------------------------------------------------

// Not interactive, the echo and its line end go out with the next output: one write per entry.
std::string Console::read_entry_line() {
  printer_.text("? ");
  flush();
  throw_if_signalled();
  if (!interactive_) {
    std::optional<std::string> read = plain_input_.read_line();
    if (!read) input_past_end();
    printer_.raw(*read).end_line();
    return std::move(*read);
  }
  std::string line = read_edited_line();
  printer_.end_line();
  flush();
  return line;
}

// Every key's effect is drawn before the next key is read.
std::string Console::read_edited_line() {
  LineEditor editor(terminal_width(out_fd_), printer_.column(), history_);
  for (;;) {
    const std::optional<Key> key = terminal_input_.next_key();
    if (!key) input_past_end();
    write_all(out_fd_, editor.take(*key));
    switch (editor.state()) {
      case LineEditor::State::kEditing: break;
      case LineEditor::State::kDone:
        remember_entry(history_, editor.line());
        return editor.line();
      case LineEditor::State::kEndOfInput: input_past_end();
    }
  }
}

}  // namespace robust
