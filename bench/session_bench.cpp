// Measures a complete scripted session of robust8 on the KADO8 example against its I/O floor.
//
// usage: session_bench ROBUST8 IO_FLOOR TRIVIAL EXAMPLES_DIR [RUNS [LABEL=ROBUST8...]]
//
// One real session is run first and recorded: its standard output and the final contents of
// its report files. The floor (bench/io_floor.cpp) then replays exactly that: it reads the
// same inputs (the dialogue on standard input, KADO8.PAR, KADO8.DAT) and writes the same bytes
// to the same report files and to standard output, each with the fewest system calls. The
// recording is checked byte for byte against a run of the floor, so the comparison always
// holds for the build's current output.
//
// A second floor, the safe floor, writes each report the way that never destroys an earlier
// one: to a new temporary file, renamed onto the name. Its distance to the floor is what the
// reports' guarantee costs by itself.
//
// Then the session, the two floors and a trivial program (kept for scale) run RUNS times
// each, in rounds of one run of each, so that all see the same load. Printed: the medians and
// quartiles of the wall times, the processor times and page faults, the median and quartiles
// of the ratios of the rounds (session/floor above all), the peak resident memory, and the
// system calls of one run of each by kind (strace -f -c; "n/a" when strace is not found).
//
// Each program runs in a folder of its own, which keeps the previous run's reports (as a user
// running the same analysis again has them); standard output goes to /dev/null.
//
// Further builds of robust8 given as LABEL=PATH run in the same rounds, each measured against
// the same floors, and with --json --html against the session's --json --html: the way to
// weigh one change (a link option, a lever) against another.
// The same session answered by options (--batch, --sn-type, --nominal ...) runs in the same
// rounds too, measured against the session, and so does the session with --json and with
// --json --html (the results file and the page beside the reports).
//
// The targets come last: --json --html / session at most 1.5, session / safe floor at most
// 1.10, and the peak resident memory of the program itself (VmHWM as it exits, without what
// the benchmark's fork held before the exec) at most 1.5 MiB in a session and with
// --json --html.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_run.h"
#include "bench/syscall_counts.h"

namespace fs = std::filesystem;
using namespace robust::bench;

namespace {

// The dialogue of a complete session on KADO8: no chart, default files, smaller-the-better,
// continue, nominal, optimum, two new settings, the end by zeros, the final key.
const char kDialogue[] =
    "0\n\n\n1\n\n"
    "1,2,2,2,2,2,2,2\n"
    "1,1,1,1,1,1,1,1\n"
    "2,3,1,2,3,1,2,3\n"
    "1,2,3,1,2,3,1,2\n"
    "0,0,0,0,0,0,0,0\n"
    "\n";
// The same session answered by options, with nothing read from the console.
const char* const kBatchOptions[] = {"--batch", "--no-chart", "--sn-type", "1", "--nominal",
                                     "1,2,2,2,2,2,2,2", "--optimum", "1,1,1,1,1,1,1,1",
                                     "--setting", "2,3,1,2,3,1,2,3", "--setting",
                                     "1,2,3,1,2,3,1,2"};
const char* const kInputFiles[] = {"KADO8.PAR", "KADO8.DAT"};
constexpr int kWarmUpRounds = 5;
constexpr int kPeakRuns = 3;
// The kernel's limit on one argument string (MAX_ARG_STRLEN).
constexpr std::size_t kMaxArgument = 32 * 4096 - 1;

// --- The recording and the floor's replay -----------------------------------------------------

struct Recording {
  std::string console;
  std::map<std::string, std::string> reports;  // name -> final contents
};

Recording record_session(const std::string& robust8, const fs::path& folder, int in_fd,
                         const fs::path& console_file) {
  const int out = open_or_fail(console_file, O_WRONLY | O_CREAT | O_TRUNC);
  const Run run = run_once({robust8}, folder, in_fd, out);
  ::close(out);
  if (run.status != 0) fail("the recorded session ended with status " +
                            std::to_string(run.status));
  Recording rec;
  rec.console = read_file(console_file);
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".tmp") || name.ends_with(".partial"))
      fail("the recorded session left " + name);
    if (name.ends_with(".OUT")) rec.reports[name] = read_file(e.path());
  }
  if (rec.reports.empty()) fail("the recorded session wrote no report file");
  return rec;
}

void check_argument(const std::string& what, const std::string& bytes) {
  if (bytes.find('\0') != std::string::npos) fail(what + " holds a NUL byte");
  if (bytes.size() > kMaxArgument) fail(what + " is too large for the floor's argument");
}

// The floor's command; `write_op` is "w" for plain writes, "W" for writes that never destroy
// an earlier report.
std::vector<std::string> floor_command(const std::string& io_floor, const char* write_op,
                                       const fs::path& folder, const Recording& rec) {
  std::vector<std::string> argv = {io_floor, "r", "-", std::to_string(sizeof kDialogue - 1)};
  for (const char* name : kInputFiles) {
    argv.insert(argv.end(), {"r", name, std::to_string(fs::file_size(folder / name))});
  }
  for (const auto& [name, bytes] : rec.reports) {
    check_argument(name, bytes);
    argv.insert(argv.end(), {write_op, name, bytes});
  }
  check_argument("the console output", rec.console);
  argv.insert(argv.end(), {"w", "-", rec.console});
  return argv;
}

// One run of the floor must write exactly what the session wrote.
void check_floor(const std::vector<std::string>& argv, const fs::path& folder, int in_fd,
                 const fs::path& console_file, const Recording& rec) {
  const int out = open_or_fail(console_file, O_WRONLY | O_CREAT | O_TRUNC);
  const Run run = run_once(argv, folder, in_fd, out);
  ::close(out);
  if (run.status != 0) fail("the floor ended with status " + std::to_string(run.status));
  if (read_file(console_file) != rec.console) fail("the floor's console output differs");
  for (const auto& [name, bytes] : rec.reports) {
    if (read_file(folder / name) != bytes) fail("the floor's " + name + " differs");
  }
}

// --- Figures ----------------------------------------------------------------------------------

// The q-quantile of `v` (nearest rank); v is not empty.
double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

struct Program {
  std::string label;
  fs::path folder;
  std::vector<std::string> command;
  std::vector<double> seconds, cpu_seconds, minor_faults;
  long peak_rss_kib = 0;
};

void print_program(const Program& p) {
  std::printf("  %-16s %8.1f us (%.1f - %.1f)  cpu %7.1f us  faults %4.0f  peak %.2f MiB\n",
              p.label.c_str(), quantile(p.seconds, 0.5) * 1e6, quantile(p.seconds, 0.25) * 1e6,
              quantile(p.seconds, 0.75) * 1e6, quantile(p.cpu_seconds, 0.5) * 1e6,
              quantile(p.minor_faults, 0.5), p.peak_rss_kib / 1024.0);
}

// The medians and quartiles of the ratios a.seconds[k] / b.seconds[k], round by round.
void print_ratio(const Program& a, const Program& b, const char* note) {
  std::vector<double> r;
  for (std::size_t k = 0; k < a.seconds.size(); ++k) r.push_back(a.seconds[k] / b.seconds[k]);
  const std::string label = a.label + " / " + b.label;
  std::printf("  %-30s %6.3f (%.3f - %.3f)%s\n", label.c_str(), quantile(r, 0.5),
              quantile(r, 0.25), quantile(r, 0.75), note);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: %s ROBUST8 IO_FLOOR TRIVIAL EXAMPLES_DIR [RUNS [LABEL=ROBUST8...]]\n",
                 argv[0]);
    return 2;
  }
  const std::string robust8 = fs::absolute(argv[1]).string();
  const std::string io_floor = fs::absolute(argv[2]).string();
  const std::string trivial = fs::absolute(argv[3]).string();
  const fs::path examples = fs::absolute(argv[4]);
  const int runs = argc > 5 ? std::atoi(argv[5]) : 500;
  if (runs < 1) fail("RUNS must be at least 1");

  std::string templ = (fs::temp_directory_path() / "robust-bench-XXXXXX").string();
  if (!::mkdtemp(templ.data())) fail("cannot make a temporary folder");
  const fs::path base = templ;
  remove_on_failure(base);
  // The session, the two floors, the trivial program, then the other builds.
  std::vector<Program> programs(4);
  programs[0].label = "session";
  programs[1].label = "I/O floor";
  programs[2].label = "safe floor";
  programs[3].label = "trivial start";
  for (int k = 6; k < argc; ++k) {
    const std::string arg = argv[k];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) fail("not LABEL=ROBUST8: " + arg);
    Program other;
    other.label = arg.substr(0, eq);
    other.command = {fs::absolute(arg.substr(eq + 1)).string()};
    programs.push_back(other);
  }
  // The session driven by options, and the session with the results file and the page, from
  // the same copy as the session.
  const std::size_t batch = programs.size();
  programs.push_back(Program{.label = "batch"});
  const std::size_t json = programs.size();
  programs.push_back(Program{.label = "--json"});
  const std::size_t json_html = programs.size();
  programs.push_back(Program{.label = "--json --html"});
  // Each further build with --json --html too, after them.
  const std::size_t others_json_html = programs.size();
  for (std::size_t k = 4; k < batch; ++k)
    programs.push_back(Program{.label = programs[k].label + " --json --html"});
  for (std::size_t k = 0; k < programs.size(); ++k) {
    programs[k].folder = base / std::to_string(k);
    fs::create_directory(programs[k].folder);
    for (const char* name : kInputFiles)
      fs::copy_file(examples / name, programs[k].folder / name);
  }
  std::ofstream(base / "dialogue.txt", std::ios::binary) << kDialogue;
  const int in_fd = open_or_fail(base / "dialogue.txt", O_RDONLY);
  const int null_fd = open_or_fail("/dev/null", O_WRONLY);

  // Every program runs from a copy made here: how an executable came into the page cache
  // (written by the linker, copied, installed) changes how many page faults its start takes.
  const fs::path bin = base / "bin";
  fs::create_directory(bin);
  auto copied = [&](const std::string& program, std::size_t k) {
    const fs::path copy = bin / (std::to_string(k) + "-" + fs::path(program).filename().c_str());
    fs::copy_file(program, copy);
    return copy.string();
  };
  const std::string session_copy = copied(robust8, 0);
  const std::string floor_copy = copied(io_floor, 1);
  programs[0].command = {session_copy};
  programs[3].command = {copied(trivial, 3)};
  for (std::size_t k = 4; k < batch; ++k)
    programs[k].command = {copied(programs[k].command[0], k)};
  programs[batch].command = {session_copy};
  for (const char* option : kBatchOptions) programs[batch].command.push_back(option);
  programs[json].command = {session_copy, "--json"};
  programs[json_html].command = {session_copy, "--json", "--html"};
  for (std::size_t k = 4; k < batch; ++k)
    programs[others_json_html + k - 4].command = {programs[k].command[0], "--json", "--html"};

  const Recording rec =
      record_session(session_copy, programs[0].folder, in_fd, base / "console.txt");
  programs[1].command = floor_command(floor_copy, "w", programs[1].folder, rec);
  programs[2].command = floor_command(floor_copy, "W", programs[2].folder, rec);
  for (int k : {1, 2})
    check_floor(programs[k].command, programs[k].folder, in_fd, base / "console.txt", rec);

  // Each round runs every program once, in an order shuffled anew each round: a program is
  // slowed by the one before it (the floors leave the disk busy writing back), so no program
  // may always follow the same one. The seed is fixed: a run can be repeated.
  std::vector<int> order(programs.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  std::mt19937 shuffle_engine(16);
  for (int round = -kWarmUpRounds; round < runs; ++round) {
    std::shuffle(order.begin(), order.end(), shuffle_engine);
    for (int k : order) {
      Program& p = programs[k];
      const Run r = run_once(p.command, p.folder, in_fd, null_fd);
      if (r.status != 0) fail(p.label + " ended with status " + std::to_string(r.status));
      if (round < 0) continue;
      p.seconds.push_back(r.seconds);
      p.cpu_seconds.push_back(r.cpu_seconds);
      p.minor_faults.push_back(static_cast<double>(r.minor_faults));
      p.peak_rss_kib = std::max(p.peak_rss_kib, r.max_rss_kib);
    }
  }

  std::printf("robust8 on KADO8: %d interleaved rounds after %d warm-up rounds\n", runs,
              kWarmUpRounds);
  std::printf("  %-16s wall median (quartiles)     processor  page faults, peak resident\n",
              "");
  for (const Program& p : programs) print_program(p);
  std::printf("ratios of the rounds, median (quartiles)\n");
  print_ratio(programs[0], programs[1], "   target at most 1.15");
  print_ratio(programs[0], programs[2], "");
  print_ratio(programs[2], programs[1], "   what never destroying a report costs");
  print_ratio(programs[0], programs[3], "");
  print_ratio(programs[batch], programs[0], "   target: within the noise of 1");
  for (std::size_t k = 4; k < batch; ++k) {
    print_ratio(programs[k], programs[1], "");
    print_ratio(programs[k], programs[2], "");
    print_ratio(programs[k], programs[0], "");
    print_ratio(programs[others_json_html + k - 4], programs[json_html], "");
  }
  print_ratio(programs[json], programs[0], "");

  // The program's own peak, the largest of a few runs.
  const auto peak_mib = [&](const Program& p) {
    long peak = 0;
    for (int k = 0; k < kPeakRuns; ++k)
      peak = std::max(peak, peak_resident_kib(p.command, p.folder, in_fd, null_fd));
    return peak / 1024.0;
  };
  std::printf("targets\n");
  print_ratio(programs[json_html], programs[0], "   at most 1.5");
  print_ratio(programs[0], programs[2], "   at most 1.10");
  std::printf("  %-30s %6.2f MiB, --json --html %.2f MiB   at most 1.5 (trivial start %.2f)\n",
              "peak resident, session", peak_mib(programs[0]), peak_mib(programs[json_html]),
              peak_mib(programs[3]));

  const std::string strace = find_strace();
  std::vector<CallCounts> counts;
  for (const Program& p : strace.empty() ? std::vector<Program>{} : programs) {
    counts.push_back(
        count_calls(strace, p.command, p.folder, in_fd, null_fd, base / "strace.txt"));
    if (counts.back().empty()) {
      counts.clear();
      break;
    }
  }
  if (counts.empty()) {
    std::printf("system calls: n/a (%s)\n",
                strace.empty() ? "strace not found" : "strace failed");
  } else {
    std::vector<std::string> labels;
    for (const Program& p : programs) labels.push_back(p.label);
    print_calls(labels, counts);
  }

  ::close(in_fd);
  ::close(null_fd);
  fs::remove_all(base);
  return 0;
}
