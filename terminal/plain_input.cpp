// The half of terminal/plain_input.h that is the same on every system: the lines, their
// encoding, and a regular file read a block at a time with the rest given back. Reading a
// stream, with the wait for a stop, is the system's (terminal/*/plain_input.cpp).
#include "terminal/plain_input.h"

#include "format/utf8.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "terminal/signals.h"

namespace robust {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

PlainInput::PlainInput(int fd) : fd_(fd), is_file_(kind_of(fd) == FileKind::kRegular) {}

std::optional<std::string> PlainInput::read_line() {
  if (looks_for_mark_) {
    looks_for_mark_ = false;
    take_byte_order_mark();
  }
  std::optional<std::string> line = form_ == Form::kBytes ? read_byte_line() : read_utf16_line();
  give_back();
  if (line && !line->empty() && line->back() == '\r') line->pop_back();
  return line;
}

// Only the bytes that match a mark so far are looked at, so that a pipe is never read past
// the first line. A terminal types no mark: what looks like one there is typed text.
void PlainInput::take_byte_order_mark() {
  const int first = peek(0);
  if ((first != 0xEF && first != 0xFF && first != 0xFE) || is_console(fd_)) return;
  if (peek(0) == 0xEF && peek(1) == 0xBB && peek(2) == 0xBF) {
    ahead_pos_ += 3;
  } else if (peek(0) == 0xFF && peek(1) == 0xFE) {
    form_ = Form::kUtf16Le;
    ahead_pos_ += 2;
  } else if (peek(0) == 0xFE && peek(1) == 0xFF) {
    form_ = Form::kUtf16Be;
    ahead_pos_ += 2;
  }
}

std::optional<std::string> PlainInput::read_byte_line() {
  std::string line;
  bool got_any = false;
  for (int byte = next_byte(); byte >= 0; byte = next_byte()) {
    got_any = true;
    if (byte == '\n') break;
    line += static_cast<char>(byte);
  }
  if (!got_any) return std::nullopt;
  return line;
}

// The second unit of a pair is looked at before it is taken: a line end after a lone high
// surrogate still ends the line.
std::optional<std::string> PlainInput::read_utf16_line() {
  const bool little = form_ == Form::kUtf16Le;
  const auto unit_at = [&](std::size_t k) {
    const int first = peek(k);
    const int second = peek(k + 1);
    if (first < 0 || second < 0) return -1;
    return little ? first | second << 8 : first << 8 | second;
  };
  std::string line;
  bool got_any = false;
  while (peek(0) >= 0) {
    got_any = true;
    const int unit = unit_at(0);
    if (unit < 0) {  // an odd byte at the end
      next_byte();
      append_utf8(line, kReplacement);
      break;
    }
    ahead_pos_ += 2;
    if (unit == '\n') break;
    char32_t code = static_cast<char32_t>(unit);
    if (is_high_surrogate(code)) {
      const int low = unit_at(0);
      if (low >= 0 && is_low_surrogate(static_cast<unsigned>(low))) {
        ahead_pos_ += 2;
        code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
      } else {
        code = kReplacement;
      }
    } else if (is_low_surrogate(code)) {
      code = kReplacement;
    }
    append_utf8(line, code);
  }
  if (!got_any) return std::nullopt;
  return line;
}

int PlainInput::peek(std::size_t k) {
  while (ahead_.size() - ahead_pos_ <= k && !ended_) read_ahead();
  if (ahead_.size() - ahead_pos_ <= k) return -1;
  return static_cast<unsigned char>(ahead_[ahead_pos_ + k]);
}

int PlainInput::next_byte() {
  const int byte = peek(0);
  if (byte >= 0) ++ahead_pos_;
  return byte;
}

void PlainInput::read_ahead() {
  ahead_.erase(0, ahead_pos_);
  ahead_pos_ = 0;
  if (!is_file_) {
    const int byte = read_stream_byte();
    if (byte >= 0) ahead_ += static_cast<char>(byte);
    return;
  }
  throw_if_signalled();
  char block[4096];
  const long n = read_some(fd_, block, sizeof block);
  if (n <= 0) {
    ended_ = true;
    return;
  }
  ahead_.append(block, static_cast<std::size_t>(n));
}

void PlainInput::give_back() {
  if (!is_file_) return;
  const long unread = static_cast<long>(ahead_.size() - ahead_pos_);
  ahead_.clear();
  ahead_pos_ = 0;
  if (unread > 0 && step_back(fd_, unread) != 0) ended_ = true;
}

}  // namespace robust
