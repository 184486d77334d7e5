#include "tests/e2e_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace robust::e2e {
namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

fs::path fresh_folder() {
  static fs::path last;
  if (!last.empty()) fs::remove_all(last);
  std::string templ = (fs::temp_directory_path() / "robust-e2e-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  last = templ;
  return last;
}

}  // namespace

std::string robust8() { return ROBUST8_PATH; }
std::string robust6() { return ROBUST6_PATH; }
std::string source_dir() { return ROBUST_SOURCE_DIR; }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

RunResult run(const RunSpec& spec) {
  RunResult result;
  const fs::path root = fresh_folder();
  const fs::path work = root / "work";
  fs::create_directory(work);
  for (const auto& [name, content] : spec.files) write_file(work / name, content);
  for (const auto& name : spec.example_files)
    fs::copy_file(fs::path(source_dir()) / "examples" / name, work / name);
  const fs::path input = root / "stdin.txt";
  const fs::path output = root / "stdout.txt";
  write_file(input, spec.input);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = ::open(input.c_str(), O_RDONLY);
    int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || chdir(work.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execl(spec.program.c_str(), spec.program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(spec.timeout_seconds);
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.transcript = read_file(output.string());
  for (const auto& entry : fs::directory_iterator(work)) {
    if (entry.is_regular_file())
      result.files[entry.path().filename().string()] = read_file(entry.path().string());
  }
  result.folder = work.string();
  return result;
}

std::string mask_clock(std::string text) {
  static const std::regex date(R"(\b\d\d-\d\d-\d\d\d\d\b)");
  static const std::regex time(R"(\b\d\d:\d\d:\d\d\b)");
  text = std::regex_replace(text, date, "MM-DD-YYYY");
  return std::regex_replace(text, time, "HH:MM:SS");
}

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
