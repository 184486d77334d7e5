#include "format/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/printer.h"

namespace robust {
namespace {

// Cuts and padding in characters: `Spannung µV` cut to 10 keeps the whole µ; a character
// that does not fit is left out whole; in a file read byte by byte every byte counts.
TEST(Utf8, CutsAndPadsInCharacters) {
  const struct {
    std::string text;
    std::size_t width;
    Encoding encoding;
    std::string fitted;
  } cases[] = {
      {"Spannung \xC2\xB5V", 10, Encoding::kUtf8, "Spannung \xC2\xB5"},
      {"Spannung \xC2\xB5V", 10, Encoding::kBytes, "Spannung \xC2"},
      {"Temp \xC2\xB0" "C", 10, Encoding::kUtf8, "Temp \xC2\xB0" "C   "},
      {"Temp \xC2\xB0" "C", 10, Encoding::kBytes, "Temp \xC2\xB0" "C  "},
      {"\xE2\x82\xAC" "12", 2, Encoding::kUtf8, "\xE2\x82\xAC" "1"},
      {"ab\xF0\x9F\x94\xA7", 2, Encoding::kUtf8, "ab"},      // a 4-byte character after the cut
      {"ab\xF0\x9F\x94\xA7", 3, Encoding::kUtf8, "ab\xF0\x9F\x94\xA7"},
      {"\xC3\x84", 1, Encoding::kUtf8, "\xC3\x84"},           // a factor letter
      {"", 3, Encoding::kUtf8, "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " to " + std::to_string(c.width));
    EXPECT_EQ(fit_to_width(c.text, c.width, c.encoding), c.fitted);
    EXPECT_EQ(text_width(c.fitted, c.encoding), c.width);
  }
}

TEST(Utf8, WholeTextCheck) {
  EXPECT_TRUE(is_utf8("ASCII only"));
  EXPECT_TRUE(is_utf8("Temp \xC2\xB0" "C \xE2\x82\xAC \xF0\x9F\x94\xA7"));
  EXPECT_FALSE(is_utf8("Temp \xB0" "C"));          // Latin-1
  EXPECT_FALSE(is_utf8("cut \xE2\x82"));           // a character cut short
  EXPECT_FALSE(is_utf8("\xC0\xAF"));               // an overlong form
  EXPECT_FALSE(is_utf8("\xED\xA0\x80"));           // a surrogate
}

// A character is a well-formed UTF-8 sequence or else one byte; its UTF-8 form is made back.
TEST(Utf8, CharactersAndTheirBytes) {
  const std::string text = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x94\xA7\xFC\xE2\x82" "b";
  std::vector<std::size_t> lengths;
  for (std::size_t pos = 0; pos < text.size(); pos += lengths.back())
    lengths.push_back(character_length(text, pos));
  // a, ü, €, U+1F527, a Latin-1 ü, the two bytes of a cut euro sign, b
  EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 3, 4, 1, 1, 1, 1}));
  std::string made;
  for (char32_t code : {U'a', U'\u00FC', U'\u20AC', U'\U0001F527', U'\u07FF', U'\uFFFD'})
    append_utf8(made, code);
  EXPECT_EQ(made, "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x94\xA7\xDF\xBF\xEF\xBF\xBD");
}

// A UTF-8 text moves the column by its characters, on the console and in a report file, so
// the column rule after it lands where it would after an ASCII text of the same length.
TEST(Utf8, PrinterCountsCharactersOfAUtf8Text) {
  for (const Printer::Kind kind : {Printer::Kind::kConsole, Printer::Kind::kReportFile}) {
    Printer p(kind);
    p.text("Temp \xC2\xB0" "C", Encoding::kUtf8);
    EXPECT_EQ(p.column(), 8);
    p.tab(11).text("|");
    EXPECT_EQ(p.take().substr(0, 13), "Temp \xC2\xB0" "C   |");
    Printer bytes(kind);
    bytes.text("Temp \xC2\xB0" "C");
    EXPECT_EQ(bytes.column(), 9) << "every byte a column";
  }
  // The console's room check measures the text in characters too.
  Printer console(Printer::Kind::kConsole);
  console.text(std::string(70, 'x'));
  console.text(std::string(5, 'y') + "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", Encoding::kUtf8);
  EXPECT_EQ(console.take().find('\n'), std::string::npos) << "ten characters fit in ten columns";
  // The screen wraps a line after its 80th character: 100 of them leave the column at 21.
  Printer wrapped(Printer::Kind::kConsole);
  std::string hundred;
  for (int k = 0; k < 100; ++k) hundred += "\xC2\xB5";
  wrapped.text(hundred, Encoding::kUtf8);
  EXPECT_EQ(wrapped.column(), 21);
  wrapped.zone();
  EXPECT_EQ(wrapped.column(), 29);
}

}  // namespace
}  // namespace robust
