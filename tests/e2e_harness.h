// Runs a built program in a fresh temporary folder with a scripted standard input, and
// collects its console transcript, its exit status and the files it left there.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace robust::e2e {

// A run that waits for something to happen in its folder: standard input is then a pipe that
// gives the run's `input` at once; once `until` holds (looked at while the program runs), `act`
// is called, then `rest` follows on the pipe and the pipe ends.
struct Pause {
  std::function<bool(const std::string& folder)> until;
  std::function<void(const std::string& folder)> act;
  std::string rest;
};

struct RunSpec {
  std::string program;                          // path of the executable
  std::vector<std::string> args;                // its arguments after the program name
  std::string input;                            // standard input, all of it
  std::map<std::string, std::string> files;     // written into the folder before the run
  std::vector<std::string> example_files;       // copied from examples/ before the run
  int timeout_seconds = 30;                     // killed (SIGKILL) after this
  // Called with the folder after the files are in place and before the run (make a folder
  // read-only, put a directory where a file is expected ...).
  std::function<void(const std::string& folder)> prepare;
  // RLIMIT_FSIZE of the run in bytes, 0 for none. The transcript then comes through a pipe,
  // which the limit does not touch.
  long file_size_limit = 0;
  // Runs the program as the user and group 65534 when the tests run as root (who ignores
  // file permissions); the folder and its files are given to that user before `prepare`,
  // and the program runs from a copy beside the folder, which that user can reach wherever
  // the build is. Outside root the run is unprivileged anyway. See
  // why_no_unprivileged_runs().
  bool unprivileged = false;
  std::optional<Pause> pause;
};

struct RunResult {
  std::string transcript;                       // standard output
  std::string standard_error;                   // standard error, kept apart
  int exit_status = -1;                         // -1 when ended by a signal
  int signal = 0;                               // the signal that ended it, 0 if none
  std::map<std::string, std::string> files;     // every regular file in the folder after the run
  std::string folder;                           // where it ran, removed with the result
  bool paused = false;                          // the pause's `act` was called
  TempFolder owner;                             // the folder of the run
};

RunResult run(const RunSpec& spec);

// Empty when a run with `unprivileged` really lacks the rights of root; otherwise why it
// cannot (the tests run as root and cannot change their user, or that user can reach no
// temporary folder), for the message of a skipped test.
std::string why_no_unprivileged_runs();

std::string robust8();
std::string robust6();
std::string source_dir();
std::string read_file(const std::string& path);

// The standard input that types `entries`, each followed by Enter.
std::string script(const std::vector<std::string>& entries);

// Replaces every date MM-DD-YYYY by "MM-DD-YYYY" and every time HH:MM:SS by "HH:MM:SS".
std::string mask_clock(std::string text);

// The lines of a report file, which must all end with CR LF (a bare LF or a missing final
// line end fails the test that asked).
std::vector<std::string> crlf_lines(const std::string& content);

// The lines of a console transcript, split at "\n".
std::vector<std::string> lines(const std::string& text);

}  // namespace robust::e2e
