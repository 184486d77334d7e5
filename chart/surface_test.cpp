#include "chart/surface.h"

#include <gtest/gtest.h>

#include <string>

namespace robust {
namespace {

int pixels_in_row(const Surface& s, int y) {
  int n = 0;
  for (int x = 0; x < Surface::kWidth; ++x) n += s.pixel(x, y) ? 1 : 0;
  return n;
}

TEST(SurfaceLine, HorizontalAndVerticalIncludeBothEnds) {
  Surface s;
  s.line(10, 20, 14, 20, 1);
  s.line(30, 25, 30, 21, 3);
  for (int x = 10; x <= 14; ++x) EXPECT_TRUE(s.pixel(x, 20)) << x;
  EXPECT_FALSE(s.pixel(9, 20));
  EXPECT_FALSE(s.pixel(15, 20));
  for (int y = 21; y <= 25; ++y) EXPECT_TRUE(s.pixel(30, y)) << y;
  EXPECT_FALSE(s.pixel(30, 20));
  EXPECT_FALSE(s.pixel(30, 26));
}

// A steep line has one pixel in each row, the one nearest to the exact line.
TEST(SurfaceLine, SteepLineTakesTheNearestPixelOfEachRow) {
  Surface s;
  s.line(105, 30, 119, 60, 1);
  for (int y = 30; y <= 60; ++y) {
    // x = 105 + 14 (y - 30) / 30 never falls on a half, so the nearest pixel is unique.
    const int x = 105 + (14 * (y - 30) + 15) / 30;
    EXPECT_TRUE(s.pixel(x, y)) << y;
    EXPECT_EQ(pixels_in_row(s, y), 1) << y;
  }
}

TEST(SurfaceLine, PartsOutsideAreNotDrawnAndDoNotWrap) {
  Surface s;
  s.line(-10, 5, 10, 5, 1);       // starts left of the surface
  s.line(630, 100, 650, 100, 1);  // leaves it on the right
  s.line(50, 190, 50, 220, 1);    // leaves it at the bottom
  s.line(-5, -5, -1, -1, 1);      // wholly outside
  for (int x = 0; x <= 10; ++x) EXPECT_TRUE(s.pixel(x, 5)) << x;
  EXPECT_EQ(pixels_in_row(s, 5), 11);
  for (int x = 630; x <= 639; ++x) EXPECT_TRUE(s.pixel(x, 100)) << x;
  EXPECT_EQ(pixels_in_row(s, 100), 10);
  EXPECT_EQ(pixels_in_row(s, 101), 0);  // 640 to 650 would wrap onto the next row
  for (int y = 190; y <= 199; ++y) EXPECT_TRUE(s.pixel(50, y)) << y;
  EXPECT_EQ(pixels_in_row(s, 0), 0);
}

TEST(SurfaceLine, ColourZeroIsTheBackgroundAndEveryOtherColourTheForeground) {
  Surface s;
  s.line(0, 0, 20, 0, 7);
  s.line(5, 0, 9, 0, 0);
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(s.pixel(x, 0), x < 5 || x > 9) << x;
}

TEST(SurfacePoint, OutsidePointsAreIgnored) {
  Surface s;
  s.set_point(647, 60);
  s.set_point(-1, 0);
  s.set_point(0, 200);
  s.set_point(639, 199);
  EXPECT_EQ(pixels_in_row(s, 60), 0);
  EXPECT_EQ(pixels_in_row(s, 61), 0);
  EXPECT_TRUE(s.pixel(639, 199));
}

TEST(SurfaceText, PrintingFillsTheWholeCellBlankIncluded) {
  Surface s;
  s.line(0, 0, 31, 7, 1);  // through cells 1 to 4 of text row 1
  s.text("X ");
  EXPECT_EQ(s.cell_text(1, 1), "X");
  EXPECT_EQ(s.cell_text(1, 2), " ");
  EXPECT_EQ(s.cell_text(1, 3), "");
  EXPECT_FALSE(s.cell_has_pixels(1, 1));
  EXPECT_FALSE(s.cell_has_pixels(1, 2));
  EXPECT_TRUE(s.cell_has_pixels(1, 3));
  EXPECT_TRUE(s.cell_has_pixels(1, 4));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 3);
}

TEST(SurfaceText, LineEndsAndTheColumnRuleMoveTheCursor) {
  Surface s;
  s.line(0, 8, 639, 8, 1);  // the top pixel row of text row 2
  s.text(" ").end_line();
  s.tab(69).text("A1").end_line();
  EXPECT_EQ(s.cell_text(1, 1), " ");
  for (int c = 1; c <= 68; ++c) EXPECT_EQ(s.cell_text(2, c), " ") << c;
  EXPECT_EQ(s.cell_text(2, 69), "A");
  EXPECT_EQ(s.cell_text(2, 70), "1");
  EXPECT_EQ(s.cell_text(2, 71), "");
  // The blanks of the column rule replaced the line under them; past "A1" it is still there.
  for (int x = 0; x < 560; ++x) EXPECT_FALSE(s.pixel(x, 8)) << x;
  for (int x = 560; x < 640; ++x) EXPECT_TRUE(s.pixel(x, 8)) << x;
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_column(), 1);
}

// Where each piece of the text begins: at a line start and after the column rule, even when
// the rule had nothing to write; items printed one after the other are one piece.
TEST(SurfaceText, PiecesBeginWhereTheCursorWasMoved) {
  Surface s;
  s.text("  ").number(15.0f).text(" dB").end_line();
  s.tab(10).text("A1").tab(12).text("A2");
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(s.cell_starts_text(1, c), c == 1) << c;
  EXPECT_TRUE(s.cell_starts_text(2, 1));  // the column rule's blanks follow the line end
  for (int c = 2; c <= 13; ++c) EXPECT_EQ(s.cell_starts_text(2, c), c == 10 || c == 12) << c;
  s.end_line().end_line();
  for (int r = 0; r < 22; ++r) s.end_line();  // scrolled up with the text
  EXPECT_TRUE(s.cell_starts_text(1, 12));
  s.clear();
  EXPECT_FALSE(s.cell_starts_text(1, 12));
}

// A UTF-8 text takes a cell a character, a text read byte by byte a cell a byte; the column
// rule after it counts the same cells.
TEST(SurfaceText, AUtf8TextTakesACellACharacter) {
  Surface s;
  s.text("\xC2\xB5V", Encoding::kUtf8).tab(5).text("|");
  EXPECT_EQ(s.cell_text(1, 1), "\xC2\xB5");
  EXPECT_EQ(s.cell_text(1, 2), "V");
  EXPECT_EQ(s.cell_text(1, 3), " ");
  EXPECT_EQ(s.cell_text(1, 5), "|");
  s.end_line().text("\xC2\xB5V").tab(5).text("|");
  EXPECT_EQ(s.cell_text(2, 1), "\xC2");
  EXPECT_EQ(s.cell_text(2, 2), "\xB5");
  EXPECT_EQ(s.cell_text(2, 3), "V");
  EXPECT_EQ(s.cell_text(2, 5), "|");
}

TEST(SurfaceText, NumbersUseTheFreeNumberFormWithItsBlank) {
  Surface s;
  s.text("  ").number(15.0f).text(" dB");
  const std::string expected = "   15  dB";
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(s.cell_text(1, c), expected.substr(c - 1, 1)) << c;
  EXPECT_EQ(s.cursor_column(), 10);
}

TEST(SurfaceText, ALineEndOnTheLastRowScrollsPixelsAndText) {
  Surface s;
  s.text("T").end_line();  // row 1
  s.set_point(3, 9);       // text row 2
  s.set_point(4, 199);     // text row 25
  for (int r = 2; r <= 25; ++r) s.end_line();
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cell_text(1, 1), "");  // row 1 has left the screen
  EXPECT_TRUE(s.pixel(3, 1));
  EXPECT_TRUE(s.pixel(4, 191));
  EXPECT_FALSE(s.pixel(4, 199));
  EXPECT_FALSE(s.pixel(3, 9));
}

TEST(SurfaceClear, ClearsPixelsAndTextAndHomesTheCursor) {
  Surface s;
  s.line(0, 0, 639, 199, 1);
  s.text("abc").end_line().text("d");
  s.clear();
  for (int y = 0; y < Surface::kHeight; ++y) EXPECT_EQ(pixels_in_row(s, y), 0) << y;
  EXPECT_EQ(s.cell_text(1, 1), "");
  EXPECT_EQ(s.cell_text(2, 1), "");
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
  s.text("x");  // the printer's column starts afresh too
  EXPECT_EQ(s.cursor_column(), 2);
}

}  // namespace
}  // namespace robust
