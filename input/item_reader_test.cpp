#include "input/item_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "tests/temp_folder.h"

namespace robust {
namespace {

using namespace std::string_literals;  // "..."s keeps NUL bytes

// One read: 'T' a text item, 'N' a number item, 'I' an integer item; then the end-of-file
// test after it.
struct Read {
  char kind;
  std::string text;  // for 'T'
  float number;      // for 'N' and 'I'
  bool at_end_after;
};
Read T(std::string text, bool at_end = false) { return {'T', std::move(text), 0.0f, at_end}; }
Read N(float number, bool at_end = false) { return {'N', "", number, at_end}; }
Read I(float number, bool at_end = false) { return {'I', "", number, at_end}; }

struct ItemCase {
  std::string name;
  std::string bytes;
  std::vector<Read> reads;
};

std::string case_name(const ::testing::TestParamInfo<ItemCase>& info) { return info.param.name; }

class ItemReaderTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemReaderTest, ReadsInOrder) {
  const ItemCase& c = GetParam();
  ItemReader reader(c.bytes);
  for (std::size_t k = 0; k < c.reads.size(); ++k) {
    const Read& r = c.reads[k];
    SCOPED_TRACE("read " + std::to_string(k + 1));
    switch (r.kind) {
      case 'T': EXPECT_EQ(reader.read_text(), r.text); break;
      case 'N': EXPECT_EQ(reader.read_number(), r.number); break;
      default: EXPECT_EQ(reader.read_integer(), static_cast<std::int16_t>(r.number)); break;
    }
    EXPECT_EQ(reader.at_end(), r.at_end_after);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ItemReaderTest,
    ::testing::Values(
        ItemCase{"AfterBlanks", "   5\r\n", {N(5, true)}},
        ItemCase{"TrailingJunkIgnored", "5XYZ\r\n", {N(5, true)}},
        ItemCase{"NonNumberIsZero", "XYZ\r\n", {N(0, true)}},
        ItemCase{"BlankCommaBlank", "1 , 2\r\n", {N(1), N(2, true)}},
        ItemCase{"CommaBlank", "12, 7\r\n", {N(12), N(7, true)}},
        ItemCase{"Blank", "12 7\r\n", {N(12), N(7, true)}},
        ItemCase{"TwoLines", "12\r\n7\r\n", {N(12), N(7, true)}},
        ItemCase{"ManyBlanks", "1   2    3", {N(1), N(2), N(3, true)}},
        ItemCase{"BlanksBeforeLineEnd", "1   \r\n2", {N(1), N(2, true)}},
        ItemCase{"BlanksThenOneCommaOnly", "1  ,,2", {N(1), N(0), N(2, true)}},
        // A tab is no separator: it stays in the item, and the number ends before it.
        ItemCase{"TabInsideItem", "\t5\t6\r\n", {N(5, true)}},
        // A line end right after a comma ends an empty item.
        ItemCase{"CommaAtLineEnd", "5,\r\n6", {N(5), N(0), N(6, true)}},
        ItemCase{"EmptyLineIsAnEmptyItem", "1\r\n\r\n2", {N(1), N(0), N(2, true)}},
        ItemCase{"Exponent", "1.5E2,-2D-1,&H1F,&O17", {N(150), N(-0.2f), N(31), N(15, true)}},
        ItemCase{"IntegerRounding", "2.5 3.5 -2.5 1.0", {I(2), I(4), I(-2), I(1, true)}},
        ItemCase{"QuoteIsNotSpecialForNumbers", "\"5\",7", {N(0), N(7, true)}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Texts, ItemReaderTest,
    ::testing::Values(
        ItemCase{"BlanksInside", "MEAN DIAMETER\r\n", {T("MEAN DIAMETER", true)}},
        ItemCase{"BlankLine", "   \r\nNEXT\r\n", {T(""), T("NEXT", true)}},
        ItemCase{"Trimmed", "  \t WEIGHT  ,  GRAMS \r\n", {T("WEIGHT"), T("GRAMS", true)}},
        ItemCase{"ThreeItems", "A,B,C\r\n", {T("A"), T("B"), T("C", true)}},
        ItemCase{"ThreeItemsNoLineEnd", "A,B,C", {T("A"), T("B"), T("C", true)}},
        ItemCase{"EmptyLineAfterLast", "A\r\n\r\n", {T("A"), T("", true)}},
        ItemCase{"EmptyBetweenCommas", "A,,B", {T("A"), T(""), T("B", true)}},
        ItemCase{"TrailingTabKept", "A\t \r\n", {T("A\t", true)}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Quoted, ItemReaderTest,
    ::testing::Values(
        ItemCase{"HoldsComma", "\"A,B\"\r\nC\r\n", {T("A,B"), T("C", true)}},
        ItemCase{"KeepsBlanks", "\"  LOW \",\" HIGH\"", {T("  LOW "), T(" HIGH", true)}},
        ItemCase{"HoldsLineEnd", "\"L1\r\nL2\",X", {T("L1\r\nL2"), T("X", true)}},
        ItemCase{"DropsLoneLf", "\"L1\nL2\n\"", {T("L1L2", true)}},
        ItemCase{"KeepsCrAlone", "\"L1\rL2\"", {T("L1\rL2", true)}},
        ItemCase{"BlanksThenComma", "\"A\"  , B", {T("A"), T("B", true)}},
        ItemCase{"BlanksThenLineEnd", "\"A\"   \r\n", {T("A", true)}},
        ItemCase{"TextAfterClose", "\"A\"B,C", {T("A"), T("B"), T("C", true)}},
        ItemCase{"Unclosed", "\"OPEN, STILL\r\n", {T("OPEN, STILL\r\n", true)}},
        ItemCase{"Empty", "\"\",X", {T(""), T("X", true)}},
        ItemCase{"QuoteInsidePlainText", "A\"B,C", {T("A\"B"), T("C", true)}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    LineEnds, ItemReaderTest,
    ::testing::Values(
        ItemCase{"CrAloneText", "A\rB\r", {T("A"), T("B", true)}},
        ItemCase{"CrAloneNumber", "1\r2\r", {N(1), N(2, true)}},
        ItemCase{"LoneLfText", "A\nB\n", {T("A"), T("B", true)}},
        ItemCase{"LoneLfNumber", "12\n7\n", {N(12), N(7, true)}},
        ItemCase{"CrLf", "A\r\nB\r\n", {T("A"), T("B", true)}},
        // LF CR is two line ends: an empty item between them.
        ItemCase{"LfCr", "A\n\rB", {T("A"), T(""), T("B", true)}},
        ItemCase{"CrCrLf", "A\r\r\nB", {T("A"), T(""), T("B", true)}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    NulAndCtrlZ, ItemReaderTest,
    ::testing::Values(
        ItemCase{"NulInNumber", "1\0002\r\n"s, {N(12, true)}},
        ItemCase{"NulInText", "A\0B\r\n"s, {T("AB", true)}},
        ItemCase{"NulInQuoted", "\"A\0B\""s, {T("AB", true)}},
        ItemCase{"NulBetweenBlanks", " \0 5"s, {N(5, true)}},
        ItemCase{"NulPaddingAtEnd", "5\r\n\0\0\0"s, {N(5, true)}},
        ItemCase{"CtrlZEndsText", "5\r\n\x1A" "7\r\n", {N(5, true)}},
        ItemCase{"CtrlZInsideItem", "AB\x1A" "CD", {T("AB", true)}},
        ItemCase{"CtrlZInsideQuote", "\"AB\x1A" "CD\"", {T("AB", true)}}),
    case_name);

void expect_fatal(const std::function<void()>& read, const std::string& message) {
  try {
    read();
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message, message);
    EXPECT_EQ(e.site.substr(0, 5), "2000:");
  }
}

TEST(ItemReader, ReadingWhenNothingIsLeftIsFatal) {
  for (const std::string& bytes : {""s, "   "s, "\x1A" "5"s, "\0\0"s}) {
    SCOPED_TRACE(bytes);
    ItemReader text(bytes);
    expect_fatal([&] { text.read_text(); }, "Input past end of file");
    ItemReader number(bytes);
    expect_fatal([&] { number.read_number(); }, "Input past end of file");
  }
  ItemReader reader("5\r\n");
  EXPECT_EQ(reader.read_integer(), 5);
  EXPECT_TRUE(reader.at_end());
  expect_fatal([&] { reader.read_integer(); }, "Input past end of file");
}

TEST(ItemReader, OnlyBlanksLeftIsNotTheEndYetReadingIsFatal) {
  ItemReader reader("5,   ");
  EXPECT_EQ(reader.read_number(), 5.0f);
  EXPECT_FALSE(reader.at_end());
  expect_fatal([&] { reader.read_number(); }, "Input past end of file");
}

TEST(ItemReader, OverflowIsFatal) {
  ItemReader integers("32767,40000");
  EXPECT_EQ(integers.read_integer(), 32767);
  expect_fatal([&] { integers.read_integer(); }, "Overflow");
  ItemReader singles("3.4E38 1E39");
  EXPECT_EQ(singles.read_number(), 3.4E38f);
  expect_fatal([&] { singles.read_number(); }, "Overflow");
}

TEST(ItemReader, TenMegabyteLinesReadInLinearTime) {
  const std::size_t size = 10'000'000;
  const auto start = std::chrono::steady_clock::now();

  std::string text_line(size, 'X');
  text_line[size / 2] = ' ';
  ItemReader text(text_line + "\r\n");
  EXPECT_EQ(text.read_text().size(), size);
  EXPECT_TRUE(text.at_end());

  ItemReader quoted("\"" + std::string(size, ',') + "\"");
  EXPECT_EQ(quoted.read_text().size(), size);

  ItemReader number(std::string(size, '0') + "7\r\n");
  EXPECT_EQ(number.read_number(), 7.0f);

  std::string many;
  for (std::size_t k = 0; k < size / 2; ++k) many += "1,";
  ItemReader items(many);
  std::size_t count = 0;
  float sum = 0.0f;
  while (!items.at_end()) {
    sum += items.read_number();
    ++count;
  }
  EXPECT_EQ(count, size / 2);
  EXPECT_EQ(sum, static_cast<float>(size / 2));

  // A quadratic reader would take minutes here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// ---------------------------------------------------------------------------------------
// Opening input files, in a fresh folder.

class InputFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  void expect_not_found(const std::string& name) const {
    try {
      read_input_file(name, "2000:0777");
      ADD_FAILURE() << name << " was opened";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.message, "File not found");
      EXPECT_EQ(e.site, "2000:0777");
    }
  }
  TempFolder folder_{"robust-input"};
  std::string dir_ = folder_.str();
};

TEST_F(InputFileTest, ExactNameGivesTheBytesAsTheyStand) {
  const std::string bytes = "TITLE\r\n\0\x1A" "after\n"s;
  write("KADO8.PAR", bytes);
  EXPECT_EQ(read_input_file(path("KADO8.PAR"), "2000:0777"), bytes);
  write("EMPTY.DAT", "");
  EXPECT_EQ(read_input_file(path("EMPTY.DAT"), "2000:0777"), "");
}

TEST_F(InputFileTest, OtherCaseIsFoundWhenTheExactNameIsMissing) {
  write("kado8.par", "lower");
  EXPECT_EQ(read_input_file(path("KADO8.PAR"), "2000:0777"), "lower");
  EXPECT_EQ(read_input_file(path("Kado8.Par"), "2000:0777"), "lower");
  expect_not_found(path("KADO8.PA"));
}

TEST_F(InputFileTest, ExactNameWinsOverOtherCases) {
  write("RUN1.DAT", "upper");
  write("run1.dat", "lower");
  EXPECT_EQ(read_input_file(path("RUN1.DAT"), "2000:0777"), "upper");
  EXPECT_EQ(read_input_file(path("run1.dat"), "2000:0777"), "lower");
}

TEST_F(InputFileTest, SeveralOtherCasesAreNotFound) {
  write("RUN1.DAT", "upper");
  write("run1.dat", "lower");
  expect_not_found(path("Run1.Dat"));
}

TEST_F(InputFileTest, NameWithoutFolderIsLookedUpInTheCurrentFolder) {
  write("data.dat", "here");
  char* previous = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  std::string got;
  try {
    got = read_input_file("DATA.DAT", "2000:0777");
  } catch (const FatalError&) {
  }
  ASSERT_EQ(::chdir(previous), 0);
  std::free(previous);
  EXPECT_EQ(got, "here");
}

TEST_F(InputFileTest, MissingFolderUnreadableAndNulAreNotFound) {
  expect_not_found(path("NONE.PAR"));
  expect_not_found(path("nofolder/NONE.PAR"));
  expect_not_found("");
  ASSERT_EQ(::mkdir(path("SUB").c_str(), 0700), 0);
  expect_not_found(path("SUB"));
  expect_not_found(path("sub"));  // the one case-insensitive match is a folder
  expect_not_found(path("SUB") + "/");
  write("A.PAR", "a");
  expect_not_found(path("A.PAR") + "\0.txt"s);
  if (::geteuid() != 0) {  // root reads whatever the mode says
    write("locked", "secret");
    ASSERT_EQ(::chmod(path("locked").c_str(), 0), 0);
    expect_not_found(path("locked"));
  }
}

}  // namespace
}  // namespace robust
