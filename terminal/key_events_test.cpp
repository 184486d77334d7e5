#include "terminal/key_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/line_editor.h"

namespace robust {
namespace {

using Kind = Key::Kind;

// Virtual-key codes as a console reports them.
constexpr std::uint16_t kVkBack = 0x08, kVkReturn = 0x0D, kVkShift = 0x10, kVkMenu = 0x12,
                        kVkEscape = 0x1B, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25,
                        kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkDelete = 0x2E,
                        kVkF1 = 0x70, kVkF5 = 0x75, kVkF12 = 0x7B;
constexpr std::uint32_t kLeftCtrl = 0x08, kEnhanced = 0x100;

ConsoleKeyEvent down(std::uint16_t vk, char16_t ch = 0, std::uint32_t control = 0) {
  ConsoleKeyEvent e;
  e.virtual_key = vk;
  e.character = ch;
  e.control_keys = control;
  return e;
}

// The keys the decoder makes of the bytes of `events`, the way the console input feeds it
// (an open sequence at the end times out, as no byte follows).
std::vector<Key> keys_of(const std::vector<ConsoleKeyEvent>& events) {
  KeyEventTranslator translator;
  KeyDecoder decoder;
  for (const ConsoleKeyEvent& e : events) {
    for (const char c : translator.bytes_of(e)) decoder.feed(static_cast<unsigned char>(c));
  }
  if (decoder.in_sequence()) decoder.time_out();
  std::vector<Key> keys;
  while (decoder.has_key()) keys.push_back(decoder.take());
  return keys;
}

struct KeyCase {
  const char* name;
  ConsoleKeyEvent event;
  Key key;
};

class ConsoleKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeyTest, IsTheKeyOfTheTerminal) {
  const std::vector<Key> keys = keys_of({GetParam().event});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConsoleKeyTest,
    ::testing::Values(
        KeyCase{"Up", down(kVkUp, 0, kEnhanced), {Kind::kUp}},
        KeyCase{"Down", down(kVkDown, 0, kEnhanced), {Kind::kDown}},
        KeyCase{"Left", down(kVkLeft, 0, kEnhanced), {Kind::kLeft}},
        KeyCase{"Right", down(kVkRight, 0, kEnhanced), {Kind::kRight}},
        KeyCase{"Home", down(kVkHome, 0, kEnhanced), {Kind::kHome}},
        KeyCase{"End", down(kVkEnd, 0, kEnhanced), {Kind::kEnd}},
        KeyCase{"Delete", down(kVkDelete, 0, kEnhanced), {Kind::kDelete}},
        KeyCase{"Backspace", down(kVkBack, u'\b'), {Kind::kBackspace}},
        KeyCase{"Enter", down(kVkReturn, u'\r'), {Kind::kEnter}},
        KeyCase{"Letter", down('A', u'a'), {Kind::kText, "a"}},
        KeyCase{"Digit", down('1', u'1'), {Kind::kText, "1"}},
        KeyCase{"Comma", down(0xBC, u','), {Kind::kText, ","}},
        KeyCase{"CtrlU", down('U', 0x15, kLeftCtrl), {Kind::kClearLine}},
        KeyCase{"CtrlD", down('D', 0x04, kLeftCtrl), {Kind::kEndOfInput}},
        // Esc alone, with its character or without (as Wine gives it), and the function keys
        // are keys the editor ignores.
        KeyCase{"Escape", down(kVkEscape, 0x1B), {Kind::kIgnored}},
        KeyCase{"EscapeWithoutCharacter", down(kVkEscape), {Kind::kIgnored}},
        KeyCase{"F1", down(kVkF1), {Kind::kIgnored}},
        KeyCase{"F5", down(kVkF5), {Kind::kIgnored}},
        KeyCase{"F12", down(kVkF12), {Kind::kIgnored}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ConsoleKeys, TheBytesAreThoseOfATerminal) {
  KeyEventTranslator t;
  EXPECT_EQ(t.bytes_of(down(kVkUp)), "\x1b[A");
  EXPECT_EQ(t.bytes_of(down(kVkHome)), "\x1b[H");
  EXPECT_EQ(t.bytes_of(down(kVkDelete)), "\x1b[3~");
  EXPECT_EQ(t.bytes_of(down(kVkF1)), "\x1bOP");
  EXPECT_EQ(t.bytes_of(down(kVkF12)), "\x1b[24~");
  EXPECT_EQ(t.bytes_of(down(kVkBack, u'\b')), "\x7f");
  EXPECT_EQ(t.bytes_of(down('C', 0x03, kLeftCtrl)), "\x03");
}

TEST(ConsoleKeys, OnlyKeysGoingDownType) {
  ConsoleKeyEvent up = down('A', u'a');
  up.key_down = false;
  EXPECT_TRUE(keys_of({up}).empty());
  EXPECT_TRUE(keys_of({down(kVkShift)}).empty());  // a modifier alone types nothing
}

// Alt + 0 2 3 3 on the numeric keypad: the character comes with the release of Alt.
TEST(ConsoleKeys, AltNumpadEntryTypesItsCharacterOnRelease) {
  ConsoleKeyEvent alt_up = down(kVkMenu, u'\u00e9');
  alt_up.key_down = false;
  KeyEventTranslator t;
  EXPECT_EQ(t.bytes_of(alt_up), "\xc3\xa9");
}

TEST(ConsoleKeys, RepeatCountRepeatsTheKey) {
  ConsoleKeyEvent held = down(kVkLeft);
  held.repeat_count = 3;
  EXPECT_EQ(keys_of({held}), (std::vector<Key>{{Kind::kLeft}, {Kind::kLeft}, {Kind::kLeft}}));
}

// The editor gets UTF-8, as from a UTF-8 terminal.
TEST(ConsoleKeys, CharactersBeyondAsciiComeAsUtf8) {
  KeyEventTranslator t;
  EXPECT_EQ(t.bytes_of(down(0, u'\u00b0')), "\xc2\xb0");    // degree sign
  EXPECT_EQ(t.bytes_of(down(0, u'\u20ac')), "\xe2\x82\xac");  // euro sign
  // U+1F600 as the surrogate pair D83D DE00: nothing until the second half.
  EXPECT_EQ(t.bytes_of(down(0, 0xD83D)), "");
  EXPECT_EQ(t.bytes_of(down(0, 0xDE00)), "\xf0\x9f\x98\x80");
}

// A name typed on a Windows console, key event by key event, is the entry in UTF-8: the ü
// of one event and a character of two surrogate events each one character of the line,
// taken back whole by Backspace.
TEST(ConsoleKeys, ANameBeyondAsciiTypedIntoTheEditor) {
  std::vector<ConsoleKeyEvent> events;
  for (const char16_t c : std::u16string(u"D\u00FC\u00FC")) events.push_back(down(0, c));
  events.push_back(down(kVkBack, u'\b'));
  for (const char16_t c : std::u16string(u"sseldorf_Versuch.PAR")) events.push_back(down(0, c));
  events.push_back(down(0, 0xD83D));  // U+1F527, then taken back
  events.push_back(down(0, 0xDD27));
  events.push_back(down(kVkLeft, 0, kEnhanced));
  events.push_back(down(kVkRight, 0, kEnhanced));
  events.push_back(down(kVkBack, u'\b'));
  events.push_back(down(kVkReturn, u'\r'));
  const std::vector<std::string> history;
  LineEditor editor(80, 3, history);
  for (const Key& key : keys_of(events)) editor.take(key);
  EXPECT_EQ(editor.state(), LineEditor::State::kDone);
  EXPECT_EQ(editor.line(), "D\xC3\xBCsseldorf_Versuch.PAR");
}

TEST(ConsoleKeys, AnUnpairedSurrogateTypesTheReplacementCharacter) {
  KeyEventTranslator t;
  EXPECT_EQ(t.bytes_of(down(0, 0xDE00)), "\xef\xbf\xbd");
  EXPECT_EQ(t.bytes_of(down(0, 0xD83D)), "");
  EXPECT_EQ(t.bytes_of(down('A', u'a')), "\xef\xbf\xbd" "a");
}

}  // namespace
}  // namespace robust
