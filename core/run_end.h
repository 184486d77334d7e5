// The ways a run can end before its last step, other than the early ends the driver decides on
// itself. They unwind to the session driver, which writes the matching report, completes the
// report files and chooses the exit status.
#pragma once

#include <string>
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
};

// Ctrl-C, SIGINT, SIGTERM or SIGHUP was seen while the run waited or worked. The driver
// restores the terminal, completes the report files, shows " Break" and re-raises `signo`.
struct Interrupted {
  int signo;
};

[[noreturn]] inline void fatal(std::string message, Site site) {
  throw FatalError{std::move(message), site};
}

}  // namespace robust
