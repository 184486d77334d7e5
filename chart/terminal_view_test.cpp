#include "chart/terminal_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chart/surface.h"
#include "terminal/alternate_screen.h"
#include "terminal/console.h"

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
  show_surface(s, screen, *console_);
  screen.leave();
  std::string expected = "\n  hello\n";
  for (int r = 3; r <= 25; ++r) expected += "\n";
  EXPECT_EQ(output(), expected);
}

}  // namespace
}  // namespace robust
