#include "chart/terminal_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chart/surface.h"
#include "terminal/alternate_screen.h"
#include "terminal/console.h"
#include "terminal/locale.h"

namespace robust {
namespace {

struct DotCase {
  int x, y;       // a pixel of cell (1, 1)
  unsigned dots;  // the dot it raises
};

// Dots 1, 2, 3, 7 run down the left half of the cell, 4, 5, 6, 8 down the right, each for a
// block of 4 x 2 pixels.
TEST(BrailleDots, EachBlockRaisesItsOwnDot) {
  const DotCase cases[] = {
      {0, 0, 0x01}, {3, 1, 0x01},  // dot 1
      {0, 2, 0x02}, {2, 3, 0x02},  // dot 2
      {1, 4, 0x04}, {3, 5, 0x04},  // dot 3
      {0, 6, 0x40}, {3, 7, 0x40},  // dot 7
      {4, 0, 0x08}, {7, 1, 0x08},  // dot 4
      {5, 2, 0x10}, {6, 3, 0x10},  // dot 5
      {4, 4, 0x20}, {7, 5, 0x20},  // dot 6
      {4, 6, 0x80}, {7, 7, 0x80},  // dot 8
  };
  for (const DotCase& c : cases) {
    Surface s;
    s.set_point(c.x, c.y);
    EXPECT_EQ(braille_dots(s, 1, 1), c.dots) << c.x << "," << c.y;
  }
}

TEST(BrailleDots, CellsAreIndependent) {
  Surface s;
  s.set_point(8 * 79 + 7, 8 * 24 + 7);  // bottom right pixel of the screen
  s.set_point(8, 0);                     // top left pixel of cell (1, 2)
  EXPECT_EQ(braille_dots(s, 25, 80), 0x80u);
  EXPECT_EQ(braille_dots(s, 1, 2), 0x01u);
  EXPECT_EQ(braille_dots(s, 1, 1), 0x00u);
}

TEST(BrailleText, IsTheUtf8OfTheU2800Block) {
  EXPECT_EQ(braille_text(0x01), "\xE2\xA0\x81");  // U+2801
  EXPECT_EQ(braille_text(0x09), "\xE2\xA0\x89");  // U+2809
  EXPECT_EQ(braille_text(0x80), "\xE2\xA2\x80");  // U+2880
  EXPECT_EQ(braille_text(0xFF), "\xE2\xA3\xBF");  // U+28FF
}

TEST(RenderRows, TextOverBraillePixelsAndBlanks) {
  Surface s;
  s.line(0, 0, 23, 0, 1);  // top pixel row of cells 1 to 3: dots 1 and 4
  s.line(0, 7, 7, 7, 1);   // bottom pixel row of cell 1 only
  s.text("X");             // replaces cell 1
  s.set_point(79 * 8, 8);  // cell (2, 80), dot 1
  const std::vector<std::string> braille = render_rows(s, CellStyle::kBraille);
  ASSERT_EQ(braille.size(), 25u);
  EXPECT_EQ(braille[0], "X\xE2\xA0\x89\xE2\xA0\x89");
  EXPECT_EQ(braille[1], std::string(79, ' ') + "\xE2\xA0\x81");
  for (int r = 2; r < 25; ++r) EXPECT_EQ(braille[r], "") << r;

  const std::vector<std::string> dots = render_rows(s, CellStyle::kDot);
  EXPECT_EQ(dots[0], "X..");
  EXPECT_EQ(dots[1], std::string(79, ' ') + ".");
}

TEST(RenderRows, TrailingBlanksArePrintedOrEmptyCellsAlikeAndAreDropped) {
  Surface s;
  s.text("  A  ").end_line();
  s.set_point(3, 8);
  s.tab(1).text(" ");  // a blank printed over the point clears it
  const std::vector<std::string> rows = render_rows(s, CellStyle::kBraille);
  EXPECT_EQ(rows[0], "  A");
  EXPECT_EQ(rows[1], "");
}

TEST(LocaleCodeSet, TheFirstSetVariableDecides) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},
      {nullptr, "en_US.utf8", nullptr, true},
      {"", "", "de_DE.UTF-8@euro", true},
      {"C", nullptr, "en_US.UTF-8", false},  // LC_ALL overrides LANG
      {nullptr, "POSIX", "en_US.UTF-8", false},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "en_US", false},
      {nullptr, nullptr, "UTF-8", false},  // a language, not a code set
      {nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names_utf8_locale(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

// A locale variable, when one is set, decides; the console's own knowledge only when none is.
TEST(CellStyleOf, TheLocaleWhereSetElseTheConsole) {
  struct Case {
    ConsoleSigns signs;
    CellStyle style;
  };
  const Case cases[] = {
      {{nullptr, nullptr, nullptr, false}, CellStyle::kDot},
      {{nullptr, nullptr, nullptr, true}, CellStyle::kBraille},   // the Windows Terminal
      {{"", "", "", true}, CellStyle::kBraille},                 // empty is unset
      {{nullptr, nullptr, "C.UTF-8", false}, CellStyle::kBraille},
      {{nullptr, nullptr, "C", true}, CellStyle::kDot},          // LANG=C chose dots
      {{nullptr, "en_US.UTF-8", nullptr, true}, CellStyle::kBraille},
      {{"POSIX", nullptr, "en_US.UTF-8", true}, CellStyle::kDot},
  };
  for (const Case& c : cases) {
    const ConsoleSigns& s = c.signs;
    EXPECT_EQ(cell_style_of(s), c.style)
        << (s.lc_all ? s.lc_all : "-") << " " << (s.lc_ctype ? s.lc_ctype : "-") << " "
        << (s.lang ? s.lang : "-") << " " << s.shows_braille;
  }
}

// --- The chart in a window --------------------------------------------------------------------

TEST(DotPixels, EachDotStandsForThePixelsThatBeginInIt) {
  struct Case {
    int dot, pixels, dots;
    PixelSpan span;
  };
  const Case cases[] = {
      {0, 640, 160, {0, 4}},    {5, 640, 160, {20, 24}},  {159, 640, 160, {636, 640}},  // 80
      {0, 200, 100, {0, 2}},    {99, 200, 100, {198, 200}},                            // 25
      {0, 640, 320, {0, 2}},    {7, 640, 320, {14, 16}},  {0, 200, 200, {0, 1}},       // 160 x 50
      {0, 640, 240, {0, 3}},    {1, 640, 240, {3, 6}},    {2, 640, 240, {6, 8}},       // 120
      {3, 640, 240, {8, 11}},
      {0, 640, 1280, {0, 1}},   {1, 640, 1280, {0, 1}},   {2, 640, 1280, {1, 2}},      // finer
      {1279, 640, 1280, {639, 640}},
  };
  for (const Case& c : cases) {
    const PixelSpan got = dot_pixels(c.dot, c.pixels, c.dots);
    EXPECT_EQ(got.begin, c.span.begin) << c.dot << " of " << c.dots;
    EXPECT_EQ(got.end, c.span.end) << c.dot << " of " << c.dots;
  }
}

// A surface with lines of every slope, points and text.
Surface busy_surface() {
  Surface s;
  s.line(0, 0, 639, 199, 1);
  s.line(639, 0, 0, 199, 2);
  s.line(100, 60, 500, 60, 1);
  s.line(333, 10, 333, 190, 1);
  s.line(17, 133, 29, 101, 1);
  for (int x = 5; x < 640; x += 37) s.set_point(x, 135);
  s.text("  ").number(13.7f).text(" dB").tab(40).text("A1");
  return s;
}

TEST(ScaledDots, At80x25TheCellsAreTheSurfacesOwn) {
  const Surface s = busy_surface();
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(scaled_dots(s, {80, 25}, r, c), braille_dots(s, r, c)) << r << "," << c;
  }
}

// At 160 x 50 a dot is 2 x 1 pixels: pixel (x, y) raises dot (x / 2, y), in cell
// (y / 4 + 1, x / 4 + 1).
TEST(ScaledDots, At160x50EveryCoordinateDoubles) {
  struct Case {
    int x, y;
    int row, column;
    unsigned dots;
  };
  const Case cases[] = {
      {0, 0, 1, 1, 0x01},      {1, 0, 1, 1, 0x01},     {2, 0, 1, 1, 0x08},
      {4, 0, 1, 2, 0x01},      {0, 1, 1, 1, 0x02},     {0, 2, 1, 1, 0x04},
      {0, 3, 1, 1, 0x40},      {3, 3, 1, 1, 0x80},     {0, 4, 2, 1, 0x01},
      {81, 60, 16, 21, 0x01},  {639, 199, 50, 160, 0x80},
  };
  for (const Case& c : cases) {
    Surface s;
    s.set_point(c.x, c.y);
    EXPECT_EQ(scaled_dots(s, {160, 50}, c.row, c.column), c.dots) << c.x << "," << c.y;
    // At 80 x 25 the same pixel lies in cell (y / 8 + 1, x / 8 + 1).
    EXPECT_NE(scaled_dots(s, {80, 25}, c.y / 8 + 1, c.x / 8 + 1), 0u) << c.x << "," << c.y;
  }
}

TEST(ScaledPlace, TextCellsMoveWithTheWindow) {
  struct Case {
    WindowSize window;
    int row, column;
    CellPlace place;
  };
  const Case cases[] = {
      {{80, 25}, 1, 1, {1, 1}},     {{80, 25}, 20, 10, {20, 10}},  {{80, 25}, 25, 80, {25, 80}},
      {{160, 50}, 1, 1, {1, 1}},    {{160, 50}, 20, 10, {39, 19}}, {{160, 50}, 22, 1, {43, 1}},
      {{160, 50}, 25, 80, {49, 159}},
      {{120, 40}, 20, 10, {31, 14}},  // (19 * 40 / 25 = 30.4, 9 * 120 / 80 = 13.5) + 1
      {{81, 26}, 25, 80, {25, 80}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaled_place(c.window, c.row, c.column), c.place)
        << c.window.columns << " x " << c.window.rows << ": " << c.row << "," << c.column;
  }
}

// What one move of the text cursor printed is one piece, its blanks at either end dropped;
// pieces that follow each other without a blank stay apart.
TEST(PlacedText, OnePiecePerMoveOfTheCursor) {
  Surface s;
  s.text(" ").end_line();
  s.text("  ").number(15.0f).text(" dB").end_line();    // row 2: "   15  dB"
  s.tab(69).text("A1").end_line();                        // row 3
  s.tab(10).text("A1").tab(12).text("A2").tab(15).text("B1").text(" ").end_line();  // row 4
  const std::vector<PlacedText> at80 = placed_text(s, {80, 25});
  const std::vector<PlacedText> expected80 = {
      {{2, 4}, "15  dB"}, {{3, 69}, "A1"}, {{4, 10}, "A1"}, {{4, 12}, "A2"}, {{4, 15}, "B1"}};
  EXPECT_EQ(at80, expected80);
  const std::vector<PlacedText> at160 = placed_text(s, {160, 50});
  const std::vector<PlacedText> expected160 = {{{3, 7}, "15  dB"},
                                               {{5, 137}, "A1"},
                                               {{7, 19}, "A1"},
                                               {{7, 23}, "A2"},
                                               {{7, 29}, "B1"}};
  EXPECT_EQ(at160, expected160);
}

// Text wins over the drawing, and the cells beside a character show no dots.
TEST(RenderWindow, DotsNeverTouchTheText) {
  Surface s;
  s.line(0, 4, 639, 4, 1);  // through the middle of row 1: dots 3 and 6 in every cell
  s.tab(5).text("AB").tab(20).text("C D");
  const std::string dots = "\xE2\xA0\xA4";  // U+2824
  auto runs = [&](int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += dots;
    return out;
  };
  // Cells 1 to 22 were cleared by the printing, the blanks of the column rule included;
  // cell 23 keeps its pixels but shows no dots beside the "D".
  const std::vector<std::string> rows = render_window(s, CellStyle::kBraille, {80, 25});
  EXPECT_EQ(rows[0], "    AB" + std::string(13, ' ') + "C D " + runs(57));
  // Twice as wide: the text at columns 9 and 39; the cleared pixels, up to x = 175, reach to
  // cell 44 of the window.
  const std::vector<std::string> wide = render_window(s, CellStyle::kDot, {160, 25});
  EXPECT_EQ(wide[0], std::string(8, ' ') + "AB" + std::string(28, ' ') + "C D   " +
                         std::string(116, '.'));
}

// A character beyond ASCII is one cell of the window too, and keeps the dots off beside it.
TEST(RenderWindow, AUtf8CharacterIsOneCell) {
  Surface s;
  s.line(0, 4, 639, 4, 1);
  s.tab(5).text("\xC3\x84" "1", Encoding::kUtf8);
  const std::string dot = "\xE2\xA0\xA4";
  const std::vector<std::string> rows = render_window(s, CellStyle::kBraille, {80, 25});
  EXPECT_EQ(rows[0].substr(0, 7), "    \xC3\x84" "1");
  EXPECT_EQ(placed_text(s, {160, 25}), (std::vector<PlacedText>{{{1, 9}, "\xC3\x84" "1"}}));
  // At 160 columns the pixels up to x = 47 are cleared (cells 1 to 12 of the window); the
  // cells beside the text, 8 and 11, show no dots, cell 13 does.
  const std::vector<std::string> wide = render_window(s, CellStyle::kBraille, {160, 25});
  EXPECT_EQ(wide[0].substr(0, 16), std::string(8, ' ') + "\xC3\x84" "1" + "  " + dot);
}

TEST(RenderWindow, WithoutTextAt80x25ItIsTheSurfacesRows) {
  Surface s;
  s.line(0, 0, 639, 199, 1);
  s.line(100, 60, 500, 60, 1);
  EXPECT_EQ(render_window(s, CellStyle::kBraille, {80, 25}), render_rows(s, CellStyle::kBraille));
  EXPECT_EQ(render_window(s, CellStyle::kBraille, {160, 50}).size(), 50u);
}

TEST(SmallWindow, OneLineWithTheSizeNeededAndTheSizeThereIs) {
  EXPECT_EQ(small_window_line({60, 20}), " THE CHART NEEDS 80 x 25, THE WINDOW IS 60 x 20");
  EXPECT_EQ(small_window_line({79, 25}), " THE CHART NEEDS 80 x 25, THE WINDOW IS 79 x 25");
  EXPECT_EQ(small_window_line({120, 24}), " THE CHART NEEDS 80 x 25, THE WINDOW IS 120 x 24");
  EXPECT_EQ(small_window_line({30, 10}), " THE CHART NEEDS 80 x 25, THE");  // 29 of 30 columns
  Surface s;
  s.text("X");
  EXPECT_EQ(paint_window(s, CellStyle::kDot, {60, 20}),
            "\x1b[H\x1b[2J THE CHART NEEDS 80 x 25, THE WINDOW IS 60 x 20\n");
  EXPECT_EQ(paint_window(s, CellStyle::kDot, {80, 24}).find('X'), std::string::npos);
}

TEST(PaintWindow, RowsThenTheCursorAtItsScaledPlace) {
  Surface s;
  s.text(" ").end_line().text("  hello").end_line();
  EXPECT_EQ(paint_window(s, CellStyle::kDot, {80, 25}),
            "\x1b[H\x1b[2J\x1b[2;1H  hello\x1b[3;1H");
  EXPECT_EQ(paint_window(s, CellStyle::kDot, {160, 50}),
            "\x1b[H\x1b[2J\x1b[3;1H    hello\x1b[5;1H");
  // A window past the largest chart, as a terminal may claim, gets the largest one.
  EXPECT_EQ(paint_window(s, CellStyle::kDot, {65535, 65535}),
            "\x1b[H\x1b[2J\x1b[17;1H" + std::string(25, ' ') + "hello\x1b[33;1H");
}

// A console on pipes is not interactive: no terminal controls, the rows as plain lines.
class PipeConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(in_), 0);
    ASSERT_EQ(pipe(out_), 0);
    console_ = new Console(in_[0], out_[1]);
  }
  void TearDown() override {
    delete console_;
    for (int fd : {in_[0], in_[1], out_[0], out_[1]}) close(fd);
  }
  std::string output() {
    console_->flush();
    fcntl(out_[0], F_SETFL, O_NONBLOCK);
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(out_[0], buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
  }
  int in_[2];
  int out_[2];
  Console* console_ = nullptr;
};

TEST_F(PipeConsole, ShowsTwentyFiveLinesWithoutTerminalControls) {
  Surface s;
  s.text(" ").end_line().text("  hello  ");
  AlternateScreen screen(*console_);
  show_surface(s, CellStyle::kBraille, screen, *console_);
  screen.leave();
  std::string expected = "\n  hello\n";
  for (int r = 3; r <= 25; ++r) expected += "\n";
  EXPECT_EQ(output(), expected);
}

}  // namespace
}  // namespace robust
