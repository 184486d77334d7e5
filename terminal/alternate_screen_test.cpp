/*
 * Checks the exact bytes the alternate screen guard sends, by reading the far end of a
 * pseudo-terminal or a pipe. The terminal tests share a fixture that builds an interactive
 * console; the redirected test makes its own console, which must stay silent. Comparing whole
 * strings also catches a repeated switch or text sent out of order.
 */
#include "terminal/alternate_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "terminal/console.h"
#include "tests/test_pty.h"

namespace robust {
namespace {

using test::drain;

const std::string kEnter = "\x1b[?1049h";
const std::string kLeave = "\x1b[?1049l";

class AlternateScreenOnATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.open());
    console_.emplace(pty_.slave, pty_.slave);
    ASSERT_TRUE(console_->interactive());
  }
  // Declared before console_ so that it is destroyed after it: the console's destructor still
  // writes and restores the terminal.
  test::Pty pty_;
  std::optional<Console> console_;
};

TEST_F(AlternateScreenOnATerminal, IsEnteredByTheGuardAndLeftByItsEnd) {
  {
    AlternateScreen screen(*console_);
    EXPECT_TRUE(screen.entered());
    EXPECT_EQ(drain(pty_.master), kEnter);
  }
  EXPECT_EQ(drain(pty_.master), kLeave);
}

TEST_F(AlternateScreenOnATerminal, IsLeftOnceWhenLeftExplicitly) {
  {
    AlternateScreen screen(*console_);
    screen.leave();
    EXPECT_FALSE(screen.entered());
    // Neither this second call nor the destructor may send the sequence again.
    screen.leave();
  }
  EXPECT_EQ(drain(pty_.master), kEnter + kLeave);
}

// What was printed before reaches the screen it was printed on.
TEST_F(AlternateScreenOnATerminal, PrintedTextGoesOutBeforeTheSwitch) {
  // Still pending in the printer here, so the switch has to flush it first.
  console_->out().text("BEFORE");
  AlternateScreen screen(*console_);
  console_->out().text("ON IT");
  screen.leave();
  EXPECT_EQ(drain(pty_.master), "BEFORE" + kEnter + "ON IT" + kLeave);
}

TEST(AlternateScreenRedirected, IsNeverEnteredAndWritesNothing) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const int in = ::open("/dev/null", O_RDONLY);
  {
    Console console(in, out[1]);
    AlternateScreen screen(console);
    EXPECT_FALSE(screen.entered());
    screen.leave();
  }
  EXPECT_EQ(drain(out[0], 0), "");
  for (int fd : {in, out[0], out[1]}) ::close(fd);
}

}  // namespace
}  // namespace robust
