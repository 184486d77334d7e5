// Whether a process sleeps waiting for input from a terminal: the moment a test may type the
// next key, instead of a guess at how long the program takes to get there. Read from what
// Linux shows of a process in /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace robust::pty {

enum class InputWait {
  kWaiting,     // blocked in read or poll on the terminal
  kNotWaiting,  // running, or blocked in anything else
  kUnknown,     // this system does not show it (no /proc/<pid>/syscall, or no right to it)
};

// `terminal` is the path of the terminal device as the process's descriptors name it
// (/dev/pts/N).
InputWait input_wait_of(pid_t pid, const std::string& terminal);

// The process and every process below it, parents first (a shell and the program it runs).
std::vector<pid_t> process_tree(pid_t pid);

}  // namespace robust::pty
