/*
 * Counts a command's system calls by running it under strace, and prints the counts of several
 * runs side by side. The path from find_strace goes in front of the command line in count_calls,
 * which parses the table strace writes into a map; print_calls merges such maps into one table.
 * Nothing is kept between calls, and failure shows as an empty path or map.
 */
#include "bench/syscall_counts.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "bench/bench_run.h"

namespace robust::bench {

std::string find_strace() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry, as in "/bin::/usr/bin", means the current directory.
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) /
                                            "strace";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

CallCounts count_calls(const std::string& strace, const std::vector<std::string>& argv,
                       const std::filesystem::path& folder, int in_fd, int out_fd,
                       const std::filesystem::path& summary) {
  // "--" ends strace's own options, so nothing in argv is taken for one.
  std::vector<std::string> traced = {strace, "-f", "-c", "-o", summary.string(), "--"};
  traced.insert(traced.end(), argv.begin(), argv.end());
  CallCounts calls;
  if (run_once(traced, folder, in_fd, out_fd).status != 0) return calls;
  // Rows: % time, seconds, usecs/call, calls, [errors], syscall; between the first two rules.
  std::stringstream text(read_file(summary));
  std::string line;
  int rules = 0;
  while (std::getline(text, line)) {
    if (line.starts_with("------")) {
      ++rules;
      continue;
    }
    // Drops the heading and the closing total, which would otherwise count as a call named
    // "total".
    if (rules != 1) continue;
    std::stringstream row(line);
    const std::vector<std::string> fields{std::istream_iterator<std::string>(row), {}};
    // A row has five fields, or six with errors; the count stays at index 3 and the name last.
    if (fields.size() >= 5) calls[fields.back()] += std::atol(fields[3].c_str());
  }
  return calls;
}

void print_calls(const std::vector<std::string>& labels, const std::vector<CallCounts>& counts) {
  CallCounts all;
  // A call missing from the first run still gets a row.
  for (const CallCounts& c : counts)
    for (const auto& [name, n] : c) all.try_emplace(name, 0);
  auto count = [](const CallCounts& c, const std::string& name) {
    const auto it = c.find(name);
    return it == c.end() ? 0L : it->second;
  };
  std::vector<std::pair<long, std::string>> rows;  // by the first run's count, then name
  // Negated so that the ascending sort puts 9 calls (-9) before 5 (-5).
  for (const auto& [name, unused] : all) rows.emplace_back(-count(counts[0], name), name);
  std::sort(rows.begin(), rows.end());

  std::printf("system calls of one run (strace -f -c)\n  %-18s", "");
  for (const std::string& l : labels) std::printf(" %13s", l.c_str());
  std::printf("\n");
  std::vector<long> totals(counts.size(), 0);
  for (const auto& [unused, name] : rows) {
    std::printf("  %-18s", name.c_str());
    for (std::size_t k = 0; k < counts.size(); ++k) {
      totals[k] += count(counts[k], name);
      std::printf(" %13ld", count(counts[k], name));
    }
    std::printf("\n");
  }
  std::printf("  %-18s", "total");
  for (long t : totals) std::printf(" %13ld", t);
  std::printf("\n");
}

}  // namespace robust::bench
