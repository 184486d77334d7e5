// Running one program of the session benchmark and what its run cost.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace robust::bench {

// Ends the benchmark with `what` on standard error and status 1, removing the folder given
// to remove_on_failure() first.
[[noreturn]] void fail(const std::string& what);
void remove_on_failure(const std::filesystem::path& folder);

std::string read_file(const std::filesystem::path& path);
// The descriptor, closed on exec; the benchmark fails when it cannot be opened.
int open_or_fail(const std::filesystem::path& path, int flags);

struct Run {
  double seconds;      // wall time from before the fork to after the wait
  double cpu_seconds;  // user and system together: this kernel's split is not reliable
  long minor_faults;
  long max_rss_kib;
  int status;  // the exit status, or -1 for an end by a signal
};

// Runs `argv` in `folder` with standard input from the start of `in_fd` (a regular file) and
// standard output and error to `out_fd`.
Run run_once(const std::vector<std::string>& argv, const std::filesystem::path& folder,
             int in_fd, int out_fd);

// The peak resident memory of the program itself in one run of `argv` (as run_once runs
// it), in KiB: the high-water mark of the memory the exec'd program mapped (VmHWM), read as
// it exits. Unlike ru_maxrss it leaves out the pages the benchmark's own fork held before the
// exec. 0 when the run cannot be traced (ptrace refused) or fails.
long peak_resident_kib(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                       int in_fd, int out_fd);

}  // namespace robust::bench
