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

[[noreturn]] void input_past_end() { fatal(ErrorKind::kInputPastEnd, kInputEndSite); }

constexpr const char* kEnterAlternateScreen = "\x1b[?1049h";
constexpr const char* kLeaveAlternateScreen = "\x1b[?1049l";

// The width of the terminal on `fd`, 80 when it does not say.
int terminal_width(int fd) { return console_columns(fd); }

}  // namespace

Console::Console(int in_fd, int out_fd)
    : out_fd_(out_fd), plain_input_(in_fd), terminal_input_(in_fd) {
  if (!is_console(in_fd) || !is_console(out_fd)) return;
  raw_mode_.emplace(in_fd);
  interactive_ = raw_mode_->on();
  screen_controls_ = interactive_ && console_renders_escapes(out_fd);
  if (!interactive_) return;
  enable_job_control();
  job_control_ = true;
  terminal_input_.on_job_signals([this] { act_on_job_signals(); });
}

Console::~Console() {
  write_pending();
  restore_terminal();
}

void Console::restore_terminal() {
  if (job_control_) {
    job_control_ = false;
    disable_job_control();
  }
  if (raw_mode_) raw_mode_->restore();
}

// --- Output -----------------------------------------------------------------------------------

void Console::flush() {
  if (job_control_ && job_signals_pending()) act_on_job_signals();
  write_pending();
}

void Console::write_pending() {
  if (!printer_.has_pending()) return;
  write_all(out_fd_, printer_.pending());
  if (interactive_) note_shown(printer_.pending());
  printer_.discard_pending();
}

// Keeps what the screen shows of the printed text: the line the cursor is on and, on the
// alternate screen, all that was printed after its drawing.
void Console::note_shown(std::string_view bytes) {
  if (alternate_ && paint_) since_paint_.append(bytes);
  const std::size_t end = bytes.rfind('\n');
  if (end == std::string_view::npos) {
    line_.append(bytes);
  } else {
    line_.assign(bytes.substr(end + 1));
  }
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
  line_.clear();
}

WindowSize Console::window_size() const {
  const ConsoleSize size = console_size(out_fd_);
  return {size.columns, size.rows};
}

// --- The alternate screen ---------------------------------------------------------------------

void Console::enter_alternate_screen() {
  if (!interactive_ || alternate_) return;
  flush();
  write_all(out_fd_, kEnterAlternateScreen);
  alternate_ = true;
  normal_line_ = std::move(line_);
  line_.clear();
}

// The terminal puts the cursor back where it was when the alternate screen was entered.
void Console::leave_alternate_screen() {
  if (!alternate_) return;
  flush();
  write_all(out_fd_, kLeaveAlternateScreen);
  alternate_ = false;
  paint_ = nullptr;
  since_paint_.clear();
  line_ = std::move(normal_line_);
  normal_line_.clear();
}

void Console::show_screen(ScreenPaint paint) {
  if (!alternate_) return;
  flush();
  paint_ = std::move(paint);
  since_paint_.clear();
  line_.clear();
  write_all(out_fd_, paint_(window_size()));
}

// --- Job control ------------------------------------------------------------------------------

void Console::act_on_job_signals() {
  if (!job_control_) return;
  const JobSignals got = take_job_signals();
  if (got.suspend) {
    suspend();
  } else if (got.continued) {
    // Stopped by a signal the program cannot catch, which left the alternate screen as it
    // was: the modes may have been changed meanwhile and the screen written over.
    raw_mode_->resume();
    write_all(out_fd_, screen_again(false));
  } else if (got.resized && alternate_ && paint_) {
    write_all(out_fd_, screen_again(false));
  }
}

void Console::suspend() {
  write_pending();
  if (alternate_) {
    write_all(out_fd_, kLeaveAlternateScreen);
  } else if (!line_.empty() || editor_ != nullptr) {
    write_all(out_fd_, "\n");  // the shell's report of the stop goes on a line of its own
  }
  raw_mode_->restore();
  const auto stopped = std::chrono::steady_clock::now();
  stop_until_continued();
  stopped_for_ += std::chrono::steady_clock::now() - stopped;
  raw_mode_->resume();
  take_job_signals();  // this very SIGCONT, and a resize while stopped: the drawing follows
  write_all(out_fd_, screen_again(true));
}

// The screen as the program left it: the alternate screen with its drawing and what was
// printed after it, or the line the cursor was on; then the entry being edited. The
// alternate screen is entered again only when asked: entering it saves the cursor of the
// text screen, which leaving it puts back.
std::string Console::screen_again(bool enter) const {
  std::string out;
  if (alternate_) {
    if (enter) out += kEnterAlternateScreen;
    if (paint_) out += paint_(window_size()) + since_paint_;
    else out += line_;
  } else {
    out += "\r\x1b[K" + line_;
  }
  if (editor_ != nullptr) out += editor_->draw();
  return out;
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
  const auto stopped_before = stopped_for_;
  TerminalInput& in = terminal_input_;
  in.fill(0);
  while (!in.has_typed_ahead() && !in.ended()) {
    int timeout_ms = -1;
    if (seconds > 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          deadline + (stopped_for_ - stopped_before) - Clock::now());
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
  note_shown(line);
  printer_.end_line();
  flush();
  return line;
}

// Every key's effect is drawn before the next key is read.
std::string Console::read_edited_line() {
  LineEditor editor(terminal_width(out_fd_), printer_.column(), history_,
                    terminal_input_.typed_encoding());
  // The entry to show again after a suspend, while it is edited.
  editor_ = &editor;
  struct Forget {
    const LineEditor*& editor;
    ~Forget() { editor = nullptr; }
  } forget{editor_};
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
