/*
 * Checks KeyDecoder from the outside, by the keys it queues for given bytes. A table drives most
 * of it: the bursts of a row go through decode(), which feeds one decoder, ends the wait after
 * each burst and collects the keys for comparison with the row's list. The tests after the table
 * call the decoder step by step, for what such a list cannot show: when in_sequence() and
 * has_key() change, and what clear() leaves behind. PrintTo makes a mismatch readable.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace robust {

// googletest finds this by argument-dependent lookup, so it stands in Key's own namespace; inside
// the unnamed namespace below it would not be found.
void PrintTo(const Key& key, std::ostream* os) {
  *os << "Key(" << static_cast<int>(key.kind);
  if (key.kind == Key::Kind::kText) {
    *os << ", \"";
    // Unsigned, as a byte from 0x80 up in a signed char would be negative and c >> 4 would index
    // before kHex. 0xc3 splits into 0xc3 >> 4 = 12, the digit c, and 0xc3 & 15 = 3.
    for (unsigned char c : key.text) {
      if (c >= 0x20 && c < 0x7f) {
        *os << c;
      } else {
        static const char kHex[] = "0123456789abcdef";
        *os << "\\x" << kHex[c >> 4] << kHex[c & 15];
      }
    }
    *os << "\"";
  }
  *os << ")";
}

namespace {

using K = Key::Kind;

Key text(std::string bytes) { return {K::kText, std::move(bytes)}; }
Key text(char ch) { return text(std::string(1, ch)); }

struct DecoderCase {
  const char* name;
  // Each burst is fed byte by byte, then the escape wait passes without a byte.
  std::vector<std::string> bursts;
  // The keys of all bursts in one list, so a row does not tell which burst gave which key.
  std::vector<Key> keys;
};

std::vector<Key> decode(const std::vector<std::string>& bursts) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const std::string& burst : bursts) {
    for (char c : burst) decoder.feed(static_cast<unsigned char>(c));
    // Closes what the burst left open before the next one starts, so ESC [ 1 and A in two bursts
    // are an Ignored key and the text A, where one burst would give Up.
    decoder.time_out();
    while (decoder.has_key()) keys.push_back(decoder.take());
  }
  return keys;
}

class KeyDecoderTable : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(KeyDecoderTable, DecodesTheBytes) {
  // Compares count, order, kind and text, so an Ignored key that carried text would fail too.
  EXPECT_EQ(decode(GetParam().bursts), GetParam().keys);
}

// A hex escape takes every hex digit that follows, so a literal is split where a letter such as A
// comes next: \x82A would be one escape, not two bytes. A key given by its kind alone expects an
// empty text.
const DecoderCase kDecoderCases[] = {
    {"PrintableBytesAreText", {"aZ 9~"}, {text('a'), text('Z'), text(' '), text('9'), text('~')}},
    {"CrAndLfAreEnter", {"\r\n"}, {{K::kEnter}, {K::kEnter}}},
    {"DelAndCtrlHAreBackspace", {"\x7f\b"}, {{K::kBackspace}, {K::kBackspace}}},
    {"CtrlUClearsAndCtrlDEnds", {"\x15\x04"}, {{K::kClearLine}, {K::kEndOfInput}}},
    {"OtherControlBytesAreIgnored", {"\t\x01\x1f"}, {{K::kIgnored}, {K::kIgnored}, {K::kIgnored}}},
    // UTF-8: a whole character is one key, whichever bursts its bytes come in; a byte that
    // starts no character, or a character broken off or cut short by the wait, gives a key
    // for each of its bytes (the editor takes or refuses them).
    {"Utf8CharactersAreOneKeyEach",
     {"\xc3\xbc\xe2\x82\xac\xf0\x9f\x94\xa7"},
     {text("\xc3\xbc"), text("\xe2\x82\xac"), text("\xf0\x9f\x94\xa7")}},
    {"ATypedNameBeyondAscii",
     {"D\xc3\xbcsseldorf"},
     {text('D'), text("\xc3\xbc"), text('s'), text('s'), text('e'), text('l'), text('d'),
      text('o'), text('r'), text('f')}},
    {"ALatin1ByteIsAKeyOfItsOwn", {"D\xfcsseldorf"},
     {text('D'), text("\xfc"), text('s'), text('s'), text('e'), text('l'), text('d'),
      text('o'), text('r'), text('f')}},
    {"AContinuationByteAlone", {"\x80\xbf"}, {text("\x80"), text("\xbf")}},
    {"ACharacterBrokenOffByAnAsciiByte", {"\xe2\x82" "A"}, {text("\xe2"), text("\x82"), text('A')}},
    {"ACharacterBrokenOffByEsc", {"\xc3\x1b[D"}, {text("\xc3"), {K::kLeft}}},
    {"ACharacterCutShortByTheWait", {"\xe2\x82", "A"}, {text("\xe2"), text("\x82"), text('A')}},
    {"AnOverlongFormIsNoCharacter", {"\xc0\xaf"}, {text("\xc0"), text("\xaf")}},
    {"ASurrogateIsNoCharacter", {"\xed\xa0\x80"}, {text("\xed"), text("\xa0"), text("\x80")}},
    {"Utf8ControlsAreIgnored", {"\xc2\x85\xc2\x9b" "a"}, {{K::kIgnored}, {K::kIgnored}, text('a')}},
    {"ANoBreakSpaceIsText", {"\xc2\xa0"}, {text("\xc2\xa0")}},
    {"ArrowsInBracketForm",
     {"\x1b[A\x1b[B\x1b[C\x1b[D"},
     {{K::kUp}, {K::kDown}, {K::kRight}, {K::kLeft}}},
    {"ArrowsHomeAndEndInOForm",
     {"\x1bOA\x1bOD\x1bOH\x1bOF"},
     {{K::kUp}, {K::kLeft}, {K::kHome}, {K::kEnd}}},
    {"HomeAndEndByFinalByte", {"\x1b[H\x1b[F"}, {{K::kHome}, {K::kEnd}}},
    {"TildeSequences",
     {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~\x1b[3~"},
     {{K::kHome}, {K::kHome}, {K::kEnd}, {K::kEnd}, {K::kDelete}}},
    {"OnlyTheFirstParameterCounts", {"\x1b[3;5~\x1b[1;5C"}, {{K::kDelete}, {K::kRight}}},
    {"UnknownSequencesAreOneIgnoredKeyEach",
     {"\x1b[2~\x1b[15~\x1b[24~\x1b[Z"},
     {{K::kIgnored}, {K::kIgnored}, {K::kIgnored}, {K::kIgnored}}},
    {"ALoneEscThenQuiet", {"1\x1b", "2"}, {text('1'), {K::kIgnored}, text('2')}},
    {"EscBeforeAnotherKeyLeavesThatKey",
     {"\x1bx\x1b\r"},
     {{K::kIgnored}, text('x'), {K::kIgnored}, {K::kEnter}}},
    {"EscBeforeASequence", {"\x1b\x1b[A"}, {{K::kIgnored}, {K::kUp}}},
    {"AControlByteBreaksASequenceOffAndCounts", {"\x1b[1\r"}, {{K::kIgnored}, {K::kEnter}}},
    {"EscBreaksASequenceOffAndStartsTheNext", {"\x1b[\x1b[D"}, {{K::kIgnored}, {K::kLeft}}},
    {"AHighByteBreaksASequenceOff", {"\x1b[\xc3"}, {{K::kIgnored}, text("\xc3")}},
    {"ASequenceThatTimesOutIsIgnored", {"\x1b[1", "A"}, {{K::kIgnored}, text('A')}},
    {"AnIntroThatTimesOutIsIgnored", {"\x1bO", "H"}, {{K::kIgnored}, text('H')}},
    {"ABracketIsAFinalByte", {"\x1b[[A"}, {{K::kIgnored}, text('A')}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, ::testing::ValuesIn(kDecoderCases),
                         [](const ::testing::TestParamInfo<DecoderCase>& info) {
                           // Names a test after its row; googletest wants these names unique and
                           // made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST(KeyDecoder, TellsWhenASequenceIsOpen) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.in_sequence());
  decoder.feed(0x1b);
  EXPECT_TRUE(decoder.in_sequence());
  decoder.feed('[');
  decoder.feed('2');
  EXPECT_TRUE(decoder.in_sequence());
  EXPECT_FALSE(decoder.has_key());
  decoder.feed('~');
  EXPECT_FALSE(decoder.in_sequence());
  EXPECT_TRUE(decoder.has_key());
  decoder.time_out();  // nothing open: no key of its own
  // The one key is that of ESC [ 2 ~; the check after it shows that time_out() added none.
  EXPECT_EQ(decoder.take(), Key{K::kIgnored});
  EXPECT_FALSE(decoder.has_key());
}

// The rest of a character is waited for as the rest of a sequence is.
TEST(KeyDecoder, TellsWhenACharacterIsOpen) {
  KeyDecoder decoder;
  decoder.feed(0xe2);
  decoder.feed(0x82);
  EXPECT_TRUE(decoder.in_sequence());
  EXPECT_FALSE(decoder.has_key());
  decoder.feed(0xac);
  EXPECT_FALSE(decoder.in_sequence());
  // Stops the test if no key came, since take() needs a key in the queue.
  ASSERT_TRUE(decoder.has_key());
  EXPECT_EQ(decoder.take(), text("\xe2\x82\xac"));
}

TEST(KeyDecoder, ClearingDropsKeysAndAnOpenSequence) {
  KeyDecoder decoder;
  // Leaves both kinds of state for clear() to drop: two finished keys and a sequence open after
  // its first parameter byte.
  for (char c : std::string("ab\x1b[1")) decoder.feed(static_cast<unsigned char>(c));
  decoder.clear();
  EXPECT_FALSE(decoder.has_key());
  EXPECT_FALSE(decoder.in_sequence());
  decoder.feed('A');  // a key of its own, not the end of the dropped sequence
  ASSERT_TRUE(decoder.has_key());
  EXPECT_EQ(decoder.take(), text('A'));
}

}  // namespace
}  // namespace robust
