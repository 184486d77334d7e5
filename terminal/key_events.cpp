/*
 * Turns console key events into terminal bytes. bytes_of() first looks the virtual key of a press
 * up in sequence_of(), and only without a fixed sequence encodes the event's character through
 * character_bytes(); then it repeats the result. The one state kept between calls is a high
 * surrogate waiting for its partner, so one translator must see the events of a console in order.
 */
#include "terminal/key_events.h"

#include "format/utf8.h"

namespace robust {
namespace {

// Virtual-key codes of the keys that type a terminal sequence rather than a character.
constexpr std::uint16_t kBack = 0x08;
constexpr std::uint16_t kReturn = 0x0D;
constexpr std::uint16_t kMenu = 0x12;  // Alt
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kPageUp = 0x21;
constexpr std::uint16_t kPageDown = 0x22;
constexpr std::uint16_t kEnd = 0x23;
constexpr std::uint16_t kHome = 0x24;
constexpr std::uint16_t kLeft = 0x25;
constexpr std::uint16_t kUp = 0x26;
constexpr std::uint16_t kRight = 0x27;
constexpr std::uint16_t kDown = 0x28;
constexpr std::uint16_t kInsert = 0x2D;
constexpr std::uint16_t kDelete = 0x2E;
constexpr std::uint16_t kF1 = 0x70;
constexpr std::uint16_t kF12 = 0x7B;

constexpr char32_t kReplacement = 0xFFFD;

// The sequence of a key that types no character, or nullptr.
const char* sequence_of(std::uint16_t key) {
  // Indexed by key - kF1, so the entries follow the key codes: F12 is 0x7B - 0x70 = 11, the last
  // one.
  static constexpr const char* kFunctionKeys[12] = {
      "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~", "\x1b[17~",
      "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
  switch (key) {
    case kUp: return "\x1b[A";
    case kDown: return "\x1b[B";
    case kRight: return "\x1b[C";
    case kLeft: return "\x1b[D";
    case kHome: return "\x1b[H";
    case kEnd: return "\x1b[F";
    case kInsert: return "\x1b[2~";
    case kDelete: return "\x1b[3~";
    case kPageUp: return "\x1b[5~";
    case kPageDown: return "\x1b[6~";
    case kEscape: return "\x1b";  // a console may give it no character
    case kBack: return "\x7f";
    case kReturn: return "\r";
    default: break;
  }
  if (key >= kF1 && key <= kF12) return kFunctionKeys[key - kF1];
  return nullptr;
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string KeyEventTranslator::character_bytes(char16_t unit) {
  std::string bytes;
  // A high surrogate followed by anything but a low one is given up as U+FFFD before the new unit
  // is handled: D83D, then 'a', gives EF BF BD 61.
  if (high_surrogate_ != 0 && !is_low_surrogate(unit)) {
    append_utf8(bytes, kReplacement);
    high_surrogate_ = 0;
  }
  if (is_high_surrogate(unit)) {
    high_surrogate_ = unit;
  } else if (is_low_surrogate(unit)) {
    if (high_surrogate_ == 0) {
      append_utf8(bytes, kReplacement);
      return bytes;
    }
    // For D83D DE00, 0x3D << 10 is 0xF400 and the low half adds 0x200; with 0x10000 the sum is
    // U+1F600.
    const char32_t code = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) +
                          (static_cast<char32_t>(unit) - 0xDC00);
    high_surrogate_ = 0;
    append_utf8(bytes, code);
  } else {
    append_utf8(bytes, unit);
  }
  return bytes;
}

std::string KeyEventTranslator::bytes_of(const ConsoleKeyEvent& event) {
  std::string once;
  // Other releases return before character_bytes(), so one that comes between the two halves of a
  // pair does not split it.
  if (!event.key_down) {
    // Alt + numeric keypad: the character comes with the release of Alt.
    if (event.virtual_key != kMenu || event.character == 0) return {};
    once = character_bytes(event.character);
  } else if (const char* sequence = sequence_of(event.virtual_key)) {
    once = sequence;
  } else if (event.character != 0) {
    once = character_bytes(event.character);
  }
  if (once.empty()) return {};
  std::string bytes;
  // A count of 0 still types the key once.
  const int times = event.repeat_count > 0 ? event.repeat_count : 1;
  for (int k = 0; k < times; ++k) bytes += once;
  return bytes;
}

}  // namespace robust
