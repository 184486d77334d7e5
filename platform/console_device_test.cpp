/*
 * Checks console_shows_braille against the two environment variables it depends on. Each case sets
 * both through ScopedVariable, asks, and has them put back before the next one, so the terminal
 * the tests run in does not influence the answer.
 */
#include "platform/console_device.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

#include "platform/host_system.h"

namespace robust {
namespace {

// Sets an environment variable of the process for one test and puts back what it was.
class ScopedVariable {
 public:
  // The old value has to be read before it is overwritten. A null `value` removes the variable.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const std::optional<std::string> old = get(name)) old_ = *old;
    set(name, value);
  }
  ~ScopedVariable() { set(name_, old_ ? old_->c_str() : nullptr); }

 private:
#ifdef _WIN32
  static std::optional<std::string> get(const char* name) {
    char value[256];
    const DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    // The call returns 0 for a variable that is not set, and the size needed when the buffer is
    // too small.
    if (length == 0 || length >= sizeof value) return std::nullopt;
    return std::string(value, length);
  }
  static void set(const char* name, const char* value) { ::SetEnvironmentVariableA(name, value); }
#else
  static std::optional<std::string> get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void set(const char* name, const char* value) {
    // setenv must not be given a null value, so null goes to unsetenv.
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
#endif
  // Only the pointer is kept, so the name must outlive the object, as a literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// The consoles known to show Braille are told by their own variables, on Windows only.
TEST(ConsoleShowsBraille, TheWindowsTerminalAndVsCodeOnWindowsOnly) {
  struct Case {
    const char* wt_session;
    const char* term_program;
    bool on_windows;
  };
  const Case cases[] = {
      {nullptr, nullptr, false},
      {"3f1f2a1e-6c3a-4e55-9f7e-0c2d7b1a9e42", nullptr, true},
      {"", nullptr, false},
      {nullptr, "vscode", true},
      {nullptr, "mintty", false},
  };
  for (const Case& c : cases) {
    const ScopedVariable wt("WT_SESSION", c.wt_session);
    const ScopedVariable term("TERM_PROGRAM", c.term_program);
    // `on_windows` is the answer expected on Windows; elsewhere every case expects false.
    EXPECT_EQ(console_shows_braille(), kHostSystem == HostSystem::kWindows && c.on_windows)
        << (c.wt_session ? c.wt_session : "-") << " " << (c.term_program ? c.term_program : "-");
  }
}

}  // namespace
}  // namespace robust
