#include "core/console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "core/run_end.h"

namespace robust {
namespace {

// Where the end of the console input is reported.
constexpr const char* kInputEndSite = "0100:0040";

constexpr char kCtrlC = 3;
constexpr char kCtrlD = 4;
constexpr char kCtrlU = 21;
constexpr char kEscape = 27;
// How long the rest of an escape sequence may take to arrive after its ESC.
constexpr int kEscapeWaitMs = 50;

// The lflag bits the raw mode clears; with VMIN and VTIME they are all it changes.
constexpr tcflag_t kRawOff = ICANON | ECHO | ISIG | IEXTEN;

// --- Signal state, shared with the handlers ------------------------------------------------

volatile std::sig_atomic_t g_signal = 0;
int g_wake_read = -1;
int g_wake_write = -1;
// The terminal and the mode to put back if the process crashes while the raw mode is on,
// and the crash handlers that were there before ours.
volatile std::sig_atomic_t g_raw_fd = -1;
termios g_crash_mode;
struct sigaction g_previous_crash_action[32];

// Records the first signal and wakes any wait. Async-signal-safe only.
extern "C" void on_stop_signal(int signo) {
  const int saved_errno = errno;
  if (g_signal == 0) g_signal = signo;
  if (g_wake_write >= 0) {
    const char byte = 1;
    ssize_t ignored = ::write(g_wake_write, &byte, 1);
    (void)ignored;
  }
  errno = saved_errno;
}

// A crash must not leave the terminal in raw mode. The handler puts the terminal back and
// the previous action in place; a fault then happens again and meets that action, and a
// signal that was sent is sent again.
extern "C" void on_crash_signal(int signo, siginfo_t* info, void*) {
  const int fd = g_raw_fd;
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &g_crash_mode);
  ::sigaction(signo, &g_previous_crash_action[signo], nullptr);
  if (signo == SIGABRT || info == nullptr || info->si_code <= 0) ::raise(signo);
}

// Any other signal whose default action ends the process: put the terminal back, then die by
// the signal as if no handler had been there.
extern "C" void on_ending_signal(int signo) {
  const int fd = g_raw_fd;
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &g_crash_mode);
  ::raise(signo);  // the handler was reset and the signal is not blocked here
}

void throw_if_signalled() {
  if (g_signal != 0) throw Interrupted{static_cast<int>(g_signal)};
}

bool make_wake_pipe() {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  for (int fd : fds) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g_wake_read = fds[0];
  g_wake_write = fds[1];
  return true;
}

void catch_stop_signal(int signo) {
  struct sigaction old {};
  if (::sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked call returns, and the wait sees the flag
  ::sigaction(signo, &sa, nullptr);
}

void ignore_signal(int signo) {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(signo, &sa, nullptr);
}

// A signal ignored when the program started stays ignored, as for the stop signals.
void catch_ending_signal(int signo) {
  struct sigaction old {};
  if (::sigaction(signo, nullptr, &old) == 0 && old.sa_handler != SIG_DFL) return;
  struct sigaction sa {};
  sa.sa_handler = on_ending_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  ::sigaction(signo, &sa, nullptr);
}

void catch_crash_signal(int signo) {
  struct sigaction sa {};
  sa.sa_sigaction = on_crash_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO | SA_NODEFER;
  ::sigaction(signo, &sa, &g_previous_crash_action[signo]);
}

// The width of the terminal on `fd`, 80 when it does not say.
int terminal_width(int fd) {
  winsize ws {};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

std::string move_left(std::size_t n) {
  return n == 0 ? std::string() : "\x1b[" + std::to_string(n) + "D";
}

}  // namespace

// --- Terminal mode ----------------------------------------------------------------------------

struct Console::TerminalMode {
  termios found {};    // the mode the terminal was in
  bool changed = false;
};

Console::Console(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  struct stat in_stat {};
  input_is_file_ = ::fstat(in_fd_, &in_stat) == 0 && S_ISREG(in_stat.st_mode);
  if (!::isatty(in_fd_) || !::isatty(out_fd_)) return;
  auto mode = std::make_unique<TerminalMode>();
  if (::tcgetattr(in_fd_, &mode->found) != 0) return;
  termios raw = mode->found;
  raw.c_lflag &= ~kRawOff;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_crash_mode = mode->found;
  g_raw_fd = in_fd_;
  // TCSANOW keeps what was typed before the program started.
  if (::tcsetattr(in_fd_, TCSANOW, &raw) != 0) {
    g_raw_fd = -1;
    return;
  }
  mode->changed = true;
  mode_ = std::move(mode);
  interactive_ = true;
}

Console::~Console() {
  flush();
  restore_terminal();
}

void Console::restore_terminal() {
  if (!mode_ || !mode_->changed) return;
  // Put back only the bits the raw mode changed, over whatever the terminal holds now.
  termios now {};
  if (::tcgetattr(in_fd_, &now) == 0) {
    now.c_lflag = (now.c_lflag & ~kRawOff) | (mode_->found.c_lflag & kRawOff);
    now.c_cc[VMIN] = mode_->found.c_cc[VMIN];
    now.c_cc[VTIME] = mode_->found.c_cc[VTIME];
  } else {
    now = mode_->found;
  }
  ::tcsetattr(in_fd_, TCSANOW, &now);
  mode_->changed = false;
  g_raw_fd = -1;
}

// --- Output -----------------------------------------------------------------------------------

void Console::flush() {
  if (printer_.has_pending()) write_all(printer_.take());
}

// Writes everything, through partial writes and interruptions. A write that fails is given
// up (the rest is lost, never retried in a loop), and so is one interrupted by a stop signal,
// so that a terminal that does not drain cannot hold the program past Ctrl-C or SIGTERM.
void Console::write_all(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR && g_signal == 0) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{out_fd_, POLLOUT, 0};
      if (::poll(&p, 1, 5000) > 0 && !(p.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
    }
    return;
  }
}

void Console::write_raw(const std::string& bytes) {
  flush();
  write_all(bytes);
}

void Console::clear_screen() {
  if (!interactive_) return;
  flush();
  write_all("\x1b[H\x1b[2J");
  printer_ = Printer(Printer::Kind::kConsole);  // the cursor is back at column 1
}

// --- Input ------------------------------------------------------------------------------------

// One key press as the editor sees it.
struct Console::Key {
  enum Kind {
    kText, kEnter, kBackspace, kDelete, kClearLine, kLeft, kRight, kUp, kDown, kHome, kEnd,
    kEndOfInputKey, kInputEnded, kIgnored
  };
  Kind kind = kIgnored;
  char ch = 0;
};

// Waits up to `timeout_ms` (-1: without limit) for input or a stop signal and moves what
// the terminal has into typed_ahead_. Throws Interrupted for a recorded signal or a typed
// Ctrl-C. Returns whether bytes arrived; the end of the input is remembered in input_ended_.
bool Console::fill(int timeout_ms) {
  throw_if_signalled();
  if (input_ended_) return false;
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g_wake_read, POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeout_ms);
  throw_if_signalled();
  if (ready < 0) {
    if (errno != EINTR && errno != EAGAIN) input_ended_ = true;
    return false;
  }
  if (ready == 0 || fds[0].revents == 0) return false;
  char buffer[256];
  const ssize_t n = ::read(in_fd_, buffer, sizeof buffer);
  throw_if_signalled();
  if (n > 0) {
    const std::string_view got(buffer, static_cast<std::size_t>(n));
    if (got.find(kCtrlC) != std::string_view::npos) throw Interrupted{SIGINT};
    typed_ahead_.append(got);
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) input_ended_ = true;
  return false;
}

void Console::check_interrupt() {
  throw_if_signalled();
  if (interactive_) fill(0);
}

void Console::discard_typeahead() {
  if (!interactive_) return;
  while (fill(0)) {
  }
  typed_ahead_.clear();
}

void Console::pause(int seconds) {
  flush();
  throw_if_signalled();
  if (!interactive_) return;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 0);
  fill(0);
  while (typed_ahead_.empty() && !input_ended_) {
    int timeout_ms = -1;
    if (seconds > 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return;
      timeout_ms = static_cast<int>(left.count());
    }
    fill(timeout_ms);
  }
}

void Console::wait_for_fresh_key() {
  flush();
  throw_if_signalled();
  if (!interactive_) return;
  discard_typeahead();
  while (typed_ahead_.empty() && !input_ended_) fill(-1);
  if (!typed_ahead_.empty()) next_key();  // the whole key, escape sequence and all
}

// The next byte typed, waiting up to `timeout_ms` (-1: until it comes); -1 when none came.
int Console::next_byte_within(int timeout_ms) {
  if (typed_ahead_.empty()) {
    if (timeout_ms < 0) {
      while (typed_ahead_.empty() && !input_ended_) fill(-1);
    } else {
      fill(timeout_ms);
    }
  }
  if (typed_ahead_.empty()) return -1;
  const unsigned char byte = static_cast<unsigned char>(typed_ahead_.front());
  typed_ahead_.erase(0, 1);
  return byte;
}

// One key: a byte, or a whole escape sequence (ESC [ ... final, ESC O final). A sequence
// that stops short, and every key the editor has no use for, is kIgnored.
Console::Key Console::next_key() {
  const int byte = next_byte_within(-1);
  if (byte < 0) return {Key::kInputEnded};
  if (byte == '\r' || byte == '\n') return {Key::kEnter};
  if (byte == 127 || byte == '\b') return {Key::kBackspace};
  if (byte == kCtrlU) return {Key::kClearLine};
  if (byte == kCtrlD) return {Key::kEndOfInputKey};
  if (byte >= 0x20 && byte < 0x7f) return {Key::kText, static_cast<char>(byte)};
  if (byte != kEscape) return {Key::kIgnored};

  const int intro = next_byte_within(kEscapeWaitMs);
  if (intro != '[' && intro != 'O') {  // a lone ESC: what follows is a key of its own
    if (intro >= 0) typed_ahead_.insert(typed_ahead_.begin(), static_cast<char>(intro));
    return {Key::kIgnored};
  }
  std::string params;
  int final = -1;
  for (;;) {
    const int b = next_byte_within(kEscapeWaitMs);
    if (b < 0) return {Key::kIgnored};
    if (b >= 0x40 && b <= 0x7e) {
      final = b;
      break;
    }
    if (b < 0x20 || b > 0x3f) {  // not part of a sequence: leave it for the next key
      typed_ahead_.insert(typed_ahead_.begin(), static_cast<char>(b));
      return {Key::kIgnored};
    }
    params += static_cast<char>(b);
  }
  switch (final) {
    case 'A': return {Key::kUp};
    case 'B': return {Key::kDown};
    case 'C': return {Key::kRight};
    case 'D': return {Key::kLeft};
    case 'H': return {Key::kHome};
    case 'F': return {Key::kEnd};
    case '~': {
      const std::string first = params.substr(0, params.find(';'));
      if (first == "1" || first == "7") return {Key::kHome};
      if (first == "4" || first == "8") return {Key::kEnd};
      if (first == "3") return {Key::kDelete};
      return {Key::kIgnored};
    }
    default: return {Key::kIgnored};
  }
}

std::string Console::read_entry_line() {
  printer_.text("? ");
  flush();
  throw_if_signalled();
  std::string line = interactive_ ? read_edited_line() : read_plain_line();
  printer_.end_line();
  flush();
  return line;
}

// The next line of a redirected input, read byte by byte so that nothing past it is taken
// from the descriptor. The last line may lack its line end.
std::string Console::read_plain_line() {
  if (input_is_file_) return read_file_line();
  std::string line;
  bool got_any = false;
  for (;;) {
    char c = 0;
    ssize_t n = -1;
    if (!input_ended_) {
      pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g_wake_read, POLLIN, 0}};
      const int ready = ::poll(fds, 2, -1);
      throw_if_signalled();
      if (ready < 0 && errno != EINTR && errno != EAGAIN) input_ended_ = true;
      if (ready <= 0 || fds[0].revents == 0) continue;
      n = ::read(in_fd_, &c, 1);
      throw_if_signalled();
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) input_ended_ = true;
    }
    if (input_ended_) {
      if (!got_any) fatal("Input past end of file", kInputEndSite);
      break;
    }
    got_any = true;
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  write_all(line);
  return line;
}

// The next line of an input that is a regular file. Reading one never blocks, so it is read a
// block at a time and the offset is put back to just after the line: nothing past the line
// is taken from the file, as with the byte-by-byte read.
std::string Console::read_file_line() {
  std::string line;
  bool got_any = false;
  char block[4096];
  while (!input_ended_) {
    throw_if_signalled();
    const ssize_t n = ::read(in_fd_, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      input_ended_ = true;
      break;
    }
    got_any = true;
    const auto* end = static_cast<const char*>(std::memchr(block, '\n', static_cast<std::size_t>(n)));
    if (end == nullptr) {
      line.append(block, static_cast<std::size_t>(n));
      continue;
    }
    line.append(block, static_cast<std::size_t>(end - block));
    const off_t unread = static_cast<off_t>(n - (end - block) - 1);
    if (unread > 0 && ::lseek(in_fd_, -unread, SEEK_CUR) < 0) input_ended_ = true;
    break;
  }
  if (!got_any) fatal("Input past end of file", kInputEndSite);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  write_all(line);
  return line;
}

// The line editor. The edited text never runs past the end of the screen row, so every
// cursor move stays on one row and can be made relative to where the cursor is.
std::string Console::read_edited_line() {
  const int width = terminal_width(out_fd_);
  const int start_column = (printer_.column() - 1) % width + 1;
  const std::size_t limit =
      static_cast<std::size_t>(std::clamp(width - start_column, 1, kMaxEntry));

  std::string line;
  std::string draft;  // the line being typed while earlier entries are recalled
  std::size_t cursor = 0;
  std::size_t recalled = history_.size();

  for (;;) {
    const std::size_t old_cursor = cursor;
    const std::size_t old_size = line.size();
    std::string screen;
    // Shows the line again from `from` on, with the cursor at its new place.
    auto redraw = [&](std::size_t from) {
      screen += move_left(old_cursor - from);
      screen += line.substr(from);
      if (line.size() < old_size) screen += "\x1b[K";
      screen += move_left(line.size() - cursor);
    };
    auto replace = [&](const std::string& text) {
      line = text.substr(0, limit);
      cursor = line.size();
      redraw(0);
    };

    const Key key = next_key();
    switch (key.kind) {
      case Key::kText:
        if (line.size() >= limit) {
          screen += "\a";
          break;
        }
        line.insert(cursor, 1, key.ch);
        ++cursor;
        redraw(old_cursor);
        break;
      case Key::kBackspace:
        if (cursor == 0) break;
        line.erase(--cursor, 1);
        redraw(cursor);
        break;
      case Key::kDelete:
        if (cursor == line.size()) break;
        line.erase(cursor, 1);
        redraw(cursor);
        break;
      case Key::kClearLine:
        line.clear();
        cursor = 0;
        redraw(0);
        break;
      case Key::kLeft:
        if (cursor == 0) break;
        screen += move_left(1);
        --cursor;
        break;
      case Key::kRight:
        if (cursor < line.size()) screen += line[cursor++];
        break;
      case Key::kHome:
        screen += move_left(cursor);
        cursor = 0;
        break;
      case Key::kEnd:
        screen += line.substr(cursor);
        cursor = line.size();
        break;
      case Key::kUp:
        if (recalled == 0) break;
        if (recalled == history_.size()) draft = line;
        replace(history_[--recalled]);
        break;
      case Key::kDown:
        if (recalled == history_.size()) break;
        ++recalled;
        replace(recalled == history_.size() ? draft : history_[recalled]);
        break;
      case Key::kEnter:
        write_all(screen + line.substr(cursor));
        if (!line.empty() && (history_.empty() || history_.back() != line))
          history_.push_back(line);
        return line;
      case Key::kEndOfInputKey:
        if (!line.empty()) break;
        fatal("Input past end of file", kInputEndSite);
      case Key::kInputEnded:
        write_all(screen);
        fatal("Input past end of file", kInputEndSite);
      case Key::kIgnored:
        break;
    }
    write_all(screen);
  }
}

// --- Signals ----------------------------------------------------------------------------------

void install_signal_handlers() {
  if (g_wake_read < 0) make_wake_pipe();
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) catch_stop_signal(signo);
  for (int signo : {SIGPIPE, SIGXFSZ}) ignore_signal(signo);
  for (int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) catch_crash_signal(signo);
  for (int signo : {SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
                    SIGPWR})
    catch_ending_signal(signo);
}

int pending_signal() { return static_cast<int>(g_signal); }

void reraise(int signo) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(signo, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signo);
  _exit(128 + signo);
}

}  // namespace robust
