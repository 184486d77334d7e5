/*
 * Checks the rules for the data file's name and header on texts held in memory, so no test here
 * opens a file. The header tests build an ItemReader from a string and read it in the order the
 * program does: response name and unit first, then observation count and ideal value. The last
 * test cuts the header short at several places and expects the same fatal error from whichever of
 * the two calls runs out of text.
 */
#include "input/data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_end.h"

namespace robust {
namespace {

TEST(DataFile, Names) {
  struct Case {
    std::string typed, base_name, opened;
  };
  // RUN1.DATA and RUN1.TXT do not end with .DAT, so the extension is added after the one they
  // have. DAT is shorter than the four characters of the extension and gets it too, while .dat is
  // the extension itself and stays.
  const std::vector<Case> cases = {
      {"", "KADO8", "KADO8.DAT"},
      {"RUN1", "KADO8", "RUN1.DAT"},
      {"RUN1.DAT", "KADO8", "RUN1.DAT"},
      {"run1.dat", "KADO8", "run1.dat"},  // the extension in any letter case
      {"Run1.Dat", "KADO8", "Run1.Dat"},
      {"RUN1.dAT", "KADO8", "RUN1.dAT"},
      {"weld8", "weld8", "weld8.DAT"},
      {"RUN1.TXT", "KADO8", "RUN1.TXT.DAT"},
      {"RUN1.DATA", "KADO8", "RUN1.DATA.DAT"},
      {"DAT", "KADO8", "DAT.DAT"},
      {".dat", "KADO8", ".dat"},
      {"A-VERY-LONG-MEASUREMENT-NAME", "KADO8", "A-VERY-LONG-MEASUREMENT-NAME.DAT"},
      {"", "", ".DAT"},  // the empty base name of the parameter file ".PAR"
      // the default stands beside the parameter file; a typed name is used as typed
      {"", "../weld/w", "../weld/w.DAT"},
      {"RUN1", "../weld/w", "RUN1.DAT"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(data_file_name_for(c.typed, c.base_name), c.opened) << "'" << c.typed << "'";
}

TEST(DataFile, ResponseNameIsCentredInTwelve) {
  // Blanks in front by name length 1 to 12: 6, 5, 4, 4, 4, 3, 2, 2, 2, 1, 0, 0.
  const int lead[] = {0, 6, 5, 4, 4, 4, 3, 2, 2, 2, 1, 0, 0};
  // The table's entry 0 is a filler that makes the index equal the name length. Length 5 gives (12
  // - 5) / 2 = 3.5, rounded to 4 in front and leaving 3 behind.
  const std::string letters = "ABCDEFGHIJKL";
  for (int n = 1; n <= 12; ++n) {
    const std::string name = letters.substr(0, n);
    const std::string expected = std::string(lead[n], ' ') + name + std::string(12 - lead[n] - n, ' ');
    EXPECT_EQ(centred_response_name(name), expected) << "length " << n;
  }
  EXPECT_EQ(centred_response_name("DIAMETER"), "  DIAMETER  ");
  EXPECT_EQ(centred_response_name("THICKNESSES"), "THICKNESSES ");
  EXPECT_EQ(centred_response_name("SURFACE ROUGHNE"), "SURFACE ROUG");
}

// In a UTF-8 file the name and the unit are cut, centred and padded in characters.
TEST(DataFile, Utf8ResponseNameAndUnit) {
  // 11 characters: (12 - 11) / 2 = 0.5 rounds to the even 0.
  EXPECT_EQ(centred_response_name("Spannung \xC2\xB5V", Encoding::kUtf8), "Spannung \xC2\xB5V ");
  // The first letter takes two bytes but counts as one character: 8 characters leave 4 blanks, 2
  // on either side.
  EXPECT_EQ(centred_response_name("\xC3\x84" "nderung", Encoding::kUtf8), "  \xC3\x84" "nderung  ");
  EXPECT_EQ(centred_response_name("\xC3\x84" "nderung"), "  \xC3\x84" "nderung ")
      << "as bytes: 9 of them, 2 blanks in front, 1 behind";
  ItemReader data("Z\xC3\xA4higkeit der Naht\r\n\xC2\xB5m/m\xC2\xB2" "xyz\r\n");
  Response r;
  read_response_header(data, r);
  EXPECT_TRUE(r.utf8);
  // The cut falls after 12 characters, which are 13 bytes here, so no blank is added.
  EXPECT_EQ(r.YNAME, "Z\xC3\xA4higkeit de");
  // The blank in front and the 8 characters of the unit make 9, so 3 blanks follow.
  EXPECT_EQ(r.YUNIT, " \xC2\xB5m/m\xC2\xB2xyz   ");
  EXPECT_EQ(r.YUNIT7, " \xC2\xB5m/m\xC2\xB2x");
}

// Plain ASCII is valid UTF-8, so texts passed through here take the kUtf8 path and give the same
// widths as bytes would.
Response header_of(const std::string& text) {
  ItemReader data(text);
  Response response;
  read_response_header(data, response);
  return response;
}

TEST(DataFile, ResponseHeader) {
  const Response r = header_of("DIAMETER\nMM\n3\n");
  EXPECT_EQ(r.YNAME, "  DIAMETER  ");
  EXPECT_EQ(r.YUNIT, " MM         ");
  EXPECT_EQ(r.YUNIT7, " MM    ");
  EXPECT_EQ(r.ratio_label, " stdev/u RATIO");

  const Response long_unit = header_of("Y\nMICROMETRES/S\n");  // 13 characters: 11 are kept
  EXPECT_EQ(long_unit.YUNIT, " MICROMETRES");
  EXPECT_EQ(long_unit.YUNIT7, " MICROM");
  EXPECT_EQ(header_of("Y\nABCDEFGHIJKLMN\n").YUNIT, " ABCDEFGHIJK");
}

TEST(DataFile, EmptyItemsAheadOfNameAndUnitAreSkipped) {
  // Four empty items stand ahead of the name: the empty line, the blank line and one before each
  // comma. Three more stand ahead of the unit. The name has 13 characters and loses its last.
  const Response r = header_of("\n   \n,,MEAN DIAMETER\n\n , \nMM\n");
  EXPECT_EQ(r.YNAME, "MEAN DIAMETE");
  EXPECT_EQ(r.YUNIT, " MM         ");
  // A name holding a comma keeps its first part; the rest is the unit.
  const Response split = header_of("WIDTH, CM\n3\n");
  EXPECT_EQ(split.YNAME, "    WIDTH   ");  // length 5: 3.5 blanks round to 4
  EXPECT_EQ(split.YUNIT, " CM         ");
}

TEST(DataFile, CountIdealValueAndObservations) {
  // The count loop passes over 0, NONE (which reads as 0) and 0, then stops at 3.
  ItemReader data("Y\nMM\n0, NONE ,0\n3\n0\n1.5 2.5,-3\n");
  Response response;
  read_response_header(data, response);
  const ObservationHeader header = read_observation_header(data);
  EXPECT_EQ(header.count, 3.0f);
  EXPECT_EQ(header.ideal, 0.0f);  // an ideal value of 0 is kept
  EXPECT_EQ(data.read_number(), 1.5f);
  EXPECT_EQ(data.read_number(), 2.5f);
  EXPECT_EQ(data.read_number(), -3.0f);
}

TEST(DataFile, ANegativeOrFractionalCountEndsTheSkipping) {
  for (const auto& [text, count] : {std::pair{"Y\nU\n0\n-2\n7\n", -2.0f}, {"Y\nU\n0.5\n7\n", 0.5f}}) {
    ItemReader data(text);
    Response response;
    read_response_header(data, response);
    const ObservationHeader header = read_observation_header(data);
    EXPECT_EQ(header.count, count) << text;
    EXPECT_EQ(header.ideal, 7.0f) << text;
  }
}

TEST(DataFile, AHeaderEndingEarlyIsFatal) {
  // The first four texts run out while the name or unit is read, the last two in
  // read_observation_header: one while zeros are skipped, the other at the missing ideal value.
  for (const std::string text : {"", "\n  \n,\n", "NAME\n", "NAME\n , \n", "NAME\nUNIT\n0 0\n",
                                 "NAME\nUNIT\n3\n"}) {
    ItemReader data(text);
    Response response;
    try {
      read_response_header(data, response);
      read_observation_header(data);
      ADD_FAILURE() << "no fatal error for: " << text;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.message, "Input past end of file") << text;
    }
  }
}

}  // namespace
}  // namespace robust
