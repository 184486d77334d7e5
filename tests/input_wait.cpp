#include "tests/input_wait.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace robust::pty {
namespace {

bool names_terminal(pid_t pid, unsigned long fd, const std::string& terminal) {
  std::error_code failed;
  const auto target = std::filesystem::read_symlink(
      "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), failed);
  return !failed && target == terminal;
}

// The descriptors a poll(2) or ppoll(2) in `pid` waits on, read from its memory.
InputWait poll_wait(pid_t pid, unsigned long address, unsigned long count,
                    const std::string& terminal) {
  if (count == 0 || count > 64) return InputWait::kNotWaiting;
  std::vector<pollfd> fds(count);
  const iovec local{fds.data(), count * sizeof(pollfd)};
  const iovec remote{reinterpret_cast<void*>(address), count * sizeof(pollfd)};
  if (process_vm_readv(pid, &local, 1, &remote, 1, 0) != static_cast<ssize_t>(local.iov_len))
    return InputWait::kUnknown;
  for (const pollfd& p : fds)
    if ((p.events & POLLIN) && p.fd >= 0 && names_terminal(pid, p.fd, terminal))
      return InputWait::kWaiting;
  return InputWait::kNotWaiting;
}

// Whether the process is there and not yet ended (a zombie has no system call to show).
bool alive(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  const std::size_t name_end = stat.rfind(')');  // the name may hold blanks and parentheses
  if (name_end == std::string::npos || name_end + 2 >= stat.size()) return false;
  const char state = stat[name_end + 2];
  return state != 'Z' && state != 'X';
}

}  // namespace

InputWait input_wait_of(pid_t pid, const std::string& terminal) {
  static const bool has_proc = std::filesystem::exists("/proc/self/syscall");
  if (!has_proc) return InputWait::kUnknown;
  if (!alive(pid)) return InputWait::kNotWaiting;
  // "running", or the number of the system call the process sleeps in and its arguments.
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string first;
  if (!(in >> first)) return InputWait::kUnknown;
  if (first == "running") return InputWait::kNotWaiting;
  long number = -1;
  std::istringstream(first) >> number;
  unsigned long arg[2] = {};
  if (!(in >> std::hex >> arg[0] >> arg[1])) return InputWait::kNotWaiting;
  if (number == SYS_read) {
    return names_terminal(pid, arg[0], terminal) ? InputWait::kWaiting : InputWait::kNotWaiting;
  }
#ifdef SYS_poll
  if (number == SYS_poll) return poll_wait(pid, arg[0], arg[1], terminal);
#endif
  if (number == SYS_ppoll) return poll_wait(pid, arg[0], arg[1], terminal);
  // A poll stopped by a signal and continued goes on in restart_syscall, whose arguments no
  // longer name the descriptors; a process that reads its terminal with a poll waits there.
  if (number == SYS_restart_syscall) return InputWait::kWaiting;
  return InputWait::kNotWaiting;
}

std::vector<pid_t> process_tree(pid_t pid) {
  std::vector<pid_t> tree = {pid};
  for (std::size_t k = 0; k < tree.size(); ++k) {
    const std::string id = std::to_string(tree[k]);
    std::ifstream children("/proc/" + id + "/task/" + id + "/children");
    for (pid_t child; children >> child;) tree.push_back(child);
  }
  return tree;
}

}  // namespace robust::pty
