// Runs a complete scripted session of robust8 on the KADO8 example many times and reports the
// median wall time as a ratio to the median time of starting and ending a trivial program
// built with the same flags, and the peak resident memory of a session.
//
// usage: session_bench ROBUST8 TRIVIAL EXAMPLES_DIR [RUNS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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

struct Sample {
  double seconds;
  long max_rss_kib;
  int status;
};

Sample run_once(const std::string& program, const fs::path& folder, const fs::path& input) {
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int in = ::open(input.c_str(), O_RDONLY);
    int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ROBUST8 TRIVIAL EXAMPLES_DIR [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string robust8 = fs::absolute(argv[1]).string();
  const std::string trivial = fs::absolute(argv[2]).string();
  const fs::path examples = fs::absolute(argv[3]);
  const int runs = argc > 4 ? std::atoi(argv[4]) : 200;

  std::string templ = (fs::temp_directory_path() / "robust-bench-XXXXXX").string();
  if (!mkdtemp(templ.data())) return 2;
  const fs::path folder = templ;
  fs::copy_file(examples / "KADO8.PAR", folder / "KADO8.PAR");
  fs::copy_file(examples / "KADO8.DAT", folder / "KADO8.DAT");
  const fs::path input = folder / "dialogue.txt";
  std::ofstream(input) << kDialogue;

  std::vector<double> session_times;
  std::vector<double> trivial_times;
  long peak_rss = 0;
  for (int k = 0; k < runs; ++k) {  // interleaved, so both see the same machine load
    Sample s = run_once(robust8, folder, input);
    if (s.status != 0) {
      std::fprintf(stderr, "robust8 ended with status %d\n", s.status);
      return 1;
    }
    session_times.push_back(s.seconds);
    peak_rss = std::max(peak_rss, s.max_rss_kib);
    trivial_times.push_back(run_once(trivial, folder, input).seconds);
  }
  fs::remove_all(folder);

  const double session = median(session_times);
  const double baseline = median(trivial_times);
  std::printf("runs                 %d\n", runs);
  std::printf("session median       %.1f us\n", session * 1e6);
  std::printf("trivial median       %.1f us\n", baseline * 1e6);
  std::printf("ratio                %.2f (target at most 1.5)\n", session / baseline);
  std::printf("peak resident memory %.2f MiB (target at most 4)\n", peak_rss / 1024.0);
  return 0;
}
