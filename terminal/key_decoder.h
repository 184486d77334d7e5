// Turning the bytes a terminal sends into the keys the line editor knows.
//
// A key is one byte, a whole UTF-8 character, or a whole escape sequence: ESC [ or ESC O,
// parameter bytes (0x20 to 0x3F), a final byte (0x40 to 0x7E). The decoder is a state machine
// without I/O: it is fed bytes, and told when no byte came within kEscapeWaitMs while a
// sequence or a character was open; decoded keys queue up until they are taken.
//
//   CR, LF            Enter           DEL (0x7F), ^H    Backspace
//   ^U                ClearLine       ^D                EndOfInput
//   0x20 to 0x7E      Text            ESC [ A, B, C, D  Up, Down, Right, Left
//   ESC [ H, ESC [ F  Home, End       ESC [ 1 ~, 7 ~    Home (4 ~, 8 ~: End; 3 ~: Delete)
//   a UTF-8 character from U+00A0 up, its bytes as they came       Text
//   any other byte from 0x80 up (not part of a UTF-8 character)     Text of that one byte
//
// A byte from 0x80 up is Text whatever it is: the line editor decides what it takes (only
// UTF-8 where the terminal types UTF-8; where it does not, every such byte is a character of
// the locale's own). The UTF-8 controls U+0080 to U+009F are Ignored.
//
// ESC O works as ESC [, and only the first parameter of a "~" sequence counts (ESC [ 3 ; 5 ~
// is Delete). Every other byte and sequence is Ignored, and so is a sequence that stops short:
// ESC not followed in time by [ or O, a sequence that times out, one broken off by a byte
// that cannot be part of it. The byte that broke a sequence off starts a key of its own. A
// UTF-8 character that stops short (it times out, or a byte that cannot continue it breaks
// it off) gives each of its bytes as a key of its own, and the breaking byte starts the next.
#pragma once

#include <deque>
#include <string>

namespace robust {

struct Key {
  enum class Kind {
    kText, kEnter, kBackspace, kDelete, kClearLine, kLeft, kRight, kUp, kDown, kHome, kEnd,
    kEndOfInput, kIgnored
  };
  Kind kind = Kind::kIgnored;
  std::string text;  // the bytes of a kText key: one character

  bool operator==(const Key&) const = default;
};

class KeyDecoder {
 public:
  // How long the rest of an escape sequence may take to arrive after its ESC.
  static constexpr int kEscapeWaitMs = 50;

  void feed(unsigned char byte);
  // No byte came within kEscapeWaitMs: an open sequence ends as an Ignored key.
  void time_out();

  // A sequence or a character is open: the next byte is to be waited for at most
  // kEscapeWaitMs.
  bool in_sequence() const { return state_ != State::kGround; }
  bool has_key() const { return !keys_.empty(); }
  // The oldest key decoded and not yet taken; has_key() must hold.
  Key take();
  // Forgets the keys not taken and an open sequence.
  void clear();

 private:
  enum class State { kGround, kEscape, kSequence, kCharacter };

  void end_sequence(Key key);
  void continue_character(unsigned char byte);
  void end_character_short();

  State state_ = State::kGround;
  std::string params_;  // the parameter bytes of the open sequence
  std::string character_;  // the bytes of the open UTF-8 character
  std::deque<Key> keys_;
};

}  // namespace robust
