#include "results/text_encoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace robust {
namespace {

struct EncodingCase {
  const char* name;
  std::string bytes;
  std::size_t cut_width;
  std::string utf8;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class InputTextAsUtf8 : public testing::TestWithParam<EncodingCase> {};

TEST_P(InputTextAsUtf8, ReadsTheText) {
  const EncodingCase& c = GetParam();
  EXPECT_EQ(input_text_as_utf8(c.bytes, c.cut_width), c.utf8);
}

// The Windows-1252 code points: C4 Ä, DC Ü, E9 é, 80 €, 96 en dash, 9F Ÿ; 81 undefined.
INSTANTIATE_TEST_SUITE_P(
    Texts, InputTextAsUtf8,
    testing::Values(
        EncodingCase{"Ascii", "WARPAGE OF THE FLANGE", 0, "WARPAGE OF THE FLANGE"},
        EncodingCase{"Empty", "", 0, ""},
        EncodingCase{"Utf8Kept", "PR\xC3\x9C" "FUNG 25 \xE2\x84\x83 \xF0\x9F\x94\xA7", 0,
                     "PR\xC3\x9C" "FUNG 25 \xE2\x84\x83 \xF0\x9F\x94\xA7"},
        EncodingCase{"Windows1252Letters", "PR\xDC" "FUNG \xC4 caf\xE9", 0,
                     "PR\xC3\x9C" "FUNG \xC3\x84 caf\xC3\xA9"},
        EncodingCase{"Windows1252HighControls", "\x80 \x96 \x9F \x81", 0,
                     "\xE2\x82\xAC \xE2\x80\x93 \xC5\xB8 \xC2\x81"},
        // One invalid byte makes the whole text Windows-1252, its valid-looking pairs too.
        EncodingCase{"MixedIsWindows1252", "\xC3\x9C \xFF", 0,
                     "\xC3\x83\xC5\x93 \xC3\xBF"},
        EncodingCase{"OverlongIsNotUtf8", "\xC0\xAF", 0, "\xC3\x80\xC2\xAF"},
        EncodingCase{"SurrogateIsNotUtf8", "\xED\xA0\x80", 0, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        EncodingCase{"AboveU10FFFFIsNotUtf8", "\xF4\x90\x80\x80", 0,
                     "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        // MOULD TEMPÉ cut to ten bytes inside the É (C3 89): the lone C3 goes.
        EncodingCase{"CutInsideACharacterAtTheWidth", "MOULD TEM\xC3", 10, "MOULD TEM"},
        EncodingCase{"CutInsideAFourByteCharacter", "AB\xF0\x9F\x94", 5, "AB"},
        // Shorter than its field: not cut, so a lead byte at the end is Windows-1252 (CAFÉ).
        EncodingCase{"LeadByteAtTheEndOfAShortField", "CAF\xC9", 10, "CAF\xC3\x89"},
        EncodingCase{"LeadByteAtTheEndOfAnUncutText", "CAF\xC9", 0, "CAF\xC3\x89"}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// A field of the reports: its padding blanks go before the text is read, so that a field cut
// inside a character at its full width still loses only that character.
TEST(InputField, WithoutItsBlanks) {
  EXPECT_EQ(input_field_as_utf8("  GATE TYPE "), "GATE TYPE");
  EXPECT_EQ(input_field_as_utf8("      "), "");
  EXPECT_EQ(input_field_as_utf8(" 20 \xB0" "C  "), "20 \xC2\xB0" "C");
  EXPECT_EQ(input_field_as_utf8("MOULD TEM\xC3", 10), "MOULD TEM");
  EXPECT_EQ(input_field_as_utf8("\tTAB\t"), "\tTAB\t");  // only blanks pad a field
}

}  // namespace
}  // namespace robust
