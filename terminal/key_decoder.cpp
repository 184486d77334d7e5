/*
 * Turns bytes into keys with a state machine. A byte outside a sequence is named by byte_key(); a
 * completed sequence is named by sequence_key() from its collected parameters and final byte. Both
 * kinds of key join the back of one queue and leave from its front, so keys come out in the order
 * of their bytes.
 */
#include "terminal/key_decoder.h"

namespace robust {
namespace {

constexpr unsigned char kCtrlD = 4;
constexpr unsigned char kCtrlU = 21;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kDel = 127;

using Kind = Key::Kind;

// The key of a byte outside a sequence (not ESC).
Key byte_key(unsigned char byte) {
  if (byte == '\r' || byte == '\n') return {Kind::kEnter};
  if (byte == kDel || byte == '\b') return {Kind::kBackspace};
  if (byte == kCtrlU) return {Kind::kClearLine};
  if (byte == kCtrlD) return {Kind::kEndOfInput};
  if (byte >= 0x20 && byte < 0x7f) return {Kind::kText, static_cast<char>(byte)};
  return {Kind::kIgnored};
}

// The key of a complete sequence, from its parameters and final byte.
Key sequence_key(const std::string& params, unsigned char final) {
  switch (final) {
    case 'A': return {Kind::kUp};
    case 'B': return {Kind::kDown};
    case 'C': return {Kind::kRight};
    case 'D': return {Kind::kLeft};
    case 'H': return {Kind::kHome};
    case 'F': return {Kind::kEnd};
    case '~': {
      // Without a ';' find() gives npos and substr() takes the whole string, so "3" and "3;5" both
      // yield "3".
      const std::string first = params.substr(0, params.find(';'));
      if (first == "1" || first == "7") return {Kind::kHome};
      if (first == "4" || first == "8") return {Kind::kEnd};
      if (first == "3") return {Kind::kDelete};
      return {Kind::kIgnored};
    }
    default: return {Kind::kIgnored};
  }
}

bool is_final(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }
bool is_parameter(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }

}  // namespace

void KeyDecoder::feed(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      if (byte == kEscape) {
        state_ = State::kEscape;
      } else {
        keys_.push_back(byte_key(byte));
      }
      return;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = State::kSequence;
        params_.clear();
        return;
      }
      end_sequence({Kind::kIgnored});  // a lone ESC: what follows is a key of its own
      // The state is already kGround here, so this call goes no deeper: ESC ESC queues one Ignored
      // key and leaves the second ESC open.
      feed(byte);
      return;
    case State::kSequence:
      if (is_final(byte)) {
        end_sequence(sequence_key(params_, byte));
      } else if (is_parameter(byte)) {
        params_ += static_cast<char>(byte);
      } else {
        end_sequence({Kind::kIgnored});
        feed(byte);
      }
      return;
  }
}

void KeyDecoder::time_out() {
  // Without the test, a wait that passes between keys would queue an Ignored key.
  if (in_sequence()) end_sequence({Kind::kIgnored});
}

Key KeyDecoder::take() {
  // The copy comes first because pop_front() destroys the element.
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::clear() {
  keys_.clear();
  params_.clear();
  state_ = State::kGround;
}

void KeyDecoder::end_sequence(Key key) {
  keys_.push_back(key);
  params_.clear();
  state_ = State::kGround;
}

}  // namespace robust
