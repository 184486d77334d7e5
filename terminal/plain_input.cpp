// The half of terminal/plain_input.h that is the same on every system: a line from a regular
// file, read a block at a time with the rest given back. Reading a stream, with the wait
// for a stop, is the system's (platform/*/terminal_plain_input.cpp).
#include "terminal/plain_input.h"

#include <cstring>

#include "platform/files.h"
#include "terminal/signals.h"

namespace robust {

PlainInput::PlainInput(int fd) : fd_(fd), is_file_(kind_of(fd) == FileKind::kRegular) {}

std::optional<std::string> PlainInput::read_line() {
  std::optional<std::string> line = is_file_ ? read_file_line() : read_stream_line();
  if (line && !line->empty() && line->back() == '\r') line->pop_back();
  return line;
}

std::optional<std::string> PlainInput::read_file_line() {
  std::string line;
  bool got_any = false;
  char block[4096];
  while (!ended_) {
    throw_if_signalled();
    const long n = read_some(fd_, block, sizeof block);
    if (n <= 0) {
      ended_ = true;
      break;
    }
    got_any = true;
    const std::size_t size = static_cast<std::size_t>(n);
    const auto* end = static_cast<const char*>(std::memchr(block, '\n', size));
    if (end == nullptr) {
      line.append(block, size);
      continue;
    }
    line.append(block, static_cast<std::size_t>(end - block));
    const long unread = n - static_cast<long>(end - block) - 1;
    if (unread > 0 && step_back(fd_, unread) != 0) ended_ = true;
    break;
  }
  if (!got_any) return std::nullopt;
  return line;
}

}  // namespace robust
