// The half of terminal/terminal_input.h that is the same on every system: the keys decoded
// from the bytes typed ahead. fill(), which reads the terminal, is the system's
// (terminal/*/terminal_input.cpp).
#include "terminal/terminal_input.h"

namespace robust {

// A sequence left open by the last key counts: its ESC was typed ahead.
bool TerminalInput::has_typed_ahead() const {
  return !typed_ahead_.empty() || decoder_.has_key() || decoder_.in_sequence();
}

void TerminalInput::discard_typed_ahead() {
  while (fill(0)) {
  }
  typed_ahead_.clear();
  decoder_.clear();
}

std::optional<Key> TerminalInput::next_key() {
  while (!decoder_.has_key()) {
    const bool open = decoder_.in_sequence();
    const int byte = next_byte_within(open ? KeyDecoder::kEscapeWaitMs : -1);
    if (byte >= 0) {
      decoder_.feed(static_cast<unsigned char>(byte));
    } else if (open) {
      decoder_.time_out();
    } else {
      return std::nullopt;
    }
  }
  return decoder_.take();
}

// The next byte typed, waiting up to `timeout_ms` (-1: until it comes); -1 when none came.
int TerminalInput::next_byte_within(int timeout_ms) {
  if (typed_ahead_.empty()) {
    if (timeout_ms < 0) {
      while (typed_ahead_.empty() && !ended_) fill(-1);
    } else {
      fill(timeout_ms);
    }
  }
  if (typed_ahead_.empty()) return -1;
  const unsigned char byte = static_cast<unsigned char>(typed_ahead_.front());
  typed_ahead_.erase(0, 1);
  return byte;
}

}  // namespace robust
