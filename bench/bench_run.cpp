/*
 * Runs a program in a forked child with its folder and standard streams set, and reports what the
 * run cost. One path times the child and takes its usage from the kernel; the other traces it and
 * reads its memory mark just before it exits. Both rewind the shared input first and start the
 * program through the same exec helper. Errors in the parent's own setup end the whole benchmark
 * through one exit that also removes the registered work folder.
 */
#include "bench/bench_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace robust::bench {

namespace {

std::filesystem::path g_work_folder;

}  // namespace

void fail(const std::string& what) {
  std::fprintf(stderr, "session_bench: %s\n", what.c_str());
  std::error_code ignored;
  // Taking an error code keeps a failed removal from throwing, so the exit status is still 1.
  if (!g_work_folder.empty()) std::filesystem::remove_all(g_work_folder, ignored);
  std::exit(1);
}

void remove_on_failure(const std::filesystem::path& folder) { g_work_folder = folder; }

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int open_or_fail(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot open " + path.string() + ": " + std::strerror(errno));
  return fd;
}

namespace {

// The child's side of a run: its folder, standard input and output, then the program.
[[noreturn]] void exec_in(const std::filesystem::path& folder, int in_fd, int out_fd,
                          std::vector<char*>& args) {
  // dup2 clears close-on-exec on the copies, so descriptors 0 to 2 survive the exec while the
  // originals close. The folder changes first, so a relative args[0] resolves inside it.
  if (::chdir(folder.c_str()) != 0 || ::dup2(in_fd, 0) < 0 || ::dup2(out_fd, 1) < 0 ||
      ::dup2(out_fd, 2) < 0)
    _exit(127);
  ::execv(args[0], args.data());
  // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
  // otherwise run or flush twice.
  _exit(127);
}

// The pointers borrow from `argv`, which must outlive the result; execv needs the closing null.
std::vector<char*> arguments(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

// VmHWM of process `pid`, in KiB; 0 when it cannot be read.
long high_water_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace

Run run_once(const std::vector<std::string>& argv, const std::filesystem::path& folder,
             int in_fd, int out_fd) {
  std::vector<char*> args = arguments(argv);
  // Parent and child share one file offset, so the previous run leaves it where its reading
  // stopped.
  if (::lseek(in_fd, 0, SEEK_SET) != 0) fail("cannot rewind the dialogue");

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) fail("cannot fork");
  if (pid == 0) exec_in(folder, in_fd, out_fd, args);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return {std::chrono::duration<double>(end - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_minflt, usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

long peak_resident_kib(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                       int in_fd, int out_fd) {
  std::vector<char*> args = arguments(argv);
  if (::lseek(in_fd, 0, SEEK_SET) != 0) fail("cannot rewind the dialogue");
  const pid_t pid = ::fork();
  if (pid < 0) fail("cannot fork");
  if (pid == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
    exec_in(folder, in_fd, out_fd, args);  // stops with SIGTRAP once the exec is done
  }
  long peak = 0;
  // Marks the exec's SIGTRAP as seen; a later plain SIGTRAP is the program's own and is passed on.
  bool traced = false;
  int status = 0;
  // Each stop until the end: after the exec, set the stop at the exit; at the exit, read the
  // program's high-water mark while its memory is still there; signals are passed on.
  while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    int pass = 0;
    // With SIGTRAP 5 and PTRACE_EVENT_EXIT 6, an exit stop has status 0x6057f, and shifting by 8
    // gives 0x605.
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = high_water_kib(pid);
    } else if (WSTOPSIG(status) == SIGTRAP && !traced) {
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
      traced = true;
    } else {
      pass = WSTOPSIG(status);
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
  }
  // `status` now holds the final end, so the child's 126 or 127 also gives 0.
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return ok ? peak : 0;
}

}  // namespace robust::bench
