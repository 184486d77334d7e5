#include "terminal/signals.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "core/run_end.h"
#include "terminal/console.h"

namespace robust {
namespace {

// Runs `body` in a child with the signal handlers installed and returns its wait status.
template <typename Body>
int in_child(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    install_signal_handlers();
    _exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// A stop signal arriving while an entry, a pause or a wait blocks ends it with Interrupted
// carrying that signal, also on a redirected console.
TEST(ConsoleSignals, AWaitingEntryEndsWithInterrupted) {
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signo);
    const int status = in_child([signo] {
      int in[2];
      if (::pipe(in) != 0) return 10;
      const int out = ::open("/dev/null", O_WRONLY);
      Console console(in[0], out);  // in[1] stays open: the read blocks
      std::thread([signo] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(::getpid(), signo);
      }).detach();
      try {
        console.read_entry_line();
      } catch (const Interrupted& interrupt) {
        if (interrupt.signo != signo) return 11;
        if (pending_signal() != signo) return 12;
        try {
          console.check_interrupt();
        } catch (const Interrupted&) {
          return 0;
        }
        return 13;
      }
      return 14;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

TEST(ConsoleSignals, ReraiseEndsByTheSignal) {
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
    const int status = in_child([signo] {
      ::kill(::getpid(), signo);  // recorded only
      if (pending_signal() != signo) return 1;
      reraise(signo);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << signo;
    EXPECT_EQ(WTERMSIG(status), signo);
  }
}

TEST(ConsoleSignals, BrokenPipeAndFileSizeLimitAreIgnored) {
  const int status = in_child([] {
    int p[2];
    if (::pipe(p) != 0) return 1;
    ::close(p[0]);
    if (::write(p[1], "x", 1) != -1 || errno != EPIPE) return 2;
    return ::raise(SIGXFSZ) == 0 ? 0 : 3;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ConsoleSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGHUP, SIG_IGN);
    install_signal_handlers();
    ::kill(::getpid(), SIGHUP);
    _exit(pending_signal() == 0 ? 0 : 1);
  }
  int child = 0;
  ::waitpid(pid, &child, 0);
  ASSERT_TRUE(WIFEXITED(child));
  EXPECT_EQ(WEXITSTATUS(child), 0);
}

bool is_default(int signo) {
  struct sigaction now {};
  return ::sigaction(signo, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
}

// A redirected run needs nothing put back on a crash: the handlers of the other ending signals
// (and of the crashes, which the sanitizers take themselves) come with the first raw mode
// registered, and stay once it is forgotten. In a fresh process, where none is installed yet.
TEST(ConsoleSignalsDeathTest, EndingSignalHandlersComeWithTheRawMode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        install_signal_handlers();
        int code = 0;
        for (int signo : {SIGQUIT, SIGUSR1, SIGPWR})
          if (!is_default(signo)) code = 1;
        termios mode {};
        set_crash_mode(-1, mode);
        forget_crash_mode();
        for (int signo : {SIGQUIT, SIGUSR1, SIGPWR})
          if (is_default(signo)) code = 2;
        _exit(code);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace robust
