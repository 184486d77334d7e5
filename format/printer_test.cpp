/*
 * Drives a Printer through chains of calls and compares the characters it collects with the column
 * it reports afterwards. Console and report file go through the same calls where their rules
 * differ: line ends, room check, zones, column rule and control characters. Many cases first place
 * the printer at a chosen column with a shared helper that drains the filler, so the next take()
 * holds only what the call under test produced. The column outlives take(), and the helper depends
 * on that.
 */
#include "format/printer.h"

#include <gtest/gtest.h>

#include <string>

namespace robust {
namespace {

using Kind = Printer::Kind;

// The filler starts on an empty line, so no room check can end it, and take() drops the text while
// the column stays. Column must be at least 1; on the console 81 (80 characters, a full line) is
// the highest that can be reached, since one more character wraps.
Printer at_column(Kind kind, int column) {
  Printer p(kind);
  p.text(std::string(column - 1, 'x'));
  p.take();
  return p;
}

// Five characters of text, then " 8 ", "-12 " and " .5 " make 5 + 3 + 4 + 4 = 16 columns used, so
// the next is 17.
TEST(Printer, NumbersCarryATrailingBlank) {
  for (Kind kind : {Kind::kConsole, Kind::kReportFile}) {
    Printer p(kind);
    p.text(" NF =").number(8.0f).integer(-12).number(0.5f);
    EXPECT_EQ(p.take(), " NF = 8 -12  .5 ");
    EXPECT_EQ(p.column(), 17);
  }
}

TEST(Printer, LineEndsPerDestination) {
  Printer console(Kind::kConsole);
  console.text("A").number(1.0f).end_line().end_line();
  EXPECT_EQ(console.take(), "A 1 \n\n");
  EXPECT_EQ(console.column(), 1);

  Printer report(Kind::kReportFile);
  report.text("A").number(1.0f).end_line().text("").end_line();
  EXPECT_EQ(report.take(), "A 1 \r\n\r\n");
  EXPECT_EQ(report.column(), 1);
}

TEST(Printer, ConsoleEndsTheLineWhenAnItemDoesNotFit) {
  struct Case {
    int column;        // where the item starts
    std::string item;  // a text item
    bool breaks;
  };
  const Case cases[] = {
      {76, "12345", false},   // exactly the five columns left
      {76, "123456", true},   // one too many
      {1, std::string(80, 'a'), false},
      {81, "", false},        // an empty text always fits
      {81, "a", true},        // a full line
  };
  for (const auto& c : cases) {
    Printer p = at_column(Kind::kConsole, c.column);
    p.text(c.item);
    const std::string out = p.take();
    // No item holds a line end itself, so a leading one can only come from the room check.
    EXPECT_EQ(!out.empty() && out.front() == '\n', c.breaks) << c.column << " " << c.item;
  }
}

TEST(Printer, ConsoleRoomCheckCountsTheNumbersBlank) {
  Printer p = at_column(Kind::kConsole, 75);  // six columns left
  p.number(12345.0f);                          // " 12345 " is seven
  EXPECT_EQ(p.take(), "\n 12345 ");
  EXPECT_EQ(p.column(), 8);

  // Seven columns are left and seven are needed: the line becomes exactly full and stays at column
  // 81 until another character arrives.
  Printer fits = at_column(Kind::kConsole, 74);
  fits.number(12345.0f);
  EXPECT_EQ(fits.take(), " 12345 ");
  EXPECT_EQ(fits.column(), 81);
}

TEST(Printer, ReportFileHasNoRoomCheck) {
  Printer p = at_column(Kind::kReportFile, 75);
  p.number(12345.0f).text(std::string(100, 'b'));
  EXPECT_EQ(p.take(), " 12345 " + std::string(100, 'b'));
  EXPECT_EQ(p.column(), 182);
}

TEST(Printer, ConsoleLongTextIsWrittenUnchangedAndWrapsOnScreen) {
  Printer p(Kind::kConsole);
  const std::string long_text(100, 'L');
  p.text(long_text);
  EXPECT_EQ(p.take(), long_text);
  EXPECT_EQ(p.column(), 21);  // the screen carried 20 characters onto the next row

  // With ten columns used the room check ends the line first, even though the text is too long for
  // an empty line as well.
  Printer q = at_column(Kind::kConsole, 11);
  q.text(long_text);
  EXPECT_EQ(q.take(), "\n" + long_text);
}

TEST(Printer, PatternHasNoRoomCheckAndNoBlank) {
  // Three columns are left for an eight-character field, yet no line end appears.
  Printer p = at_column(Kind::kConsole, 78);
  p.pattern(0.5f, Pattern::k5_2);
  EXPECT_EQ(p.take(), "    0.50");
  Printer r(Kind::kReportFile);
  r.pattern(3.98107f, Pattern::k3_4).pattern(-0.5f, Pattern::k5_2);
  EXPECT_EQ(r.take(), "  3.9811   -0.50");
  EXPECT_EQ(r.column(), 17);
}

// A separator on a zone start moves a full zone on. From console column 57, 56 used + 14 blanks +
// 14 for the next zone is 84, over 80, so the line ends; from 51 the sum is 50 + 6 + 14 = 70 and
// blanks are written.
TEST(Printer, PrintZones) {
  struct Case {
    Kind kind;
    int from;          // column before the separator
    int blanks;        // -1: the line is ended instead
    int next_column;
  };
  const Case cases[] = {
      {Kind::kConsole, 1, 14, 15},     {Kind::kConsole, 2, 13, 15},
      {Kind::kConsole, 15, 14, 29},    {Kind::kConsole, 43, 14, 57},
      {Kind::kConsole, 51, 6, 57},     {Kind::kConsole, 57, -1, 1},
      {Kind::kConsole, 61, -1, 1},     {Kind::kReportFile, 57, 14, 71},
      {Kind::kReportFile, 71, 14, 85}, {Kind::kReportFile, 80, 5, 85},
      {Kind::kReportFile, 85, 14, 99},
  };
  for (const auto& c : cases) {
    Printer p = at_column(c.kind, c.from);
    p.zone();
    const std::string expected = c.blanks < 0 ? "\n" : std::string(c.blanks, ' ');
    EXPECT_EQ(p.take(), expected) << c.from;
    EXPECT_EQ(p.column(), c.next_column) << c.from;
  }
}

TEST(Printer, ZonedItemsLineUp) {
  Printer p(Kind::kConsole);
  p.text("A").zone().number(1.0f).zone().text("C");
  EXPECT_EQ(p.take(), "A" + std::string(13, ' ') + " 1 " + std::string(11, ' ') + "C");
}

// Moving to the current column writes nothing; only a target to the left of it starts a new line.
TEST(Printer, ColumnRule) {
  struct Case {
    Kind kind;
    int from;
    int target;
    std::string out;
  };
  const std::string b19(19, ' ');
  const std::string b82(82, ' ');
  const Case cases[] = {
      {Kind::kConsole, 20, 20, ""},
      {Kind::kConsole, 1, 20, b19},
      {Kind::kConsole, 26, 20, ("\n" + b19)},
      {Kind::kReportFile, 26, 20, ("\r\n" + b19)},
      {Kind::kConsole, 5, 0, "\n"},     // below 1 counts as 1
      {Kind::kConsole, 1, -7, ""},
      {Kind::kConsole, 1, 85, "    "},  // (85 - 1) mod 80
      {Kind::kConsole, 1, 81, ""},
      {Kind::kReportFile, 1, 83, b82},
      {Kind::kReportFile, 1, 260, "    "},  // (260 - 1) mod 255
  };
  for (const auto& c : cases) {
    Printer p = at_column(c.kind, c.from);
    p.tab(c.target);
    EXPECT_EQ(p.take(), c.out) << c.from << " -> " << c.target;
  }
}

// The long field leaves 19 columns used, past the 9 that column 10 needs, so the closing bar lands
// in its column one line down.
TEST(Printer, ColumnRuleContinuesAGrownFieldOnANewLine) {
  Printer p(Kind::kReportFile);
  p.text("|").tab(5).text("long field text").tab(10).text("|");
  EXPECT_EQ(p.take(), "|   long field text\r\n         |");
}

TEST(Printer, ReportFileCountsOnlyPrintableCharacters) {
  Printer p(Kind::kReportFile);
  // The literal is split because a and b are hex digits and would otherwise be read as part of the
  // escape.
  p.text("\x0c" "ab\x07");
  EXPECT_EQ(p.column(), 3);
  p.tab(6);
  EXPECT_EQ(p.take(), "\x0c" "ab\x07   ");

  Printer console(Kind::kConsole);
  console.text("\x07" "ab");
  EXPECT_EQ(console.column(), 4);
}

TEST(Printer, ReportFileColumnIsEightBits) {
  Printer p(Kind::kReportFile);
  p.text(std::string(255, 'x'));
  EXPECT_EQ(p.column(), 256);
  // The 256th character brings the counter back to 0, so column 1 is reported although no line end
  // was written.
  p.text("x");
  EXPECT_EQ(p.column(), 1);
}

TEST(Printer, TakeHandsOverOnlyNewOutput) {
  Printer p(Kind::kReportFile);
  p.text("one");
  EXPECT_TRUE(p.has_pending());
  EXPECT_EQ(p.take(), "one");
  EXPECT_FALSE(p.has_pending());
  p.text("two");
  EXPECT_EQ(p.take(), "two");
  EXPECT_EQ(p.column(), 7);
}

// An entry's echo goes past the printing rules: no room check, no wrap, the column unmoved
// until the line end.
TEST(Printer, RawBytesLeaveTheColumnAlone) {
  Printer p(Kind::kConsole);
  p.text("? ");
  const std::string echo(100, '1');
  p.raw(echo);
  // Had the echo been counted, 102 characters would have wrapped to column 23.
  EXPECT_EQ(p.column(), 3);
  p.end_line().text("NEXT");
  EXPECT_EQ(p.take(), "? " + echo + "\nNEXT");
}

TEST(Printer, DiscardingThePendingOutputKeepsTheColumn) {
  Printer p(Kind::kReportFile);
  p.text("one");
  EXPECT_EQ(p.pending(), "one");
  p.discard_pending();
  EXPECT_FALSE(p.has_pending());
  p.text("two");
  EXPECT_EQ(p.pending(), "two");
  EXPECT_EQ(p.column(), 7);
}

}  // namespace
}  // namespace robust
