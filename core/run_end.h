// The ways a run can end before its last step. They unwind to the session driver, which
// writes the matching report, completes the report files and chooses the exit status.
#pragma once

#include <string>
#include <utility>

namespace robust {

// A fatal error: the run ends with the error report, exit status 1. `message` is the text
// shown in the report ("File not found", "Input past end of file", "Division by zero" ...);
// `site` is the code location shown after " at address ", of the form hhhh:hhhh, fixed per
// place that can fail.
struct FatalError {
  std::string message;
  std::string site;
};

// An early normal end (number of factors out of range, failure of additivity): the messages
// have been shown, the run stops with exit status 0 and without the stop report.
struct EarlyEnd {};

// Ctrl-C, SIGINT, SIGTERM or SIGHUP was seen while the run waited or worked. The driver
// restores the terminal, completes the report files, shows " Break" and re-raises `signo`.
struct Interrupted {
  int signo;
};

}  // namespace robust

namespace robust {

// Throws FatalError. Each kind of end has a fixed `site` (places that end the run for the same
// reason may share one); each subsystem keeps to its own segment: core 0100, format 1000,
// input 2000, plan 3000, observe 4000, analysis 5000, confirm 6000, chart 7000 (for example
// "5000:0024").
[[noreturn]] inline void fatal(std::string message, std::string site) {
  throw FatalError{std::move(message), std::move(site)};
}

}  // namespace robust
