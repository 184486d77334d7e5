/*
 * Runs a program as a child process in a fresh temporary folder and gathers what it leaves behind:
 * its output, its standard error, its exit status or signal, and the files in its working folder.
 * A run first lays out the folder, then forks, polls the child until it ends or its time is up,
 * and last empties the pipes and reads the files. When the tests run as root, an unprivileged run
 * takes the user 65534 in the child alone, after probe processes have shown that this works. The
 * text helpers build input and make the results comparable.
 */
#include "tests/e2e_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace robust::e2e {
namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

constexpr uid_t kNobody = 65534;

// Neither call follows a symbolic link: a link changes owner itself, and a link to a folder is not
// descended into, so nothing outside the tree is given away.
void give_to_nobody(const fs::path& path) {
  if (::lchown(path.c_str(), kNobody, kNobody) != 0)
    throw std::runtime_error("cannot give " + path.string() + " away");
  if (fs::is_directory(fs::symlink_status(path)))
    for (const auto& entry : fs::directory_iterator(path)) give_to_nobody(entry.path());
}

// The order matters: once the user is given up, the process may no longer change its groups. It
// cannot be undone, so only forked children call it.
bool drop_privileges() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Reads what the pipe holds now (non-blocking descriptor).
void drain_pipe(int fd, std::string& into) {
  // On a non-blocking descriptor the loop ends when the pipe is empty. On a blocking one it waits
  // for more and ends only at end of file or on an error.
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      into.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

// Writes to a pipe whose reader may have ended: the write fails instead of the SIGPIPE ending
// the test (which its children must not inherit as ignored).
void write_to_pipe(int fd, const std::string& bytes) {
  sigset_t pipe_signal;
  sigset_t before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  (void)!::write(fd, bytes.data(), bytes.size());
  const timespec none{0, 0};
  // A blocked SIGPIPE stays pending, so it is taken off here; otherwise restoring the mask would
  // deliver it.
  while (sigtimedwait(&pipe_signal, nullptr, &none) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Whether the user 65534 can search `folder` (and so everything on the way to it).
bool nobody_reaches(const fs::path& folder) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  // _exit skips the exit handlers and stream buffers that the child copied from the test process.
  if (pid == 0) _exit(drop_privileges() && ::access(folder.c_str(), X_OK) == 0 ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool can_drop_privileges() {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) _exit(drop_privileges() && ::geteuid() == kNobody ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where the folder of an unprivileged run goes: the temporary folder if the user 65534 can
// reach it (a TMPDIR inside a private home may not be), else a usual public one; empty if
// none is reachable.
const fs::path& place_for_unprivileged_runs() {
  // Worked out once per process, as each probe costs a fork. With the error code, a failed
  // temp_directory_path gives an empty path, which the loop skips.
  static const fs::path place = [] {
    std::error_code ignored;
    for (const fs::path& candidate : {fs::temp_directory_path(ignored), fs::path("/tmp"),
                                      fs::path("/var/tmp"), fs::path("/dev/shm")})
      if (!candidate.empty() && nobody_reaches(candidate)) return candidate;
    return fs::path();
  }();
  return place;
}

}  // namespace

std::string robust8() { return ROBUST8_PATH; }
std::string robust6() { return ROBUST6_PATH; }
std::string source_dir() { return ROBUST_SOURCE_DIR; }

// An empty answer means that run() accepts an unprivileged run. Without root there is no user to
// change, so nothing is probed.
std::string why_no_unprivileged_runs() {
  if (::geteuid() != 0) return "";
  static const bool can_drop = can_drop_privileges();
  if (!can_drop) return "the tests run as root and cannot take the user 65534";
  if (place_for_unprivileged_runs().empty())
    return "the user 65534 can reach neither the temporary folder nor /tmp, /var/tmp, /dev/shm";
  return "";
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

RunResult run(const RunSpec& spec) {
  RunResult result;
  const bool as_nobody = spec.unprivileged && ::geteuid() == 0;
  if (as_nobody && !why_no_unprivileged_runs().empty())
    throw std::runtime_error("an unprivileged run: " + why_no_unprivileged_runs());
  // The folder's owner travels in the result, along with the path later stored in result.folder.
  result.owner = as_nobody ? TempFolder("robust-e2e", place_for_unprivileged_runs())
                           : TempFolder("robust-e2e");
  const fs::path root = result.owner.path();
  const fs::path work = root / "work";
  fs::create_directory(work);
  for (const auto& [name, content] : spec.files) write_file(work / name, content);
  for (const auto& name : spec.example_files)
    fs::copy_file(fs::path(source_dir()) / "examples" / name, work / name);
  const fs::path input = root / "stdin.txt";
  const fs::path output = root / "stdout.txt";
  write_file(input, spec.input);
  // The build may sit in a folder that the user 65534 cannot enter: that user runs a copy.
  std::string program = spec.program;
  if (as_nobody) {
    // Mode 0711 lets the other user pass through the folder to the program and the working folder
    // without listing it.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    program = (root / fs::path(spec.program).filename()).string();
    fs::copy_file(spec.program, program);
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    give_to_nobody(work);
  }
  // This comes after the change of owner, so whatever the callback creates keeps the owner and
  // mode it was given.
  if (spec.prepare) spec.prepare(work.string());

  // With a file size limit the transcript cannot go to a file: it comes through a pipe.
  // Standard error always does, so that no limit touches it.
  int transcript_pipe[2] = {-1, -1};
  if (spec.file_size_limit > 0 && pipe(transcript_pipe) != 0)
    throw std::runtime_error("pipe failed");
  int input_pipe[2] = {-1, -1};
  if (spec.pause && pipe(input_pipe) != 0) throw std::runtime_error("pipe failed");
  int error_pipe[2] = {-1, -1};
  if (pipe(error_pipe) != 0) throw std::runtime_error("pipe failed");

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : spec.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = input_pipe[0] >= 0 ? input_pipe[0] : ::open(input.c_str(), O_RDONLY);
    // If the child kept this write end, it would never see the end of its own standard input.
    if (input_pipe[1] >= 0) ::close(input_pipe[1]);
    int out = transcript_pipe[1] >= 0 ? transcript_pipe[1]
                                      : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || chdir(work.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(error_pipe[1], 2);
    if (transcript_pipe[0] >= 0) ::close(transcript_pipe[0]);
    ::close(error_pipe[0]);
    ::close(error_pipe[1]);
    // The limit survives execv and counts for regular files, not pipes. Soft and hard values are
    // equal, so an unprivileged program cannot raise it.
    if (spec.file_size_limit > 0) {
      const rlimit limit{static_cast<rlim_t>(spec.file_size_limit),
                         static_cast<rlim_t>(spec.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    // Privileges go last: the descriptors opened above as root stay usable. A failed setup step,
    // like a failed execv, shows as exit status 127.
    if (as_nobody && !drop_privileges()) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent must close its write ends, or the blocking reads at the end would never reach end
  // of file.
  if (transcript_pipe[1] >= 0) {
    ::close(transcript_pipe[1]);
    fcntl(transcript_pipe[0], F_SETFL, O_NONBLOCK);
  }
  if (input_pipe[0] >= 0) {
    ::close(input_pipe[0]);
    write_to_pipe(input_pipe[1], spec.input);
  }
  ::close(error_pipe[1]);
  fcntl(error_pipe[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(spec.timeout_seconds);
  for (;;) {
    // Emptying the pipes in every round keeps a talkative child from blocking on a full pipe and
    // running into the deadline.
    if (transcript_pipe[0] >= 0) drain_pipe(transcript_pipe[0], result.transcript);
    // The child gets spec.input at once and the rest only after the condition holds and the action
    // is done. Setting the descriptor to -1 makes this happen once, and closing it ends the
    // child's input.
    if (input_pipe[1] >= 0 && spec.pause->until(work.string())) {
      spec.pause->act(work.string());
      result.paused = true;
      write_to_pipe(input_pipe[1], spec.pause->rest);
      ::close(std::exchange(input_pipe[1], -1));
    }
    drain_pipe(error_pipe[0], result.standard_error);
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // The killed child is still reaped, and the output it wrote so far is still collected below.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (input_pipe[1] >= 0) ::close(input_pipe[1]);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (transcript_pipe[0] >= 0) {
    fcntl(transcript_pipe[0], F_SETFL, 0);  // the writer is gone: read to the end
    drain_pipe(transcript_pipe[0], result.transcript);
    ::close(transcript_pipe[0]);
  } else {
    result.transcript = read_file(output.string());
  }
  fcntl(error_pipe[0], F_SETFL, 0);
  drain_pipe(error_pipe[0], result.standard_error);
  ::close(error_pipe[0]);
  // Only the top level is read: subfolders are left out, while a link to a regular file counts as
  // one.
  for (const auto& entry : fs::directory_iterator(work)) {
    if (entry.is_regular_file())
      result.files[entry.path().filename().string()] = read_file(entry.path().string());
  }
  result.folder = work.string();
  return result;
}

std::string script(const std::vector<std::string>& entries) {
  std::string input;
  for (const std::string& entry : entries) input += entry + "\n";
  return input;
}

// Turns "03-14-2024 09:26:53" into "MM-DD-YYYY HH:MM:SS", the same length, so columns stay
// aligned. Only the digit pattern counts, so 99-99-9999 is masked too, but 103-14-2024 is not.
std::string mask_clock(std::string text) {
  static const std::regex date(R"(\b\d\d-\d\d-\d\d\d\d\b)");
  static const std::regex time(R"(\b\d\d:\d\d:\d\d\b)");
  text = std::regex_replace(text, date, "MM-DD-YYYY");
  return std::regex_replace(text, time, "HH:MM:SS");
}

// Deviations are marked within the lines: "a\r\nb\nc\r\nd" gives "a", "b\nc<bare LF>" and
// "d<missing CR LF>". Empty content gives no lines.
std::vector<std::string> crlf_lines(const std::string& content) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(content.substr(start) + "<missing CR LF>");
      break;
    }
    std::string line = content.substr(start, end - start);
    if (line.find('\n') != std::string::npos) line += "<bare LF>";
    out.push_back(line);
    start = end + 2;
  }
  return out;
}

// A final newline adds no empty line, but one in the middle does: "a\n\nb\n" gives "a", "" and
// "b". A CR before the newline stays in the line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace robust::e2e
