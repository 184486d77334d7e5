// Lines from a redirected console input: a pipe, a device or a regular file.
//
// Nothing past the line asked for is taken from the descriptor, so whatever reads it next
// finds the rest: a pipe or a device is read a byte at a time; a regular file, where a read
// never blocks, a block at a time with the offset put back to just after the line.
// A stop signal ends a wait for input with Interrupted (terminal/signals.h).
//
// Answers that do not come from a terminal may come from a file an editor saved: a UTF-8
// byte-order mark at the very start is skipped, and answers that begin with a UTF-16
// byte-order mark (FF FE little-endian, FE FF big-endian) are read as UTF-16, each line given
// as its UTF-8 text (a lone surrogate, or a last odd byte, as U+FFFD).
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
  enum class Form { kBytes, kUtf16Le, kUtf16Be };

  void take_byte_order_mark();
  std::optional<std::string> read_byte_line();
  std::optional<std::string> read_utf16_line();
  // The byte `k` places after the next one, read as needed; -1 past the end of the input.
  int peek(std::size_t k);
  // The next byte, or -1 at the end of the input.
  int next_byte();
  // Reads more of the input into ahead_; ended_ at its end or a failed read.
  void read_ahead();
  // A regular file: gives back what was read past the line.
  void give_back();
  // One byte of a pipe or a device, the system's (terminal/*/plain_input.cpp);
  // -1, and ended_, at the end of the input.
  int read_stream_byte();

  int fd_;
  bool is_file_;
  bool looks_for_mark_ = true;  // no line read yet
  Form form_ = Form::kBytes;
  bool ended_ = false;  // end of file or a failed read: nothing more will come
  std::string ahead_;   // bytes read and not yet taken, from ahead_pos_ on
  std::size_t ahead_pos_ = 0;
};

}  // namespace robust
