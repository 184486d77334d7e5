#include "terminal/key_decoder.h"

#include "format/utf8.h"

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
  if (byte >= 0x20 && byte < 0x7f) return {Kind::kText, std::string(1, static_cast<char>(byte))};
  return {Kind::kIgnored};
}

// The key of a whole UTF-8 character of two bytes or more.
Key character_key(const std::string& bytes) {
  // U+0080 to U+009F, the C1 controls: C2 80 to C2 9F.
  if (bytes.size() == 2 && static_cast<unsigned char>(bytes[0]) == 0xC2 &&
      static_cast<unsigned char>(bytes[1]) < 0xA0)
    return {Kind::kIgnored};
  return {Kind::kText, bytes};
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
      } else if (byte >= 0x80) {
        state_ = State::kCharacter;
        character_.clear();
        continue_character(byte);
      } else {
        keys_.push_back(byte_key(byte));
      }
      return;
    case State::kCharacter:
      continue_character(byte);
      return;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = State::kSequence;
        params_.clear();
        return;
      }
      end_sequence({Kind::kIgnored});  // a lone ESC: what follows is a key of its own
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

// Takes the next byte of the open character: a whole character is one key; a byte that cannot
// be part of it leaves the bytes before it as keys of their own and starts a key itself.
void KeyDecoder::continue_character(unsigned char byte) {
  character_ += static_cast<char>(byte);
  const int length = utf8_sequence_length(character_, 0);
  if (length < 0) return;  // more to come
  if (length > 0) {
    keys_.push_back(character_key(character_));
  } else if (character_.size() == 1) {
    keys_.push_back({Kind::kText, character_});  // a byte that starts no UTF-8 character
  } else {
    character_.pop_back();
    end_character_short();
    feed(byte);
    return;
  }
  character_.clear();
  state_ = State::kGround;
}

void KeyDecoder::end_character_short() {
  for (char c : character_) keys_.push_back({Kind::kText, std::string(1, c)});
  character_.clear();
  state_ = State::kGround;
}

void KeyDecoder::time_out() {
  if (state_ == State::kCharacter) {
    end_character_short();
  } else if (in_sequence()) {
    end_sequence({Kind::kIgnored});
  }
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
  character_.clear();
  state_ = State::kGround;
}

void KeyDecoder::end_sequence(Key key) {
  keys_.push_back(key);
  params_.clear();
  state_ = State::kGround;
}

}  // namespace robust
