// The system calls of one run by kind, from strace's summary (Debian's strace, -f -c).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace robust::bench {

using CallCounts = std::map<std::string, long>;  // system call -> calls

// The strace in PATH, empty when there is none.
std::string find_strace();

// The calls of one run of `argv` (as run_once runs it) by kind; empty when strace failed.
// `summary` is where strace writes its table.
CallCounts count_calls(const std::string& strace, const std::vector<std::string>& argv,
                       const std::filesystem::path& folder, int in_fd, int out_fd,
                       const std::filesystem::path& summary);

// One column per run, one row per kind (most frequent in the first run first), and totals.
void print_calls(const std::vector<std::string>& labels, const std::vector<CallCounts>& counts);

}  // namespace robust::bench
