#include "confirm/confirmation_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace robust {
namespace {

// Eight factors, the first with two levels, as the example study has them.
FactorSet eight_factors() {
  // Only NF and the level counts are set. The refusals expected below name a factor by its number,
  // so the letters are not needed.
  FactorSet factors;
  factors.NF = 8;
  for (int f = 1; f <= 8; ++f) factors.factor[f].NLEV = f == 1 ? 2 : 3;
  return factors;
}

// Carries its own line end, so that rows can be appended directly. It must agree with kLevels,
// against which the good cases are checked, including those that lay the setting out differently.
constexpr const char* kSetting = "1,3,1,2,3,3,3,3\r\n";
// Factor f stands at index f. The leading 0 is the unused element 0, which the comparison of the
// whole array covers too.
const SettingLevels kLevels = {0, 1, 3, 1, 2, 3, 3, 3, 3};

struct GoodCase {
  const char* name;
  std::string bytes;
  int nobs;
  std::vector<std::vector<float>> experiments;
  std::vector<int> lines;
};
// GoogleTest finds this overload through the namespace of the type and names the case in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class ReadsAConfirmationFile : public testing::TestWithParam<GoodCase> {};

TEST_P(ReadsAConfirmationFile, TheSettingAndEveryExperiment) {
  const GoodCase& c = GetParam();
  const ConfirmationRead read = read_confirmation_bytes(c.bytes, "K.CNF", eight_factors(), c.nobs);
  // Ends the test on a refusal, because the checks below dereference the optional; the refusal is
  // printed as the reason.
  ASSERT_TRUE(read.file) << read.refusal;
  EXPECT_EQ(read.refusal, "");
  EXPECT_EQ(read.file->levels, kLevels);
  // An exact comparison of singles: the reader has to arrive at the very value of the float
  // literal, 0.055f for the text 0.055.
  EXPECT_EQ(read.file->experiments, c.experiments);
  EXPECT_EQ(read.file->lines, c.lines);
}

// "1 2 3" as the UTF-16 little-endian text of a spreadsheet's export, its mark in front.
std::string utf16le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  // The braces build a string of two characters, the low byte and a zero high byte, so "1" becomes
  // 31 00. That is right for ASCII only. The zero has to go in as a character, since a C string
  // would end at it.
  for (const char c : ascii) out += std::string{c, '\0'};
  return out;
}

// A hex escape takes in as many hex digits as follow it, so the byte-order mark and the Ctrl-Z
// stand in literals of their own, apart from the digits after them. The 5 6 7 behind the Ctrl-Z
// must leave no trace: read as a row, it would be a third experiment with three observations
// instead of two.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadsAConfirmationFile,
    testing::Values(
        GoodCase{"ThreeExperiments",
                 std::string(kSetting) + "0.055, 0.061, 0.052\r\n0.066 0.059 0.063\r\n"
                                         "0.050,0.059,0.056\r\n",
                 3, {{0.055f, 0.061f, 0.052f}, {0.066f, 0.059f, 0.063f}, {0.050f, 0.059f, 0.056f}},
                 {2, 3, 4}},
        // rows of a spreadsheet: a byte-order mark, tabs, empty cells at the ends of the
        // lines, quoted numbers, a blank line and a line of commas between, a lone LF and a
        // lone CR as line ends, a unit after a number; a Ctrl-Z ends the file
        GoodCase{"SpreadsheetRows",
                 "\xEF\xBB\xBF" "1\t3\t1\t2\t3\t3\t3\t3\t\t\n\n,,,\r\"1.5\",\"2.5\",,\n"
                 "3.5MM\t4.5MM\r\n\x1A" "5 6 7",
                 2, {{1.5f, 2.5f}, {3.5f, 4.5f}}, {4, 5}},
        GoodCase{"OneObservationEach", std::string(kSetting) + "7\r\n8\r\n9\r\n", 1,
                 {{7.0f}, {8.0f}, {9.0f}}, {2, 3, 4}},
        GoodCase{"Utf16", utf16le("1,3,1,2,3,3,3,3\r\n1 2\r\n"), 2, {{1.0f, 2.0f}}, {2}},
        GoodCase{"SettingAfterBlankLines", "\r\n  \r\n1,3,1,2,3,3,3,3\r\n-1.25 2E1\r\n", 2,
                 {{-1.25f, 20.0f}}, {4}}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::string bytes;
  int nobs;
  // Compared letter for letter. The reasons of levels_misfit appear here in upper case behind the
  // quoted setting, so a change to its wording changes these texts too.
  std::string refusal;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class RefusesAConfirmationFile : public testing::TestWithParam<BadCase> {};

TEST_P(RefusesAConfirmationFile, InOneLineNamingTheLineAndTheRule) {
  const BadCase& c = GetParam();
  const ConfirmationRead read = read_confirmation_bytes(c.bytes, "K.CNF", eight_factors(), c.nobs);
  // Exactly one of the two members may be set: a refused file leaves no partly read result.
  EXPECT_FALSE(read.file);
  EXPECT_EQ(read.refusal, c.refusal);
}

// Puts the running number in front of each line: with n = 18 and " 0.5 0.6" the rows run from "1
// 0.5 0.6" to "18 0.5 0.6", three values a line where nobs is 2.
std::string lines_of(int n, const std::string& line) {
  std::string text;
  for (int j = 1; j <= n; ++j) text += std::to_string(j) + line + "\r\n";
  return text;
}

// Used twice with nobs 2, this gives 36 values, as many as 18 experiments of two observations, but
// laid out with one observation of each experiment on a line.
const std::string kEighteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\r\n";

// Some cases fix the order of the checks. WARPAGE,MM has two items instead of eight, yet the
// answer is about level 1: each item must be a level 1 to 3 before the items are counted. Only
// then does the level count of the factor matter, as with 3 for factor 1. BrokenUtf16 ends on half
// a two-byte unit after its mark, and 2E40 lies beyond the largest single, about 3.4E38.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusesAConfirmationFile,
    testing::Values(
        BadCase{"Empty", "", 3, "THE CONFIRMATION FILE IS EMPTY: IT HOLDS NO SETTING"},
        BadCase{"BlanksAndCommas", " \r\n,,,\r\n\t\r\n", 3,
                "THE CONFIRMATION FILE IS EMPTY: IT HOLDS NO SETTING"},
        BadCase{"SettingAlone", "1,3,1,2,3,3,3,3\r\n\r\n", 3,
                "THE CONFIRMATION FILE HOLDS NO OBSERVATIONS AFTER THE SETTING ON LINE 1"},
        // the setting, checked as the settings options are
        BadCase{"SevenLevels", "1,3,1,2,3,3,3\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"1,3,1,2,3,3,3\": THE "
                "PARAMETER FILE HAS 8 FACTORS: GIVE 8 LEVELS"},
        BadCase{"NineLevels", "1,3,1,2,3,3,3,3,1\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"1,3,1,2,3,3,3,3,1\": THE "
                "PARAMETER FILE HAS 8 FACTORS: GIVE 8 LEVELS"},
        BadCase{"ThirdLevelOfATwoLevelFactor", "3,3,1,2,3,3,3,3\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"3,3,1,2,3,3,3,3\": FACTOR 1 "
                "HAS 2 LEVELS"},
        BadCase{"LevelZero", "1,3,0,2,3,3,3,3\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"1,3,0,2,3,3,3,3\": LEVEL 0 "
                "LEAVES FACTOR 3 OUT: A CONFIRMATION EXPERIMENT SETS EVERY FACTOR"},
        BadCase{"LevelFour", "1,4,1,2,3,3,3,3\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"1,4,1,2,3,3,3,3\": LEVEL 2 IS "
                "NOT A LEVEL 1 TO 3"},
        BadCase{"LevelNotWhole", "1,2.5,1,2,3,3,3,3\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"1,2.5,1,2,3,3,3,3\": LEVEL 2 "
                "IS NOT A LEVEL 1 TO 3"},
        BadCase{"AHeadingForASetting", "WARPAGE,MM\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"WARPAGE,MM\": LEVEL 1 IS NOT A "
                "LEVEL 1 TO 3"},
        BadCase{"EmptyLevel", "1,,1,2,3,3,3,3\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"1,,1,2,3,3,3,3\": LEVEL 2 IS "
                "NOT A LEVEL 1 TO 3"},
        BadCase{"SemicolonsInTheSetting", "1;3;1;2;3;3;3;3\r\n1 2 3\r\n", 3,
                "LINE 1 OF THE CONFIRMATION FILE SEPARATES ITS VALUES BY SEMICOLONS: SEPARATE "
                "THEM BY BLANKS OR COMMAS AND WRITE 415.5, NOT 415,5"},
        // the observations, by the rules of the data file
        BadCase{"SemicolonsInTheData", std::string(kSetting) + "1 2 3\r\n0,5; 0,6; 0,7\r\n", 3,
                "LINE 3 OF THE CONFIRMATION FILE SEPARATES ITS VALUES BY SEMICOLONS: SEPARATE "
                "THEM BY BLANKS OR COMMAS AND WRITE 415.5, NOT 415,5"},
        BadCase{"NotANumber", std::string(kSetting) + "1 2 3\r\n4 45O.2 6\r\n", 3,
                "LINE 3 OF THE CONFIRMATION FILE: OBSERVATION 2 OF EXPERIMENT 2 IS NOT A NUMBER: "
                "\"45O.2\""},
        BadCase{"ANoteIsNoObservation", std::string(kSetting) + "1 2 3\r\nMEASURED 12 MAY\r\n", 3,
                "LINE 3 OF THE CONFIRMATION FILE: OBSERVATION 1 OF EXPERIMENT 2 IS NOT A NUMBER: "
                "\"MEASURED\""},
        BadCase{"AWordCutTo20", std::string(kSetting) + "1 2 THEWEATHERWASFINEANDWARM\r\n", 3,
                "LINE 2 OF THE CONFIRMATION FILE: OBSERVATION 3 OF EXPERIMENT 1 IS NOT A NUMBER: "
                "\"THEWEATHERWASFINEAND\""},
        BadCase{"AFraction", std::string(kSetting) + "1/2 2 3\r\n", 3,
                "LINE 2 OF THE CONFIRMATION FILE: OBSERVATION 1 OF EXPERIMENT 1 IS NOT A NUMBER: "
                "\"1/2\""},
        BadCase{"EmptyField", std::string(kSetting) + "1,,3\r\n", 3,
                "LINE 2 OF THE CONFIRMATION FILE: OBSERVATION 2 OF EXPERIMENT 1 IS AN EMPTY "
                "FIELD"},
        BadCase{"LineShort", std::string(kSetting) + "1 2\r\n3 4 5\r\n", 3,
                "LINE 2 OF THE CONFIRMATION FILE HOLDS ONLY 2 OF THE 3 OBSERVATIONS OF "
                "EXPERIMENT 1"},
        BadCase{"LineLong", std::string(kSetting) + "1 2 3\r\n4 5 6 7\r\n", 3,
                "LINE 3 OF THE CONFIRMATION FILE HOLDS MORE THAN 3 OBSERVATIONS (EXPERIMENT 2)"},
        BadCase{"EndsInsideAnExperiment", std::string(kSetting) + "1 2 3\r\n4 5\r\n", 3,
                "LINE 3 OF THE CONFIRMATION FILE HOLDS ONLY 2 OF THE 3 OBSERVATIONS OF "
                "EXPERIMENT 2"},
        BadCase{"ObservationsOnTheSettingsLine", "1,3,1,2,3,3,3,3,0.5,0.6\r\n", 2,
                "LINE 1 OF THE CONFIRMATION FILE HOLDS THE SETTING \"1,3,1,2,3,3,3,3,0.5,0.6\": "
                "LEVEL 9 IS NOT A LEVEL 1 TO 3"},
        // the layout judged from the first data lines
        BadCase{"ExperimentNumbers", std::string(kSetting) + lines_of(18, " 0.5 0.6"), 2,
                "THE LINES OF THE CONFIRMATION FILE BEGIN WITH THE EXPERIMENT NUMBERS 1 TO 18: "
                "LEAVE THEM OUT: THE FILE HOLDS THE OBSERVATIONS ONLY"},
        BadCase{"ValuesByColumns", std::string(kSetting) + kEighteen + kEighteen, 2,
                "LINES 2 TO 3 OF THE CONFIRMATION FILE HOLD 18 VALUES EACH, AS IF EVERY LINE "
                "HELD ONE OBSERVATION OF EVERY EXPERIMENT: WRITE ONE EXPERIMENT A LINE"},
        // the file's encoding and its numbers
        BadCase{"BrokenUtf16", "\xFF\xFE" "1\x00,", 3,
                "THE FILE K.CNF IS NOT VALID UTF-16: SAVE IT AS UTF-8"},
        BadCase{"BeyondASingle", std::string(kSetting) + "1 2E40 3\r\n", 3,
                "LINE 2 OF THE CONFIRMATION FILE: OVERFLOW"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(ConfirmationFile, AFileThatIsNotThereIsNotFound) {
  const ConfirmationRead read =
      read_confirmation_file("no such confirmation file.CNF", eight_factors(), 3);
  EXPECT_FALSE(read.file);
  // The answer for a missing file does not repeat the name, unlike the refusal of broken UTF-16,
  // which does.
  EXPECT_EQ(read.refusal, "FILE NOT FOUND");
}

}  // namespace
}  // namespace robust
