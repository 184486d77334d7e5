#include "terminal/console.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/run_end.h"
#include "terminal/signals.h"
#include "tests/test_pty.h"

namespace robust {
namespace {

using Clock = std::chrono::steady_clock;
using test::drain;
using test::write_bytes;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A redirected console: standard input from a pipe holding `input` (its write end closed,
// so the input ends after it), standard output into a pipe the test reads.
class ScriptedConsole : public ::testing::Test {
 protected:
  void start(const std::string& input) {
    int in[2];
    int out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    write_bytes(in[1], input);
    ::close(in[1]);
    in_ = in[0];
    out_read_ = out[0];
    out_write_ = out[1];
    console_ = std::make_unique<Console>(in_, out_write_);
  }
  void TearDown() override {
    console_.reset();
    for (int fd : {in_, out_read_, out_write_})
      if (fd >= 0) ::close(fd);
  }
  std::string shown() {
    console_->flush();
    return drain(out_read_, 0);
  }
  int in_ = -1, out_read_ = -1, out_write_ = -1;
  std::unique_ptr<Console> console_;
};

TEST_F(ScriptedConsole, EntriesAreReadLineByLineAndEchoed) {
  struct Case {
    const char* input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"12\n", {"12"}},
      {"12\r\nKADO8.PAR\r\n", {"12", "KADO8.PAR"}},  // CR LF line ends
      {"\n\n", {"", ""}},                           // empty entries
      {"A\rB\n", {"A\rB"}},                         // only a CR before the LF is dropped
      {"1,2,3\nlast", {"1,2,3", "last"}},           // the last line may lack its line end
      {"x\r", {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    start(c.input);
    EXPECT_FALSE(console_->interactive());
    std::string expected_echo;
    for (const std::string& line : c.lines) {
      EXPECT_EQ(console_->read_entry_line(), line);
      expected_echo += "? " + line + "\n";
    }
    EXPECT_EQ(shown(), expected_echo);
    TearDown();
  }
}

TEST_F(ScriptedConsole, EndOfInputIsFatalAndStaysSo) {
  for (const char* input : {"", "only\n", "only"}) {
    SCOPED_TRACE(input);
    start(input);
    if (*input) {
      EXPECT_EQ(console_->read_entry_line(), "only");
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
      try {
        console_->read_entry_line();
        ADD_FAILURE() << "no error at the end of the input";
      } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "Input past end of file");
      }
    }
    TearDown();
  }
}

TEST_F(ScriptedConsole, PausesAndWaitsReturnAtOnceAndConsumeNothing) {
  start("first\nsecond\n");
  const auto started = Clock::now();
  console_->clear_screen();
  console_->pause(5);
  console_->pause(0);
  console_->wait_for_key();
  console_->wait_for_fresh_key();
  console_->discard_typeahead();
  console_->check_interrupt();
  EXPECT_LT(seconds_since(started), 1.0);
  EXPECT_EQ(console_->read_entry_line(), "first");
  EXPECT_EQ(console_->read_entry_line(), "second");
  EXPECT_EQ(shown(), "? first\n? second\n");  // clearing wrote nothing
}

TEST(ScriptedInput, NothingPastTheLineIsTakenFromTheDescriptor) {
  char name[] = "/tmp/robust-console-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::unlink(name);
  write_bytes(fd, "3\r\nREST OF FILE");
  ::lseek(fd, 0, SEEK_SET);
  const int out = ::open("/dev/null", O_WRONLY);
  {
    Console console(fd, out);
    EXPECT_EQ(console.read_entry_line(), "3");
  }
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 3);
  ::close(fd);
  ::close(out);
}

TEST(ScriptedOutput, AFailedWriteIsGivenUp) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  write_bytes(in[1], "5\n");
  ::close(in[1]);
  Console console(in[0], full);
  console.out().text(std::string(100000, 'x')).end_line();
  console.flush();
  console.write_raw("more");
  EXPECT_EQ(console.read_entry_line(), "5");
  ::close(in[0]);
  ::close(full);
}

// An interactive console on a pseudo-terminal of 80 columns; the test types on the master.
class TerminalConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.open());
    ASSERT_EQ(::tcgetattr(slave_, &found_), 0);
  }
  void TearDown() override { console_.reset(); }
  void open_console() { console_ = std::make_unique<Console>(slave_, slave_); }
  void type(const std::string& keys) { write_bytes(master_, keys); }
  // Types `keys` and lets them reach the terminal's input before the console looks.
  void type_ahead(const std::string& keys) {
    type(keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string entry(const std::string& keys) {
    type(keys);
    return console_->read_entry_line();
  }
  termios now() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  test::Pty pty_;
  const int master_ = pty_.master, slave_ = pty_.slave;
  termios found_{};
  std::unique_ptr<Console> console_;
};

bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

TEST_F(TerminalConsole, TheLineEditorKeys) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
  };
  const std::string left = "\x1b[D", right = "\x1b[C";
  const Case cases[] = {
      {"DEL deletes", "2\x7f" "1\r", "1"},
      {"^H deletes", "2\b1\r", "1"},
      {"Backspace at the start", "\x7fx\r", "x"},
      {"Ctrl-U clears the line", "ABC\x15XY\r", "XY"},
      {"Left then insert", "AC" + left + "B\r", "ABC"},
      {"Left, Right, insert", "AC" + left + left + right + "B\r", "ABC"},
      {"Left past the start", "B" + left + left + "A\r", "AB"},
      {"Right past the end", "A" + right + "B\r", "AB"},
      {"Backspace in the middle", "AXB" + left + "\x7f\r", "AB"},
      {"Home (ESC O H) and End", "BC\x1bOHA\x1b[FD\r", "ABCD"},
      {"Home (ESC [ 1 ~)", "BC\x1b[1~A\r", "ABC"},
      {"Delete at the cursor", "ABX" + left + "\x1b[3~\r", "AB"},
      {"Enter in the middle keeps the whole line", "AB" + left + "\r", "AB"},
      {"LF ends the line too", "LF\n", "LF"},
      {"Ctrl-D on a non-empty line is ignored", "A\x04" "B\r", "AB"},
      {"control keys are ignored", "1\t\x01" "2\r", "12"},
      {"a character beyond ASCII is typed whole", "1\xc3\xa9" "2" + left + "\x7f\r", "12"},
      {"an unknown sequence is ignored", "1\x1b[15~\x1b[24~2\r", "12"},
      {"a lone ESC is ignored", "1\x1b", "1"},
      {"ESC before another key", "1\x1b" "2\r", "12"},
      {"blanks are kept", "  A B  \r", "  A B  "},
  };
  open_console();
  ASSERT_TRUE(console_->interactive());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "a lone ESC is ignored") {
      type(c.keys);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      EXPECT_EQ(entry("\r"), c.line);
    } else {
      EXPECT_EQ(entry(c.keys), c.line);
    }
    drain(master_, 0);
  }
}

TEST_F(TerminalConsole, TheLineAndItsEndAreEchoed) {
  open_console();
  console_->out().text("NAME");
  EXPECT_EQ(entry("AB\r"), "AB");
  EXPECT_EQ(drain(master_), "NAME? AB\r\n");
  EXPECT_EQ(console_->out().column(), 1);
}

TEST_F(TerminalConsole, UpAndDownRecallEarlierEntries) {
  open_console();
  const std::string up = "\x1b[A", down = "\x1b[B";
  EXPECT_EQ(entry("FIRST\r"), "FIRST");
  EXPECT_EQ(entry("\r"), "");  // empty entries are not kept
  EXPECT_EQ(entry("SECOND\r"), "SECOND");
  EXPECT_EQ(entry(up + "\r"), "SECOND");  // the same again is not kept twice
  EXPECT_EQ(entry(up + up + "\r"), "FIRST");
  EXPECT_EQ(entry(up + up + up + up + "\r"), "FIRST");  // no further back than the first
  // The recalled FIRST was entered again: FIRST, SECOND, FIRST.
  EXPECT_EQ(entry(up + up + up + down + "\r"), "SECOND");
  EXPECT_EQ(entry("DRA" + up + down + "FT\r"), "DRAFT");  // Down past the newest: the draft
  EXPECT_EQ(entry(up + "\x7f\x7f" "ED\r"), "DRAED");       // a recalled entry can be edited
  EXPECT_EQ(entry(up + up + "\r"), "DRAFT");               // ... and stays as it was
}

TEST_F(TerminalConsole, TheLineStopsAtTheEndOfTheScreenRow) {
  open_console();
  // "? " takes columns 1 and 2; the text may use columns 3 to 79.
  EXPECT_EQ(entry(std::string(100, '9') + "\r"), std::string(77, '9'));
  EXPECT_NE(drain(master_).find('\a'), std::string::npos);
}

TEST_F(TerminalConsole, CtrlDOnAnEmptyLineIsTheEndOfTheInput) {
  open_console();
  type("\x04");
  try {
    console_->read_entry_line();
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "Input past end of file");
  }
  type("\x7f\x04");  // still empty after a Backspace
  EXPECT_THROW(console_->read_entry_line(), FatalError);
}

TEST_F(TerminalConsole, CtrlCIsSigint) {
  open_console();
  type("12\x03");
  try {
    console_->read_entry_line();
    FAIL() << "no interrupt";
  } catch (const Interrupted& interrupt) {
    EXPECT_EQ(interrupt.signo, SIGINT);
  }
}

TEST_F(TerminalConsole, CtrlCEndsAPauseAndAWait) {
  open_console();
  type_ahead("\x03");
  EXPECT_THROW(console_->pause(5), Interrupted);
  type_ahead("7\x03");
  EXPECT_THROW(console_->check_interrupt(), Interrupted);
  type_ahead("\x03");
  EXPECT_THROW(console_->wait_for_fresh_key(), Interrupted);
}

TEST_F(TerminalConsole, AKeyDuringAPauseStaysTypedAhead) {
  open_console();
  const auto started = Clock::now();
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    type("7");
  });
  console_->pause(5);
  typist.join();
  const double waited = seconds_since(started);
  EXPECT_GE(waited, 0.15);
  EXPECT_LT(waited, 2.0);
  drain(master_);
  EXPECT_EQ(entry("\r"), "7");
  EXPECT_EQ(drain(master_), "? 7\r\n");  // echoed at the entry
}

TEST_F(TerminalConsole, ATypedAheadKeyEndsTheNextWaitsAtOnce) {
  open_console();
  type_ahead("\x1b[D");  // a whole key, taken later as Left
  const auto started = Clock::now();
  console_->pause(5);
  console_->wait_for_key();
  EXPECT_LT(seconds_since(started), 1.0);
  EXPECT_EQ(entry("A\r"), "A");
}

TEST_F(TerminalConsole, APauseWithoutAKeyLastsItsSeconds) {
  open_console();
  const auto started = Clock::now();
  console_->pause(1);
  const double waited = seconds_since(started);
  EXPECT_GE(waited, 0.95);
  EXPECT_LT(waited, 2.0);
}

TEST_F(TerminalConsole, TheFreshKeyWaitDiscardsWhatWasTypedAheadAndTakesItsKey) {
  open_console();
  type_ahead("OLD\x1b[A");
  const auto started = Clock::now();
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    type("\x1b[B");  // one key of three bytes, read and discarded
  });
  console_->wait_for_fresh_key();
  typist.join();
  EXPECT_GE(seconds_since(started), 0.15);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(entry("NEW\r"), "NEW");
}

TEST_F(TerminalConsole, DiscardingTypeAhead) {
  open_console();
  type_ahead("123");
  console_->discard_typeahead();
  EXPECT_EQ(entry("4\r"), "4");
}

TEST_F(TerminalConsole, ClearingTheScreen) {
  open_console();
  console_->out().text("AB");
  console_->clear_screen();
  EXPECT_EQ(drain(master_), "AB\x1b[H\x1b[2J");
  EXPECT_EQ(console_->out().column(), 1);
}

TEST_F(TerminalConsole, TheModeIsRawWhileTheConsoleIsOpenAndRestoredAfter) {
  open_console();
  const termios raw = now();
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_EQ(raw.c_oflag, found_.c_oflag);  // output processing is left alone
  EXPECT_EQ(raw.c_iflag, found_.c_iflag);
  console_->restore_terminal();
  EXPECT_TRUE(same_mode(now(), found_));
  console_->restore_terminal();  // a second time changes nothing
  console_.reset();
  EXPECT_TRUE(same_mode(now(), found_));
}

TEST_F(TerminalConsole, OnlyWhatTheConsoleChangedIsPutBack) {
  termios unusual = found_;
  unusual.c_lflag &= ~ECHOE;
  unusual.c_lflag |= TOSTOP;
  ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &unusual), 0);
  open_console();
  termios meanwhile = now();
  meanwhile.c_iflag &= ~IXON;  // changed by someone else while the program ran
  ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &meanwhile), 0);
  console_.reset();
  termios expected = unusual;
  expected.c_iflag &= ~IXON;
  EXPECT_TRUE(same_mode(now(), expected));
}

// A screen of its own, drawn for the window's size.
std::string paint_of(WindowSize w) {
  return "<" + std::to_string(w.columns) + "x" + std::to_string(w.rows) + ">";
}

void set_window(int fd, int columns, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ASSERT_EQ(::ioctl(fd, TIOCSWINSZ, &ws), 0);
}

// A resize while the alternate screen shows its drawing: the drawing for the new size, then
// what was printed under it since, and the entry as far as it is typed.
TEST_F(TerminalConsole, AResizeDrawsTheScreenOfItsOwnAgain) {
  open_console();
  EXPECT_EQ(console_->window_size(), (WindowSize{80, 25}));
  console_->out().text("BEFORE");
  console_->enter_alternate_screen();
  console_->show_screen(paint_of);
  console_->out().text(" PROMPT").end_line();
  console_->flush();
  EXPECT_EQ(drain(master_), "BEFORE\x1b[?1049h<80x25> PROMPT\r\n");
  set_window(slave_, 100, 30);
  std::thread resize([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::raise(SIGWINCH);
  });
  type("12");
  std::string shown;
  std::thread enter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    shown = drain(master_);
    type("\r");
  });
  EXPECT_EQ(console_->read_entry_line(), "12");
  resize.join();
  enter.join();
  EXPECT_EQ(shown, "? 12<100x30> PROMPT\r\n? 12");
  drain(master_);
  // The entry's echo counts as printed: it is drawn again with the rest.
  ::raise(SIGWINCH);
  console_->check_interrupt();
  EXPECT_EQ(drain(master_), "<100x30> PROMPT\r\n? 12\r\n");
  // Left, the drawing is gone; a resize on the text screen draws nothing.
  console_->leave_alternate_screen();
  EXPECT_EQ(drain(master_), "\x1b[?1049l");
  ::raise(SIGWINCH);
  console_->check_interrupt();
  EXPECT_EQ(drain(master_), "");
}

// Continued after a stop the program could not catch, the console sets its mode again and
// shows the line the cursor was on, which is the text screen's line once the alternate
// screen is left.
TEST_F(TerminalConsole, AContinueTakesTheTerminalBack) {
  open_console();
  console_->out().text("NAME");
  console_->flush();
  drain(master_);
  ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &found_), 0);  // as a shell might have left it
  ::raise(SIGCONT);
  console_->check_interrupt();
  EXPECT_EQ(drain(master_), "\r\x1b[KNAME");
  EXPECT_FALSE(now().c_lflag & (ICANON | ECHO | ISIG));
  console_->enter_alternate_screen();
  console_->out().text("ON THE CHART");
  console_->flush();
  console_->leave_alternate_screen();
  drain(master_);
  ::raise(SIGCONT);
  console_->check_interrupt();
  EXPECT_EQ(drain(master_), "\r\x1b[KNAME");
}

// Once the terminal is restored the job signals have their own actions again.
TEST_F(TerminalConsole, JobControlEndsWithTheRestore) {
  open_console();
  EXPECT_TRUE(suspend_allowed());
  console_->restore_terminal();
  EXPECT_FALSE(suspend_allowed());
  struct sigaction now_action {};
  ::sigaction(SIGTSTP, nullptr, &now_action);
  EXPECT_EQ(now_action.sa_handler, SIG_DFL);
}

TEST_F(TerminalConsole, NotInteractiveWhenOneEndIsRedirected) {
  const int null_out = ::open("/dev/null", O_WRONLY);
  {
    Console console(slave_, null_out);
    EXPECT_FALSE(console.interactive());
    EXPECT_TRUE(same_mode(now(), found_));
  }
  {
    Console console(null_out, slave_);
    EXPECT_FALSE(console.interactive());
    console.clear_screen();
    console.flush();
  }
  EXPECT_EQ(drain(master_), "");
  ::close(null_out);
}

}  // namespace
}  // namespace robust
