// The ways a run can end before its last step, other than the early ends the driver decides on
// itself. They unwind to the session driver, which writes the matching report, completes the
// report files and chooses the exit status.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace robust {

// A code location: the fixed value of the form hhhh:hhhh that the error report shows after
// " at address " for one place that can end the run. Places that end it for the same reason
// may share one; each subsystem keeps to its own segment: core 0100, input 2000, plan 3000,
// observe 4000, analysis 5000, confirm 6000, chart 7000 (for example "5000:0024").
using Site = const char*;

// A fatal error: the run ends with the error report, exit status 1. `message` is the text
// shown in the report ("File not found", "Input past end of file", "Division by zero" ...).
struct FatalError {
  std::string message;
  std::string site;
  // The console lines that named the cause just before the error report, as one text without
  // the leading blank (cause_of); empty when no such line was written. A run whose standard
  // output is no terminal says it again on standard error, after the message.
  std::string cause;
};

// Ctrl-C, SIGINT, SIGTERM or SIGHUP was seen while the run waited or worked. The driver
// restores the terminal, completes the report files, shows " Break" and re-raises `signo`.
struct Interrupted {
  int signo;
};

[[noreturn]] inline void fatal(std::string message, Site site, std::string cause = {}) {
  throw FatalError{std::move(message), site, std::move(cause)};
}

// Console lines that name a cause, as one text: each without its leading blank, joined by a
// blank (a message of two lines was cut in two only to fit the console's width).
template <typename Lines>
std::string cause_of_lines(const Lines& lines) {
  std::string cause;
  for (std::string_view line : lines) {
    if (line.starts_with(' ')) line.remove_prefix(1);
    if (!cause.empty()) cause += ' ';
    cause += line;
  }
  return cause;
}
inline std::string cause_of(std::initializer_list<std::string_view> lines) {
  return cause_of_lines(lines);
}

}  // namespace robust
