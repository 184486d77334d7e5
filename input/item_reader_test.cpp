/*
 * Tests the item reader on short byte strings, mostly as tables of cases that one test body walks
 * through. Readers made from bytes alone come first: their items are compared in order, with the
 * end-of-text state after each, then number recognition, line numbers, numbers left unread and the
 * encoding. Readers made with an InputFileTexts and a console follow, for the spreadsheets' rules
 * and the stop at semicolons, where the console's output is compared too. A fatal error arrives as
 * a FatalError exception, so the tests catch it and go on. Two tests limit the running time, to
 * notice a scan that is repeated for every item.
 */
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
#include <optional>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "format/printer.h"
#include "tests/param_name.h"
#include "tests/temp_folder.h"

namespace robust {
namespace {

using namespace std::string_literals;  // "..."s keeps NUL bytes

// One read: 'T' a text item, 'N' a number item, 'I' an integer item; then the end-of-file
// test after it.
struct Read {
  // Any letter other than 'T' and 'N' ends in the default branch of expect_reads and is read as an
  // integer.
  char kind;
  std::string text;  // for 'T'
  // Integers are kept as a float as well and cast back for the comparison; a float holds every
  // 16-bit integer exactly.
  float number;      // for 'N' and 'I'
  bool at_end_after;
};
// `at_end` is false unless given, so a table marks just the read after which no byte may remain. A
// mark on the wrong read fails the case.
Read T(std::string text, bool at_end = false) { return {'T', std::move(text), 0.0f, at_end}; }
Read N(float number, bool at_end = false) { return {'N', "", number, at_end}; }
Read I(float number, bool at_end = false) { return {'I', "", number, at_end}; }

// The reads of a case run on one reader, so every expected value also depends on how much the read
// before it consumed.
struct ItemCase {
  std::string name;
  // A literal that holds a NUL needs the `s` suffix here; without it the string would end at the
  // first NUL.
  std::string bytes;
  std::vector<Read> reads;
};

// GoogleTest makes this part of the test's name, so case names must be unique within a suite and
// hold only letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<ItemCase>& info) { return info.param.name; }
// A failing case is named by its name, not by its bytes.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ItemReaderTest : public ::testing::TestWithParam<ItemCase> {};

// Takes a reader that is already made, so the same steps serve the plain reader and the one for
// input files.
void expect_reads(ItemReader& reader, const std::vector<Read>& reads) {
  for (std::size_t k = 0; k < reads.size(); ++k) {
    const Read& r = reads[k];
    SCOPED_TRACE("read " + std::to_string(k + 1));
    switch (r.kind) {
      case 'T': EXPECT_EQ(reader.read_text(), r.text); break;
      // An exact comparison: the reader must arrive at the very single that the compiler makes of
      // a literal such as 0.349f.
      case 'N': EXPECT_EQ(reader.read_number(), r.number); break;
      default: EXPECT_EQ(reader.read_integer(), static_cast<std::int16_t>(r.number)); break;
    }
    // Checked after every read, as this shows whether an item consumed its own separator. After
    // `5` and its CR LF it must be true already; after `12,` in `12, 7` it must not.
    EXPECT_EQ(reader.at_end(), r.at_end_after);
  }
}

// Nothing else looks for items left over, so the last read of each case carries the `true` that
// says the text is used up.
TEST_P(ItemReaderTest, ReadsInOrder) {
  ItemReader reader(GetParam().bytes);
  expect_reads(reader, GetParam().reads);
}

// Two separators side by side enclose an empty item, which reads as 0, but blanks join the comma
// after them: in `1  ,,2` the blanks and the first comma close the 1, and the second comma closes
// the 0. In `5,` and a line end, the comma closes the 5 and the line end closes a 0. The integers
// show halves going to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2.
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
        // A line end right after a comma ends an empty item.
        ItemCase{"CommaAtLineEnd", "5,\r\n6", {N(5), N(0), N(6, true)}},
        ItemCase{"EmptyLineIsAnEmptyItem", "1\r\n\r\n2", {N(1), N(0), N(2, true)}},
        ItemCase{"Exponent", "1.5E2,-2D-1,&H1F,&O17", {N(150), N(-0.2f), N(31), N(15, true)}},
        ItemCase{"IntegerRounding", "2.5 3.5 -2.5 1.0", {I(2), I(4), I(-2), I(1, true)}},
        ItemCase{"QuoteIsNotSpecialForNumbers", "\"5\",7", {N(0), N(7, true)}}),
    case_name);

// Blanks inside a text belong to it, where they would end a number. A line of blanks gives one
// empty text: the blanks are skipped and the line end then closes an item without characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, ItemReaderTest,
    ::testing::Values(
        ItemCase{"BlanksInside", "MEAN DIAMETER\r\n", {T("MEAN DIAMETER", true)}},
        ItemCase{"BlankLine", "   \r\nNEXT\r\n", {T(""), T("NEXT", true)}},
        ItemCase{"Trimmed", "  \t WEIGHT  ,  GRAMS \r\n", {T("WEIGHT"), T("GRAMS", true)}},
        ItemCase{"ThreeItems", "A,B,C\r\n", {T("A"), T("B"), T("C", true)}},
        ItemCase{"ThreeItemsNoLineEnd", "A,B,C", {T("A"), T("B"), T("C", true)}},
        ItemCase{"EmptyLineAfterLast", "A\r\n\r\n", {T("A"), T("", true)}},
        ItemCase{"EmptyBetweenCommas", "A,,B", {T("A"), T(""), T("B", true)}}),
    case_name);

// A tab is a blank: skipped before an item, ending a number, skipped after one, removed from
// the end of a text; kept between quotes. Outside quotes it also ends a text.
INSTANTIATE_TEST_SUITE_P(
    Tabs, ItemReaderTest,
    ::testing::Values(
        ItemCase{"SeparateNumbers", "0.349\t0.331\t0.356\r\n",
                 {N(0.349f), N(0.331f), N(0.356f, true)}},
        ItemCase{"SkippedBeforeANumber", "\t\t5\r\n", {N(5, true)}},
        ItemCase{"MixedWithBlanks", "1 \t 2\t \t3", {N(1), N(2), N(3, true)}},
        ItemCase{"SkippedBeforeTheComma", "1\t,2", {N(1), N(2, true)}},
        ItemCase{"ThenOneCommaOnly", "1 \t,,2", {N(1), N(0), N(2, true)}},
        ItemCase{"SkippedBeforeTheLineEnd", "1\t\t\r\n2\t\r\n", {N(1), N(2, true)}},
        ItemCase{"AfterTheLastValueOfALine", "1\t2\t\r\n3\t4\t\n",
                 {N(1), N(2), N(3), N(4, true)}},
        ItemCase{"EndingAnIntegerItem", "3\t2", {I(3), I(2, true)}},
        ItemCase{"AroundAText", "\tWEIGHT\t \t,\tGRAMS\t\r\n", {T("WEIGHT"), T("GRAMS", true)}},
        ItemCase{"EndsAText", "MEAN\tDIAMETER\r\n", {T("MEAN"), T("DIAMETER", true)}},
        // A row pasted from a spreadsheet: one item a cell, the blanks inside a cell kept.
        ItemCase{"SpreadsheetRow", "TENSILE STRENGTH\tMPA\t3\t0\r\nNEXT",
                 {T("TENSILE STRENGTH"), T("MPA"), N(3), N(0), T("NEXT", true)}},
        ItemCase{"ThenBlanksAndOneComma", "A \t ,B", {T("A"), T("B", true)}},
        ItemCase{"ThenBlanksAndOneLineEnd", "A\t \r\n\r\nB", {T("A"), T(""), T("B", true)}},
        ItemCase{"TwoTabsAreOneEnd", "A\t\tB", {T("A"), T("B", true)}},
        ItemCase{"LineOfTabsIsAnEmptyText", "\t\t\r\nNEXT", {T(""), T("NEXT", true)}},
        ItemCase{"KeptInsideQuotes", "\"\tLOW \t\",X", {T("\tLOW \t"), T("X", true)}},
        ItemCase{"SkippedAfterTheClosingQuote", "\"A\"\t\t\r\nB", {T("A"), T("B", true)}},
        ItemCase{"AfterQuoteThenComma", "\"A\" \t, B", {T("A"), T("B", true)}}),
    case_name);

// A UTF-8 byte-order mark is skipped at the very start of the text, nowhere else.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMark, ItemReaderTest,
    ::testing::Values(
        ItemCase{"BeforeAText", "\xEF\xBB\xBFTITLE\r\n8\r\n", {T("TITLE"), N(8, true)}},
        ItemCase{"BeforeANumber", "\xEF\xBB\xBF" "5,6", {N(5), N(6, true)}},
        ItemCase{"BeforeAQuotedText", "\xEF\xBB\xBF\"A, B\"", {T("A, B", true)}},
        ItemCase{"BeforeBlanks", "\xEF\xBB\xBF  \tA", {T("A", true)}},
        ItemCase{"InTheMiddleKept", "A\r\n\xEF\xBB\xBF" "B", {T("A"), T("\xEF\xBB\xBF" "B", true)}},
        ItemCase{"OnlyTheFirstOfTwo", "\xEF\xBB\xBF\xEF\xBB\xBF" "A", {T("\xEF\xBB\xBF" "A", true)}},
        ItemCase{"AfterANulKept", "\0\xEF\xBB\xBF" "A"s, {T("\xEF\xBB\xBF" "A", true)}},
        ItemCase{"PartOfOneKept", "\xEF\xBB" "A", {T("\xEF\xBB" "A", true)}},
        ItemCase{"InANumberIsJunk", "5\xEF\xBB\xBF,7", {N(5), N(7, true)}}),
    case_name);

// A quote matters only as the first character of an item: `A"B` keeps it. After the closing quote
// one comma or line end is consumed if it is there, so in `"A"B,C` the B starts an item of its
// own. Without a closing quote the item takes everything up to the end, its CR LF included.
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

// A CR directly followed by an LF is one end and any other pairing is two. CR CR LF is therefore a
// CR alone and then a CR LF, with an empty item between A and B.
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

// NULs are gone before items are cut, so they neither separate nor end anything, and NULs after
// the last line end leave the reader at its end. In the first case the octal escape takes three
// digits, \000, and the 2 after it is a character. The literals with a Ctrl-Z are split because a
// hex escape would swallow the hex digits that follow it.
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

// Number items read with read_number_item: whether each held a number, its value, its text.
struct NumberItemCase {
  std::string name;
  std::string bytes;
  // Read in turn from one reader; empty items need an entry as well.
  std::vector<NumberItem> items;
};
void PrintTo(const NumberItemCase& c, std::ostream* os) { *os << c.name; }

// The last two fields keep their defaults, since the test compares only the first three.
NumberItem number(float value, std::string text) { return {true, value, std::move(text)}; }
// A non-number must still carry the value 0, which is what read_number hands on for it.
NumberItem not_a_number(std::string text) { return {false, 0.0f, std::move(text)}; }

class NumberItemTest : public ::testing::TestWithParam<NumberItemCase> {};

TEST_P(NumberItemTest, TellsANonNumberFromZero) {
  const NumberItemCase& c = GetParam();
  ItemReader reader(c.bytes);
  for (std::size_t k = 0; k < c.items.size(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k + 1));
    const NumberItem item = reader.read_number_item();
    EXPECT_EQ(item.is_number, c.items[k].is_number);
    EXPECT_EQ(item.value, c.items[k].value);
    EXPECT_EQ(item.text, c.items[k].text);
  }
  // The listed items must use up the whole text, so a case with an entry too few fails here.
  EXPECT_TRUE(reader.at_end());
}

// `text` is the whole item even when just its front is a number: `12.3MM` has the value 12.3 and
// the text `12.3MM`. The negative zero may be compared with 0, as the two are equal as floats.
// This reader has no InputFileTexts, so a quoted 5 keeps its quotes and is no number.
INSTANTIATE_TEST_SUITE_P(
    Items, NumberItemTest,
    ::testing::Values(
        NumberItemCase{"Zero", "0\r\n", {number(0, "0")}},
        NumberItemCase{"NegativeZero", "-0.0\r\n", {number(0, "-0.0")}},
        NumberItemCase{"PlainNumbers", "12.3, -4 .5 &H1F\r\n",
                       {number(12.3f, "12.3"), number(-4, "-4"), number(0.5f, ".5"),
                        number(31, "&H1F")}},
        NumberItemCase{"StartsWithANumber", "12.3MM 5E 7%X\r\n",
                       {number(12.3f, "12.3MM"), number(5, "5E"), number(7, "7%X")}},
        NumberItemCase{"Word", "ABC\r\n", {not_a_number("ABC")}},
        NumberItemCase{"NotAvailable", "N/A\r\n", {not_a_number("N/A")}},
        NumberItemCase{"LoneSignsAndPoint", "- + . -. +.E5\r\n",
                       {not_a_number("-"), not_a_number("+"), not_a_number("."),
                        not_a_number("-."), not_a_number("+.E5")}},
        NumberItemCase{"ExponentWithoutMantissa", "E5,D2\r\n",
                       {not_a_number("E5"), not_a_number("D2")}},
        NumberItemCase{"RadixWithoutDigits", "& &H &O9\r\n",
                       {not_a_number("&"), not_a_number("&H"), not_a_number("&O9")}},
        NumberItemCase{"EmptyBetweenCommas", "1,,2\r\n",
                       {number(1, "1"), not_a_number(""), number(2, "2")}},
        NumberItemCase{"EmptyAfterACommaAtLineEnd", "1,\r\n2",
                       {number(1, "1"), not_a_number(""), number(2, "2")}},
        NumberItemCase{"EmptyLine", "1\r\n\r\n2", {number(1, "1"), not_a_number(""), number(2, "2")}},
        NumberItemCase{"TextTrimmedOfBlanksAndTabs", " \t-\t ,\tN/A\t\r\n",
                       {not_a_number("-"), not_a_number("N/A")}},
        NumberItemCase{"QuoteIsNotANumber", "\"5\"\r\n", {not_a_number("\"5\"")}},
        NumberItemCase{"NulDroppedFromTheText", "4\0\0" "2\r\n"s, {number(42, "42")}}),
    [](const ::testing::TestParamInfo<NumberItemCase>& info) { return info.param.name; });

TEST(ItemReader, NumberItemKeepsTheRulesOfReadNumber) {
  // read_number reads the same value, 0 for every non-number.
  ItemReader items("12.3MM,N/A,,-\r\n");
  EXPECT_EQ(items.read_number(), 12.3f);
  EXPECT_EQ(items.read_number(), 0.0f);
  // The empty item between the two commas.
  EXPECT_EQ(items.read_number(), 0.0f);
  EXPECT_EQ(items.read_number(), 0.0f);
  EXPECT_TRUE(items.at_end());
}

// The mark is taken off before the end is set, so the text is empty from the start.
TEST(ItemReader, ByteOrderMarkAloneLeavesNothingToRead) {
  ItemReader reader("\xEF\xBB\xBF");
  EXPECT_TRUE(reader.at_end());
}

// Compares the message in full but only the first five characters of the site, so the number after
// the colon is free to differ. An exception of another type is not caught here and fails the
// calling test.
void expect_fatal(const std::function<void()>& read, const std::string& message) {
  try {
    read();
    // Reached only when the read came back without throwing.
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message, message);
    EXPECT_EQ(e.site.substr(0, 5), "2000:");
  }
}

// Each of these strings leaves an empty text or blanks alone: the Ctrl-Z cuts off the 5 behind it,
// NULs are erased and the byte-order mark is removed. Every read method gets a fresh reader, so no
// call depends on what a failed one before it left behind.
TEST(ItemReader, ReadingWhenNothingIsLeftIsFatal) {
  for (const std::string& bytes : {""s, "   "s, "\x1A" "5"s, "\0\0"s, "\xEF\xBB\xBF"s, "\t\t"s}) {
    SCOPED_TRACE(bytes);
    ItemReader text(bytes);
    expect_fatal([&] { text.read_text(); }, "Input past end of file");
    ItemReader number(bytes);
    expect_fatal([&] { number.read_number(); }, "Input past end of file");
    ItemReader item(bytes);
    expect_fatal([&] { item.read_number_item(); }, "Input past end of file");
  }
  // A text that was used up by a read must behave like one that was empty from the start.
  ItemReader reader("5\r\n");
  EXPECT_EQ(reader.read_integer(), 5);
  EXPECT_TRUE(reader.at_end());
  expect_fatal([&] { reader.read_integer(); }, "Input past end of file");
}

// at_end looks at characters and not at items: the three blanks after the comma are left, so it is
// false, and the next read skips them and finds nothing. A loop that may meet such blanks has to
// ask has_item instead.
TEST(ItemReader, OnlyBlanksLeftIsNotTheEndYetReadingIsFatal) {
  ItemReader reader("5,   ");
  EXPECT_EQ(reader.read_number(), 5.0f);
  EXPECT_FALSE(reader.at_end());
  expect_fatal([&] { reader.read_number(); }, "Input past end of file");
}

// 32767 is the largest 16-bit integer and must still pass. 1E39 lies above the largest single,
// about 3.4E38, and letters behind the number do not change that, as in `1E39MM`.
TEST(ItemReader, OverflowIsFatal) {
  ItemReader integers("32767,40000");
  EXPECT_EQ(integers.read_integer(), 32767);
  expect_fatal([&] { integers.read_integer(); }, "Overflow");
  ItemReader singles("3.4E38 1E39");
  EXPECT_EQ(singles.read_number(), 3.4E38f);
  expect_fatal([&] { singles.read_number(); }, "Overflow");
  ItemReader items("1E39MM");
  expect_fatal([&] { items.read_number_item(); }, "Overflow");
}

TEST(ItemReader, TenMegabyteLinesReadInLinearTime) {
  const std::size_t size = 10'000'000;
  const auto start = std::chrono::steady_clock::now();

  std::string text_line(size, 'X');
  // The blank must not split the text, so the item still has all ten million characters.
  text_line[size / 2] = ' ';
  ItemReader text(text_line + "\r\n");
  EXPECT_EQ(text.read_text().size(), size);
  EXPECT_TRUE(text.at_end());

  // Commas between quotes are content; the size shows that none was taken for a separator.
  ItemReader quoted("\"" + std::string(size, ',') + "\"");
  EXPECT_EQ(quoted.read_text().size(), size);

  // A long row of leading zeros may neither overflow nor be cut short: the value is 7.
  ItemReader number(std::string(size, '0') + "7\r\n");
  EXPECT_EQ(number.read_number(), 7.0f);

  std::string many;
  for (std::size_t k = 0; k < size / 2; ++k) many += "1,";
  ItemReader items(many);
  std::size_t count = 0;
  float sum = 0.0f;
  // at_end will do as the loop's condition here, because the text stops at a comma and no blanks
  // are left over.
  while (!items.at_end()) {
    sum += items.read_number();
    ++count;
  }
  EXPECT_EQ(count, size / 2);
  // The sum is exact: it grows by 1 to 5,000,000, and a float holds every whole number up to 2^24
  // = 16,777,216.
  EXPECT_EQ(sum, static_cast<float>(size / 2));

  // A quadratic reader would take minutes here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace robust

namespace robust {
namespace {

using namespace std::string_literals;

// A digit after the number makes the item no reading; a unit or other letters do not.
struct TailCase {
  // Serves as the input, as the expected text and as the source of the test's name. It must hold
  // no blank, tab or comma, which would cut the item short.
  std::string field;
  bool plain;  // is_plain_number
};
class NumberTailTest : public ::testing::TestWithParam<TailCase> {};

// Two causes lead to false: a digit behind the number, or no number at the front.
TEST_P(NumberTailTest, ADigitAfterTheNumberIsNoNumber) {
  ItemReader reader(GetParam().field + "\r\n");
  const NumberItem item = reader.read_number_item();
  EXPECT_EQ(is_plain_number(item), GetParam().plain);
  EXPECT_EQ(item.text, GetParam().field);
}

// In `&H1G2` the G is no hexadecimal digit, so the number stops at &H1 and the 2 is left behind
// it. `5E+X7` starts with 5 and holds a 7 further on. `7%X` has letters and a sign after its
// number but no digit, so it passes. `N/A` and `H2O` do not start with a number at all.
INSTANTIATE_TEST_SUITE_P(
    Tails, NumberTailTest,
    ::testing::Values(TailCase{"45O.2", false}, TailCase{"415.5;420.1", false},
                      TailCase{"1/2", false}, TailCase{"12-3", false}, TailCase{"&H1G2", false},
                      TailCase{"5E+X7", false}, TailCase{"12.3MM", true},
                      TailCase{"415.5MPa", true}, TailCase{"5E", true}, TailCase{"7%X", true},
                      TailCase{"1.5E2", true}, TailCase{"-0.25", true}, TailCase{"N/A", false},
                      TailCase{"H2O", false}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return text_param_name(info.param.field); });

// The line of each item read in turn.
struct LineCase {
  std::string name;
  std::string bytes;
  // One entry for each item read, empty items included.
  std::vector<int> lines;
};
class ItemLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ItemLineTest, CountsLinesFromOne) {
  ItemReader reader(GetParam().bytes);
  // Before the first read the line is 1, not 0.
  EXPECT_EQ(reader.line(), 1);
  for (std::size_t k = 0; k < GetParam().lines.size(); ++k) {
    const NumberItem item = reader.read_number_item();
    EXPECT_EQ(item.line, GetParam().lines[k]) << "item " << k + 1;
    // The reader reports the same line as the item it has just returned.
    EXPECT_EQ(reader.line(), GetParam().lines[k]) << "item " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ItemLineTest,
    ::testing::Values(
        LineCase{"CrLf", "1 2\r\n3\r\n\r\n4", {1, 1, 2, 3, 4}},
        LineCase{"CrAlone", "1 2\r3\r\r4", {1, 1, 2, 3, 4}},
        LineCase{"LfAlone", "1 2\n3\n\n4", {1, 1, 2, 3, 4}},
        LineCase{"Mixed", "1\r\n2\r3\n4", {1, 2, 3, 4}},
        LineCase{"LfCrIsTwoEnds", "1\n\r2", {1, 2, 3}},
        // The byte-order mark is no line; blanks and tabs ahead of an item are skipped first.
        LineCase{"ByteOrderMark", "\xEF\xBB\xBF" "1\r\n \t 2", {1, 2}},
        LineCase{"NulInsideALineEnd", "1\r\0\n2"s, {1, 2}},
        // The empty item a comma leaves at the line end stands on that line.
        LineCase{"ItemAfterAnEmptyOne", "1,\r\n2", {1, 1, 2}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(ItemReader, LineEndsInsideQuotesCount) {
  ItemReader reader("\"A\r\nB\nC\rD\",E\r\nF");
  EXPECT_EQ(reader.read_text(), "A\r\nBC\rD");
  EXPECT_EQ(reader.line(), 1);
  EXPECT_EQ(reader.read_text(), "E");
  EXPECT_EQ(reader.line(), 4);
  EXPECT_EQ(reader.read_text(), "F");
  EXPECT_EQ(reader.line(), 5);
}

// Numbers left behind after the last item read: the rest of its line, then every later line.
struct RestCase {
  std::string name;
  std::string bytes;  // one number item is read first
  // Empty when no line of numbers is expected after the first item.
  std::optional<int> line;
};
class NumbersLeftTest : public ::testing::TestWithParam<RestCase> {};

TEST_P(NumbersLeftTest, FindsTheFirstLineOfNumbers) {
  ItemReader reader(GetParam().bytes);
  reader.read_number_item();
  EXPECT_EQ(reader.first_line_of_numbers(), GetParam().line);
  EXPECT_EQ(reader.first_line_of_numbers(), GetParam().line) << "the reader stays where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Rest, NumbersLeftTest,
    ::testing::Values(
        RestCase{"Nothing", "1\r\n", std::nullopt},
        RestCase{"EmptyLinesAndBlanks", "1\r\n\r\n  \t\r\n", std::nullopt},
        RestCase{"RestOfTheLine", "1,2\r\n", 1},
        RestCase{"RestOfTheLineAfterABlank", "1 2\r\n", 1},
        RestCase{"NextLine", "1\r\n2\r\n", 2},
        RestCase{"DecimalComma", "1\r\n415,5\t420,1\r\n", 2},
        RestCase{"Semicolons", "1\n\n415.5;420.1;-3\n", 3},
        RestCase{"SignsAndPoints", "1\r+.5 -2\r", 2},
        RestCase{"ANote", "1\r\n12 MAY 2026 - MEASURED BY J. DOE\r\n", std::nullopt},
        RestCase{"ANoteThenNumbers", "1\r\nMEASURED ON 12 MAY\r\n3 4\r\n", 3},
        RestCase{"PunctuationWithoutADigit", "1\r\n---- ;;; ,,,\r\n", std::nullopt},
        RestCase{"AfterCtrlZNothing", "1\r\n\x1A" "2 3\r\n", std::nullopt},
        RestCase{"ByLfOnly", "1\nNOTE\n\n7\n", 4},
        // Every run between blanks, tabs, commas and semicolons must be a number.
        RestCase{"ADateWithPoints", "1\r\n12.05.2026\r\n", std::nullopt},
        RestCase{"ADateWithHyphens", "1\r\n2026-05-12\r\n", std::nullopt},
        RestCase{"ADateThenNumbers", "1\r\n12.05.2026\r\n4 5\r\n", 3},
        RestCase{"ALoneSignOrPoint", "1\r\n12 - 13\r\n. 5\r\n", std::nullopt},
        RestCase{"Exponents", "1\r\n1E5, 2.5d-3, -7e+2\r\n", 2},
        RestCase{"AnExponentWithoutDigits", "1\r\n1E\r\n", std::nullopt},
        RestCase{"QuotedNumbers", "1\r\n\"0.349\",\"0.331\"\r\n", 2},
        RestCase{"AQuotedWord", "1\r\n\"0.349\",\"N/A\"\r\n", std::nullopt}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return info.param.name; });

// The flag follows the item read last. SERIES 2 ends at a line end and D at a tab, so both clear
// it. The comma after the closing quote of `"A, B"` is consumed as well, but it cuts nothing off
// and does not set the flag.
TEST(ItemReader, ATextEndedByACommaIsTold) {
  ItemReader reader("WELD, SERIES 2\r\n\"A, B\",C\r\nD\tE");
  EXPECT_EQ(reader.read_text(), "WELD");
  EXPECT_TRUE(reader.last_text_ended_at_comma());
  EXPECT_EQ(reader.read_text(), "SERIES 2");
  EXPECT_FALSE(reader.last_text_ended_at_comma());
  EXPECT_EQ(reader.read_text(), "A, B");
  EXPECT_FALSE(reader.last_text_ended_at_comma()) << "a quoted text is whole";
  EXPECT_EQ(reader.read_text(), "C");
  EXPECT_EQ(reader.read_text(), "D");
  EXPECT_FALSE(reader.last_text_ended_at_comma());
}

// The 6 takes its line end with it, which leaves a blank, a tab and a blank. has_item finds
// nothing to read in them, while at_end still sees characters.
TEST(ItemReader, HasAnItemUnlessOnlyBlanksAreLeft) {
  ItemReader reader("5, \t 6\r\n \t ");
  EXPECT_TRUE(reader.has_item());
  reader.read_number();
  EXPECT_TRUE(reader.has_item());
  reader.read_number();
  EXPECT_FALSE(reader.has_item());
  EXPECT_FALSE(reader.at_end());
}

// The file's texts are UTF-8 when the whole text is; any byte that breaks it makes every
// text of the file bytes.
TEST(ItemReader, EncodingOfTheWholeText) {
  // \xC2\xB0 and \xC2\xB5 are whole two-byte characters in UTF-8. \xB0 alone is a second byte
  // without a first, and \xC2 at the end is a first byte without its second. One such byte at the
  // very end is enough to turn the encoding of the whole text to kBytes.
  const struct {
    std::string bytes;
    Encoding encoding;
  } cases[] = {
      {"PLAIN ASCII\r\n", Encoding::kUtf8},
      {"\xEF\xBB\xBF" "Temp \xC2\xB0" "C\r\n", Encoding::kUtf8},
      {"Temp \xB0" "C\r\n", Encoding::kBytes},
      {"Spannung \xC2\xB5V\r\n\xB0", Encoding::kBytes},
      {"Spannung \xC2\xB5V\r\n\x1A\xB0", Encoding::kUtf8},  // after the Ctrl-Z: not the text
      {"cut \xC2", Encoding::kBytes},
  };
  // The encoding is settled by the constructor, so no item has to be read first.
  for (const auto& c : cases) EXPECT_EQ(ItemReader(c.bytes).encoding(), c.encoding) << c.bytes;
}

}  // namespace
}  // namespace robust

namespace robust {
namespace {

using namespace std::string_literals;

// The rules of the input files, which the listing of the report files does not follow: a
// reader made for the data file.
class InputRulesTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(InputRulesTest, ReadsAsSpreadsheetsWrite) {
  // Made before the reader, which keeps its address.
  Printer console(Printer::Kind::kConsole);
  ItemReader reader(GetParam().bytes, kDataFileTexts, console);
  expect_reads(reader, GetParam().reads);
  // None of these cases separates digits by a semicolon, so nothing may have been printed.
  EXPECT_EQ(console.take(), "");
}

// After an item, the rest of its line that holds nothing but blanks, tabs and commas holds no
// item; a line empty from its start still gives one, and so does a field between commas.
INSTANTIATE_TEST_SUITE_P(
    SeparatorsAtLineEnds, InputRulesTest,
    ::testing::Values(
        ItemCase{"EmptyCellsAfterAText", "WARPAGE,,,\r\nMM,,,\r\n", {T("WARPAGE"), T("MM", true)}},
        ItemCase{"ACommaAfterTheLastNumber", "0.349,0.331,0.356,\r\n0.1",
                 {N(0.349f), N(0.331f), N(0.356f), N(0.1f, true)}},
        ItemCase{"BlanksTabsAndCommas", "5 , \t,, \r\n6\t,\t\n7", {N(5), N(6), N(7, true)}},
        ItemCase{"AfterAQuotedText", "\"WELD, TRIAL\",,\r\n8", {T("WELD, TRIAL"), N(8, true)}},
        ItemCase{"AtTheEndOfTheText", "5,,,", {N(5, true)}},
        ItemCase{"ALoneCrEndsTheLine", "5,,\r6", {N(5), N(6, true)}},
        ItemCase{"AnEmptyLineIsStillAnItem", "1\r\n\r\n2", {N(1), N(0), N(2, true)}},
        ItemCase{"ALineOfCommasIsOneEmptyItem", "1\r\n,,,\r\n2", {N(1), N(0), N(2, true)}},
        ItemCase{"AFieldBetweenCommasIsAnItem", "1.2,,1.3\r\n", {N(1.2f), N(0), N(1.3f, true)}},
        ItemCase{"AnEmptyTextBetweenCommas", "A,,B,\r\nC", {T("A"), T(""), T("B"), T("C", true)}},
        ItemCase{"ANoteIsNoEmptyCell", "5, X\r\n", {N(5), T("X", true)}}),
    case_name);

// A number item that begins with a double quote is read from its content, the blanks and
// tabs around it removed.
INSTANTIATE_TEST_SUITE_P(
    QuotedNumbers, InputRulesTest,
    ::testing::Values(
        ItemCase{"EveryCellQuoted", "\"3\",\"0.349\",\"-1.5E2\"\r\n",
                 {N(3), N(0.349f), N(-150, true)}},
        ItemCase{"BlanksAndTabsInside", "\" 0.349\t\" ,\"\t7 \"\r\n", {N(0.349f), N(7, true)}},
        ItemCase{"ByTabs", "\"1.5\"\t\"2.5\"\t\r\n", {N(1.5f), N(2.5f, true)}},
        ItemCase{"AnInteger", "\"2.5\",\"3\"", {I(2), I(3, true)}},
        ItemCase{"AUnitInside", "\"12.3MM\"", {N(12.3f, true)}},
        ItemCase{"AWordInside", "\"N/A\",5", {N(0), N(5, true)}},
        ItemCase{"MixedWithPlain", "4,\"5\",6\r\n", {N(4), N(5), N(6, true)}},
        ItemCase{"AQuoteInsideAPlainNumber", "5\"6\",7", {N(5), N(7, true)}}),
    case_name);

// The text has four lines: an empty one, one with three quoted cells, and two that a single quoted
// cell spans. Each cell is one item whatever stands between its quotes.
TEST(InputRules, AQuotedNumberIsTheItemOfItsContent) {
  Printer console(Printer::Kind::kConsole);
  ItemReader reader("\r\n\"0,349\",\" N/A \",\"\"\r\n\"4\r\n5\"", kDataFileTexts, console);
  // Without this the empty first line would be read as an empty item.
  reader.skip_lines_without_items();
  const NumberItem comma = reader.read_number_item();
  // The comma is content here: the number is 0 and `,349` behind it holds digits, so a decimal
  // comma is noticed and not read as 0.
  EXPECT_FALSE(is_plain_number(comma)) << "a digit after the number";
  EXPECT_EQ(comma.text, "0,349");
  EXPECT_EQ(comma.line, 2);
  const NumberItem word = reader.read_number_item();
  EXPECT_FALSE(word.is_number);
  EXPECT_EQ(word.text, "N/A");
  const NumberItem empty = reader.read_number_item();
  EXPECT_FALSE(empty.is_number);
  EXPECT_EQ(empty.text, "");
  // A line end inside the quotes is part of the content: 4 and 5 are no one number.
  const NumberItem split = reader.read_number_item();
  EXPECT_FALSE(is_plain_number(split));
  EXPECT_EQ(split.line, 3);
  EXPECT_TRUE(reader.at_end());
}

// The reader made from bytes alone keeps the empty cells. The first comma closes the 5, the next
// two close an empty item each, and the line end closes a third. The fifth read is the quoted 6,
// which gives 0 because its quote is taken as a plain character.
TEST(InputRules, TheListingReadsAsBefore) {
  ItemReader listing("5,,,\r\n\"6\"\r\n");
  EXPECT_EQ(listing.read_number(), 5.0f);
  EXPECT_EQ(listing.read_number(), 0.0f);
  EXPECT_EQ(listing.read_number(), 0.0f);
  EXPECT_EQ(listing.read_number(), 0.0f);
  EXPECT_EQ(listing.read_number(), 0.0f) << "a quote is no number";
  EXPECT_TRUE(listing.at_end());
}

// A line that holds a digit, a semicolon and a digit ends the run when an unquoted item is
// first started on it.
struct SemicolonCase {
  std::string name;
  // Points to one of the two constants of the header, which exist for the whole run.
  const InputFileTexts* file;
  std::string bytes;
  int items;                          // read without a stop
  std::vector<std::string> lines;     // the console lines of the stop at the next; empty: none
};
void PrintTo(const SemicolonCase& c, std::ostream* os) { *os << c.name; }
class SemicolonTest : public ::testing::TestWithParam<SemicolonCase> {};

TEST_P(SemicolonTest, StopsNamingTheLine) {
  const SemicolonCase& c = GetParam();
  Printer console(Printer::Kind::kConsole);
  ItemReader reader(c.bytes, *c.file, console);
  // Counts the reads that came back, so a stop that comes too early shows as a number below
  // c.items.
  int read = 0;
  std::optional<FatalError> stop;
  try {
    for (; read < c.items; ++read) reader.read_text();
    // The read that must stop. Reading texts is enough even on lines of numbers, because the check
    // runs before an unquoted item of either kind is cut.
    if (!c.lines.empty()) reader.read_text();
  } catch (const FatalError& e) {
    stop = e;
  }
  EXPECT_EQ(read, c.items);
  std::string said;
  for (const std::string& line : c.lines) said += line + "\n";
  EXPECT_EQ(console.take(), said);
  // An ASSERT, since the lines after it take the error out of `stop`.
  ASSERT_EQ(stop.has_value(), !c.lines.empty());
  if (!stop) return;
  EXPECT_EQ(stop->message, "Semicolons in the " + std::string(c.file->error_name));
  EXPECT_EQ(stop->site.substr(0, 5), "2000:");
  // The cause is the two console lines in one: the first loses its leading blank, and the leading
  // blank of the second separates them, as in `BY SEMICOLONS: SEPARATE THEM`.
  EXPECT_EQ(stop->cause, c.lines[0].substr(1) + c.lines[1]);
}

// Spells the wording out instead of building it from kDataFileTexts, so a change to those texts
// fails these cases.
const std::vector<std::string> data_semicolons(int line) {
  return {" LINE " + std::to_string(line) + " OF THE DATA FILE SEPARATES ITS VALUES BY SEMICOLONS:",
          " SEPARATE THEM BY BLANKS OR COMMAS AND WRITE 415.5, NOT 415,5"};
}

// One pair of digits is enough: in `WARPAGE;MM;4;0` only the last semicolon has a digit on both
// sides, yet the line stops at its first item. In `"1;2",3;4` the quoted item is read without a
// check, so one read succeeds and the second stops. `A; 2` and `1;;2` lack a digit on one side of
// every semicolon and are read as plain texts.
INSTANTIATE_TEST_SUITE_P(
    Lines, SemicolonTest,
    ::testing::Values(
        SemicolonCase{"DecimalCommas", &kDataFileTexts, "WARPAGE\r\nMM\r\n4\r\n0\r\n0,349;0,331\r\n", 4,
                      data_semicolons(5)},
        SemicolonCase{"BlanksAndTabsAround", &kDataFileTexts, "1\r\n2\r\n415.5 ;\t420.1\r\n", 2,
                      data_semicolons(3)},
        SemicolonCase{"ByLfOnly", &kDataFileTexts, "A\n1;2\n", 1, data_semicolons(2)},
        SemicolonCase{"TheFirstLine", &kDataFileTexts, "WARPAGE;MM;4;0\r\n", 0, data_semicolons(1)},
        SemicolonCase{"InTheParameterFile", &kParameterFileTexts,
                      "TRIAL\r\n8\r\nB;SPEED;3;100;200;300\r\n", 2,
                      {" LINE 3 OF THE PARAMETER FILE SEPARATES ITS ITEMS BY SEMICOLONS:",
                       " SEPARATE THEM BY COMMAS"}},
        // A quoted item is not checked; the first unquoted one on its line is.
        SemicolonCase{"QuotedThenPlain", &kDataFileTexts, "\"1;2\",3;4\r\n", 1, data_semicolons(1)},
        SemicolonCase{"QuotedOnly", &kDataFileTexts, "\"WELD 1;2\"\r\n5\r\n", 2, {}},
        SemicolonCase{"NoDigitOnOneSide", &kDataFileTexts, "A;B\r\n1;B\r\nA; 2\r\n1;;2\r\n", 4, {}},
        // Only lines an item is started on: a semicolon in a note after the items is not.
        SemicolonCase{"NotReached", &kDataFileTexts, "5\r\n12;5 NOTE\r\n", 1, {}}),
    [](const ::testing::TestParamInfo<SemicolonCase>& info) { return info.param.name; });

TEST(InputRules, ObservationsSkipLinesWithoutItems) {
  Printer console(Printer::Kind::kConsole);
  ItemReader reader("1\r\n\r\n,,\t,\r\n \t\n2,3\r\n,,4\r\n,,\r\n", kDataFileTexts, console);
  EXPECT_EQ(reader.read_number(), 1.0f);
  reader.skip_lines_without_items();
  NumberItem item = reader.read_number_item();
  EXPECT_EQ(item.value, 2.0f);
  EXPECT_EQ(item.line, 5);
  reader.skip_lines_without_items();  // the rest of line 5 holds a number
  EXPECT_EQ(reader.read_number(), 3.0f);
  reader.skip_lines_without_items();  // a line that begins with empty fields is read
  item = reader.read_number_item();
  EXPECT_FALSE(item.is_number);
  EXPECT_EQ(item.line, 6);
  EXPECT_EQ(reader.read_number(), 0.0f);
  EXPECT_EQ(reader.read_number(), 4.0f);
  reader.skip_lines_without_items();
  EXPECT_FALSE(reader.has_item());
  EXPECT_TRUE(reader.at_end());
}

TEST(InputRules, TheDataLinesFromTheFirstObservationOn) {
  ItemReader reader("Y\r\n3 0 1.5\r\nNOTE\r\n\r\n2.5, 3.5\n4\r\n5\r\n");
  reader.read_text();
  reader.read_number();
  reader.read_number();
  EXPECT_EQ(reader.read_number(), 1.5f);
  const std::vector<TextLine> lines = reader.digit_lines_from_last_item(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 2);
  EXPECT_EQ(lines[0].text, "1.5");
  EXPECT_EQ(lines[1].number, 5);
  EXPECT_EQ(lines[1].text, "2.5, 3.5");
  EXPECT_EQ(lines[2].number, 6);
  EXPECT_EQ(lines[2].text, "4");
  EXPECT_EQ(reader.digit_lines_from_last_item(18).size(), 4u) << "all there are";
  EXPECT_EQ(reader.read_text(), "NOTE") << "the reader stays where it was";
}

// A row of two million empty cells, and the checks on lines of two megabytes, in linear time
// (a scan of the rest of the line at every item would take hours).
TEST(InputRules, LongRowsReadInLinearTime) {
  const std::size_t size = 2'000'000;
  const auto start = std::chrono::steady_clock::now();
  Printer console(Printer::Kind::kConsole);
  // Every comma closes one empty text, and after each of them the reader looks for the end of the
  // empty cells. That stays linear only because the end found once is kept in cells_end_.
  ItemReader cells(std::string(size, ',') + "NAME\r\n", kDataFileTexts, console);
  std::size_t empty = 0;
  while (cells.read_text().empty()) ++empty;
  EXPECT_EQ(empty, size);
  EXPECT_TRUE(cells.at_end());

  std::string numbers;
  // Four characters a number, so a row of size / 4 numbers is two million characters long.
  for (std::size_t k = 0; k < size / 4; ++k) numbers += "1.5 ";
  ItemReader row(numbers + "\r\n" + numbers + "x\r\n", kDataFileTexts, console);
  float sum = 0.0f;
  for (std::size_t k = 0; k < size / 4; ++k) {
    // Called ahead of every item, so this scan too must not run through the rest of the row each
    // time.
    row.skip_lines_without_items();
    sum += row.read_number();
  }
  // The sum is exact: 500,000 times 1.5 is 750,000, and every step is a multiple of 0.5 that a
  // float can hold.
  EXPECT_EQ(sum, 1.5f * static_cast<float>(size / 4));
  // The first row is used up, and the second is scanned to its end before the `x` there
  // disqualifies it.
  EXPECT_EQ(row.first_line_of_numbers(), std::nullopt);
  // The rest of the first row from its last number on, and the second row; the empty line after
  // them holds no digit.
  EXPECT_EQ(row.digit_lines_from_last_item(18).size(), 2u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// The lines refused fail in one of two ways. The empty line and the one of separators hold no
// number at all; in the others at least one run is not a number, such as the `.` of `. 5` or the
// `12%` with its sign. `&H1F` is refused too, although read_number_item reads it as 31: only
// decimal numbers make a line of numbers.
TEST(LineOfNumbers, EveryRunANumber) {
  for (const char* line : {"12", "12,5 13", "415,5\t420,1", "415.5;420.1;-3", "+.5 -2", "5.",
                           "1E5", "2.5d-3", "-7e+2", " \"0.349\",\"0.331\" ", "1,,2"})
    EXPECT_TRUE(is_line_of_numbers(line)) << line;
  for (const char* line : {"", " ,;\t", "12.05.2026", "2026-05-12", "12 MAY", "- 3", ". 5",
                           "1E", "1.2.3", "&H1F", "12%", "\"12", "\"N/A\"", "12 - 13"})
    EXPECT_FALSE(is_line_of_numbers(line)) << line;
}

}  // namespace
}  // namespace robust
