/*
 * Checks the decoder from the outside, by feeding bytes and comparing the keys taken. A table
 * covers the mapping from bytes to keys, with decode() playing each row's bursts through one
 * decoder. Two further tests look at what a list of keys can't show: when a sequence counts as
 * open, and what clear() leaves behind.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace robust {

// GoogleTest finds this through the namespace of Key, so it must stay in robust and outside the
// unnamed namespace. Without it a failed comparison would not show keys in this readable form.
void PrintTo(const Key& key, std::ostream* os) {
  *os << "Key(" << static_cast<int>(key.kind);
  if (key.kind == Key::Kind::kText) *os << ", '" << key.ch << "'";
  *os << ")";
}

namespace {

using K = Key::Kind;

Key text(char ch) { return {K::kText, ch}; }

struct DecoderCase {
  const char* name;
  // Each burst is fed byte by byte, then the escape wait passes without a byte.
  std::vector<std::string> bursts;
  std::vector<Key> keys;
};

std::vector<Key> decode(const std::vector<std::string>& bursts) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const std::string& burst : bursts) {
    for (char c : burst) decoder.feed(static_cast<unsigned char>(c));
    // The wait between bursts closes an open sequence. ESC [ 1 and then A in separate bursts give
    // Ignored and the text A, while in one burst they would give Up.
    decoder.time_out();
    while (decoder.has_key()) keys.push_back(decoder.take());
  }
  return keys;
}

class KeyDecoderTable : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(KeyDecoderTable, DecodesTheBytes) {
  // The comparison covers kind and ch, so a key other than text must also have kept its ch at 0.
  EXPECT_EQ(decode(GetParam().bursts), GetParam().keys);
}

// A \x escape swallows every hex digit after it. The character following \x1b must therefore not
// be 0 to 9 or a to f in either case; '[', 'O', 'x' and a backslash all end it.
const DecoderCase kDecoderCases[] = {
    {"PrintableBytesAreText", {"aZ 9~"}, {text('a'), text('Z'), text(' '), text('9'), text('~')}},
    {"CrAndLfAreEnter", {"\r\n"}, {{K::kEnter}, {K::kEnter}}},
    {"DelAndCtrlHAreBackspace", {"\x7f\b"}, {{K::kBackspace}, {K::kBackspace}}},
    {"CtrlUClearsAndCtrlDEnds", {"\x15\x04"}, {{K::kClearLine}, {K::kEndOfInput}}},
    {"OtherControlBytesAreIgnored", {"\t\x01\x1f"}, {{K::kIgnored}, {K::kIgnored}, {K::kIgnored}}},
    {"BytesAbove126AreIgnored", {"\xc3\xa9\x80"}, {{K::kIgnored}, {K::kIgnored}, {K::kIgnored}}},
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
    {"AHighByteBreaksASequenceOff", {"\x1b[\xc3"}, {{K::kIgnored}, {K::kIgnored}}},
    {"ASequenceThatTimesOutIsIgnored", {"\x1b[1", "A"}, {{K::kIgnored}, text('A')}},
    {"AnIntroThatTimesOutIsIgnored", {"\x1bO", "H"}, {{K::kIgnored}, text('H')}},
    {"ABracketIsAFinalByte", {"\x1b[[A"}, {{K::kIgnored}, text('A')}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, ::testing::ValuesIn(kDecoderCases),
                         [](const ::testing::TestParamInfo<DecoderCase>& info) {
                           // GoogleTest builds the test's name from this, so each name must be
                           // unique and made of letters, digits or underscores.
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
  // The sequence with parameter 2 gave one Ignored key. The queue being empty after this take
  // shows that time_out() added no second one.
  EXPECT_EQ(decoder.take(), Key{K::kIgnored});
  EXPECT_FALSE(decoder.has_key());
}

TEST(KeyDecoder, ClearingDropsKeysAndAnOpenSequence) {
  KeyDecoder decoder;
  // Leaves two text keys queued and ESC [ 1 open, so clear() has both to drop. Had the sequence
  // stayed open, the 'A' fed below would complete it as Up.
  for (char c : std::string("ab\x1b[1")) decoder.feed(static_cast<unsigned char>(c));
  decoder.clear();
  EXPECT_FALSE(decoder.has_key());
  EXPECT_FALSE(decoder.in_sequence());
  decoder.feed('A');  // a key of its own, not the end of the dropped sequence
  // An assertion that stops the test, since take() needs a key in the queue.
  ASSERT_TRUE(decoder.has_key());
  EXPECT_EQ(decoder.take(), text('A'));
}

}  // namespace
}  // namespace robust
