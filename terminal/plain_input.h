// Lines from a redirected console input: a pipe, a device or a regular file.
//
// Nothing past the line asked for is taken from the descriptor, so whatever reads it next
// finds the rest: a pipe or a device is read a byte at a time; a regular file, where a read
// never blocks, a block at a time with the offset put back to just after the line.
// A stop signal ends a wait for input with Interrupted (terminal/signals.h).
#pragma once

#include <optional>
#include <string>

namespace robust {

class PlainInput {
 public:
  // Reads from `fd`, which it uses but does not own.
  explicit PlainInput(int fd);

  // The next line without its LF and a CR before it; the last line may lack its LF. Nothing
  // at the end of the input, which stays ended.
  std::optional<std::string> read_line();

 private:
  std::optional<std::string> read_stream_line();
  std::optional<std::string> read_file_line();

  int fd_;
  bool is_file_;
  bool ended_ = false;  // end of file or a failed read: nothing more will come
};

}  // namespace robust
