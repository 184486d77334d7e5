/*
 * Checks the UTF-16 decoder against a table of byte strings in both byte orders, each paired with
 * its UTF-8 text or with nothing when the input must be refused. A separate test covers the mark
 * check alone, which looks at the first two bytes and not at what follows.
 */
#include "format/utf16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace robust {
namespace {

using namespace std::string_literals;  // "..."s keeps NUL bytes

// The name becomes the test's suffix in GoogleTest, so it must be unique in the table and hold
// only letters, digits and underscores.
struct Utf16Case {
  std::string name;
  std::string bytes;
  std::optional<std::string> text;  // nothing: broken
};
class Utf16Test : public ::testing::TestWithParam<Utf16Case> {};

// The optionals are compared whole, so an empty text (the mark alone) differs from a refusal.
TEST_P(Utf16Test, DecodesToUtf8OrRefuses) {
  EXPECT_EQ(utf8_from_utf16(GetParam().bytes), GetParam().text);
}

// Omega is U+03A9 (UTF-8 CE A9); U+10437 is the pair D801 DC37 (UTF-8 F0 90 90 B7).
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Test,
    ::testing::Values(
        Utf16Case{"LittleEndian", "\xFF\xFE" "A\0\r\0\n\0\xA9\x03"s, "A\r\n\xCE\xA9"},
        Utf16Case{"BigEndian", "\xFE\xFF\0A\0\r\0\n\x03\xA9"s, "A\r\n\xCE\xA9"},
        Utf16Case{"OnlyTheMark", "\xFF\xFE", ""},
        Utf16Case{"ThreeByteCharacter", "\xFF\xFE\xAC\x20"s, "\xE2\x82\xAC"},  // the euro sign
        Utf16Case{"SurrogatePair", "\xFF\xFE\x01\xD8\x37\xDC"s, "\xF0\x90\x90\xB7"},
        Utf16Case{"SurrogatePairBigEndian", "\xFE\xFF\xD8\x01\xDC\x37"s, "\xF0\x90\x90\xB7"},
        Utf16Case{"NulAndCtrlZKept", "\xFF\xFE\0\0\x1A\0"s, "\0\x1A"s},
        Utf16Case{"OddNumberOfBytes", "\xFF\xFE" "A\0B"s, std::nullopt},
        Utf16Case{"HighSurrogateAtTheEnd", "\xFF\xFE" "A\0\x01\xD8"s, std::nullopt},
        Utf16Case{"HighSurrogateThenALetter", "\xFF\xFE\x01\xD8" "A\0"s, std::nullopt},
        Utf16Case{"LowSurrogateAlone", "\xFF\xFE\x37\xDC" "A\0"s, std::nullopt},
        Utf16Case{"NoMark", "A\0B\0"s, std::nullopt}),
    [](const ::testing::TestParamInfo<Utf16Case>& info) { return info.param.name; });

TEST(Utf16, TheMarkInEitherOrder) {
  EXPECT_TRUE(starts_with_utf16_mark("\xFF\xFE"));
  EXPECT_TRUE(starts_with_utf16_mark("\xFE\xFF" "X"));
  EXPECT_FALSE(starts_with_utf16_mark("\xEF\xBB\xBF" "X"));  // UTF-8's
  // Half a mark is no mark.
  EXPECT_FALSE(starts_with_utf16_mark("\xFF"));
  // A mark counts only at the very start.
  EXPECT_FALSE(starts_with_utf16_mark("X\xFF\xFE"));
}

}  // namespace
}  // namespace robust
