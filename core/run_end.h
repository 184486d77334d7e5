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
// " at address " for one place that can end the run (for example "5000:0024"). Places that
// end it for the same reason may share one. Each part of the program keeps to its own
// segment, and this is the list of them:
//   0100  the session driver, the report files and their listing, the console
//   2000  the input files and the reading of their items
//   4000  the observations
//   5000  the analysis
//   7000  the chart
//   8000  the results file, the report page and the sheets
// The plan (3000) and the settings comparison (6000) have none: nothing there ends a run.
using Site = const char*;

// What ended the run, for the code that must tell one end from another; the error report
// shows `FatalError::message`.
enum class ErrorKind {
  kIllegalFunctionCall,  // "Illegal function call": the logarithm of a value not positive
  kDivisionByZero,       // "Division by zero"
  kOverflow,             // "Overflow": a result beyond the range of its type
  kInputPastEnd,         // "Input past end of file"
  kFileNotFound,         // "File not found"
  kBadInput,             // an input file holds what the run cannot take; the message says what
  kFileAccess,           // a file cannot be created, read, written or replaced; the message
                         // names it
};

// The message of the kinds that have one text of their own ("Overflow" ...); empty for the
// kinds whose message says more.
constexpr std::string_view text_of(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kIllegalFunctionCall: return "Illegal function call";
    case ErrorKind::kDivisionByZero: return "Division by zero";
    case ErrorKind::kOverflow: return "Overflow";
    case ErrorKind::kInputPastEnd: return "Input past end of file";
    case ErrorKind::kFileNotFound: return "File not found";
    case ErrorKind::kBadInput:
    case ErrorKind::kFileAccess: break;
  }
  return {};
}

// A fatal error: the run ends with the error report, exit status 1. `message` is the text
// shown in the report ("File not found", "Input past end of file", "Division by zero" ...).
struct FatalError {
  ErrorKind kind;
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

// Ends the run with the error of `kind`, its message the kind's own text.
[[noreturn]] inline void fatal(ErrorKind kind, Site site) {
  throw FatalError{kind, std::string(text_of(kind)), site, {}};
}
// Ends the run with the error of `kind` and the message given.
[[noreturn]] inline void fatal(ErrorKind kind, std::string message, Site site,
                               std::string cause = {}) {
  throw FatalError{kind, std::move(message), site, std::move(cause)};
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
