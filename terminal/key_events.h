// The key events of a Windows console, as the bytes a terminal sends for the same keys, so
// that one key decoder (terminal/key_decoder.h) and one line editor serve both systems.
//
// An event holds what a console key-event record holds: whether the key went down, how many
// times it repeated, its virtual-key code, the UTF-16 unit it types (0 for none) and the
// state of the modifier keys. Only key-down events type anything, except the release of Alt
// that ends an Alt + numeric-keypad entry, which carries the character entered.
//
//   Up, Down, Right, Left   ESC [ A, B, C, D      Home, End        ESC [ H, ESC [ F
//   Insert, Delete          ESC [ 2 ~, ESC [ 3 ~  Page Up, Down    ESC [ 5 ~, ESC [ 6 ~
//   F1 to F4                ESC O P to S          F5 to F12        ESC [ 15 ~ ... ESC [ 24 ~
//   Esc                     ESC                   Backspace        DEL (0x7F)
//   Enter                   CR                    any other key    its character in UTF-8
//
// A character outside the Basic Multilingual Plane comes as two events, a high and a low
// surrogate; the pair is one character. A surrogate without its partner types U+FFFD. A key
// that types nothing (Shift, Ctrl alone, a dead key) gives no bytes. The repeat count repeats
// the key's bytes.
#pragma once

#include <cstdint>
#include <string>

namespace robust {

struct ConsoleKeyEvent {
  bool key_down = true;
  std::uint16_t repeat_count = 1;
  std::uint16_t virtual_key = 0;
  char16_t character = 0;
  std::uint32_t control_keys = 0;  // the modifier state, as the console reports it
};

class KeyEventTranslator {
 public:
  std::string bytes_of(const ConsoleKeyEvent& event);

 private:
  std::string character_bytes(char16_t unit);

  char16_t high_surrogate_ = 0;  // the first half of a pair, waiting for the second
};

}  // namespace robust
