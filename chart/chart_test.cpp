#include "chart/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chart/surface.h"
#include "chart/terminal_view.h"

namespace robust {
namespace {

// The inputs of one chart, built directly.
struct ChartInputs {
  FactorSet factors;
  Anova anova;
  Optimum optimum;
};

ChartInputs inputs(int nf, int levels_of_factor_1, float ovmean, float minfact, float maxfact) {
  ChartInputs in;
  in.factors.NF = nf;
  for (int f = 1; f <= kFactorSlots; ++f) {
    in.factors.factor[f].FLETTER = f <= nf ? std::string(1, static_cast<char>('A' + f - 1)) : " ";
    in.factors.factor[f].NLEV = 3;
  }
  in.factors.factor[1].NLEV = static_cast<std::int16_t>(levels_of_factor_1);
  for (auto& slot : in.anova.MFCT) slot = {ovmean, ovmean, ovmean, ovmean};
  in.anova.OVMEAN = ovmean;
  in.optimum.MINFACT = minfact;
  in.optimum.MAXFACT = maxfact;
  return in;
}

void set_levels(ChartInputs& in, int slot, float m1, float m2, float m3) {
  in.anova.MFCT[slot] = {in.anova.OVMEAN, m1, m2, m3};
}

Surface draw(const ChartInputs& in) {
  Surface s;
  draw_chart_on(s, in.factors, in.anova, in.optimum);
  return s;
}

std::string row_text(const Surface& s, int row) {
  return render_rows(s, CellStyle::kDot)[static_cast<std::size_t>(row - 1)];
}

// The set pixels of a rectangle, both corners included.
std::set<std::pair<int, int>> pixels_in(const Surface& s, int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> found;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (s.pixel(x, y)) found.insert({x, y});
    }
  }
  return found;
}

void add_hline(std::set<std::pair<int, int>>& p, int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x) p.insert({x, y});
}
void add_vline(std::set<std::pair<int, int>>& p, int x, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) p.insert({x, y});
}

TEST(ChartY, MapsTheRangeOntoZeroTo120) {
  struct Case {
    float v;
    int y;
  };
  // OVMEAN 10, MINFACT 5, MAXFACT 15.
  const Case cases[] = {
      {15.0f, 0},    {12.5f, 30}, {10.0f, 60}, {7.5f, 90}, {5.0f, 120},
      {5.625f, 112},  // 120 - 7.5 = 112.5: the half goes to the even 112
      {6.875f, 98},   // 120 - 22.5 = 97.5: to the even 98
      {2.5f, 90},     // below MINFACT the distance counts without its sign
  };
  for (const Case& c : cases) EXPECT_EQ(chart_y(c.v, 10.0f, 5.0f), c.y) << c.v;
}

TEST(ChartY, NoSpreadPutsEveryValueOnTheMeanLine) {
  EXPECT_EQ(chart_y(10.0f, 10.0f, 10.0f), 60);
  EXPECT_EQ(chart_y(-3.0f, 10.0f, 10.0f), 60);
}

TEST(ChartLayout, SpacingFollowsTheNumberOfGroups) {
  struct Case {
    int nf, levels;
    int G, DX, XS;
    float W;
  };
  const Case cases[] = {
      {7, 3, 7, 81, 14, 10.0f},   // 570/7 = 81.4; 570/42 = 13.6; 72/7 = 10.3
      {8, 2, 10, 57, 10, 7.0f},   // 570/60 = 9.5 goes to the even 10
      {6, 2, 8, 71, 12, 9.0f},    // 71.25; 11.875; 9
      {5, 3, 5, 114, 19, 14.0f},  // 114; 19; 14.4
  };
  for (const Case& c : cases) {
    const ChartInputs in = inputs(c.nf, c.levels, 10.0f, 5.0f, 15.0f);
    const ChartLayout l = chart_layout(in.factors, in.optimum);
    EXPECT_EQ(l.groups, c.G) << c.nf;
    EXPECT_EQ(l.group_spacing, c.DX) << c.nf;
    EXPECT_EQ(l.level_spacing, c.XS) << c.nf;
    EXPECT_EQ(l.label_spacing, c.W) << c.nf;
    EXPECT_EQ(l.two_level, c.levels == 2) << c.nf;
  }
}

TEST(ChartLayout, SpanIsCutToOneDecimal) {
  ChartInputs in = inputs(8, 3, 10.0f, 6.25f, 13.75f);  // 7.5
  EXPECT_EQ(chart_layout(in.factors, in.optimum).span, 7.5f);
  in.optimum.MINFACT = 6.26f;  // 7.49 is cut to 7.4
  in.optimum.MAXFACT = 13.75f;
  EXPECT_EQ(chart_layout(in.factors, in.optimum).span, 7.4f);
}

// Seven three-level factors, scale 5 to 15 around 10.
class SevenFactors : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = inputs(7, 3, 10.0f, 5.0f, 15.0f);
    set_levels(in_, 1, 12.5f, 10.0f, 7.5f);  // y 30, 60, 90
    in_.anova.row[1].LEVSE = 2.5f;           // bar from y 30 to 90
    for (int f = 2; f <= 7; ++f) in_.anova.row[f].LEVSE = 1.0f;  // y 48 to 72
    s_ = draw(in_);
  }
  ChartInputs in_;
  Surface s_;
};

// A letter of a UTF-8 parameter file is one character: its labels take two cells, as "A1"
// does, and a UTF-8 terminal shows them where the ASCII labels stand.
TEST(ChartLabels, AUtf8LetterTakesOneCell) {
  ChartInputs in = inputs(7, 3, 10.0f, 5.0f, 15.0f);
  in.factors.utf8 = true;
  in.factors.factor[1].FLETTER = "\xC3\x84";      // A with diaeresis
  in.factors.factor[4].FLETTER = "\xE2\x82\xAC";  // the euro sign, three bytes
  const Surface s = draw(in);
  EXPECT_EQ(row_text(s, 20),
            "            \xC3\x84" "1\xC3\x84" "2\xC3\x84" "3    B1B2B3    C1C2C3    "
            "\xE2\x82\xAC" "1\xE2\x82\xAC" "2\xE2\x82\xAC" "3    E1E2E3    F1F2F3    G1G2G3");
  EXPECT_EQ(s.cell_text(20, 13), "\xC3\x84");
  EXPECT_EQ(s.cell_text(20, 14), "1");
}

TEST_F(SevenFactors, FirstGroupAtX105To133) {
  std::set<std::pair<int, int>> expected;
  for (int y = 30; y <= 60; ++y) expected.insert({105 + (14 * (y - 30) + 15) / 30, y});
  for (int y = 60; y <= 90; ++y) expected.insert({119 + (14 * (y - 60) + 15) / 30, y});
  add_hline(expected, 114, 124, 30);
  add_vline(expected, 119, 30, 90);
  add_hline(expected, 114, 124, 90);
  for (int x : {105, 119, 133}) expected.insert({x, 135});
  for (int k = 0; k <= 5; ++k) expected.insert({105 + 14 * k, 60});
  // Group 1 alone between x 100 and 175 (group 2 begins at 186).
  EXPECT_EQ(pixels_in(s_, 100, 0, 180, 199), expected);
}

TEST_F(SevenFactors, LastGroupAt591To619AndItsLastMeanPointsFallOff) {
  std::set<std::pair<int, int>> expected;
  add_hline(expected, 591, 619, 60);        // both level lines, flat at the mean
  add_hline(expected, 600, 610, 48);        // bar top: y(11) = 48
  add_vline(expected, 605, 48, 72);
  add_hline(expected, 600, 610, 72);        // bar bottom: y(9) = 72
  for (int x : {591, 605, 619}) expected.insert({x, 135});
  for (int x : {633}) expected.insert({x, 60});  // 647 and 661 are off the surface
  EXPECT_EQ(pixels_in(s_, 585, 0, 639, 199), expected);  // group 6 ends at 580
  // Points past the right edge must not reappear at the left of the next pixel row.
  EXPECT_TRUE(pixels_in(s_, 0, 61, 30, 61).empty());
}

TEST_F(SevenFactors, ScaleAndLevelLabels) {
  EXPECT_EQ(row_text(s_, 1), "");
  EXPECT_EQ(row_text(s_, 2), "   15  dB");
  EXPECT_EQ(row_text(s_, 8).substr(0, 9), "   10  dB");
  EXPECT_EQ(row_text(s_, 14), "   5  dB");
  EXPECT_EQ(row_text(s_, 20),
            "            A1A2A3    B1B2B3    C1C2C3    D1D2D3    E1E2E3    F1F2F3    G1G2G3");
  EXPECT_EQ(row_text(s_, 21), "");
  for (int r : {3, 13}) EXPECT_EQ(s_.cell_text(r, 69), "") << r;  // no A1 / A2
  EXPECT_EQ(s_.cursor_row(), 22);
  EXPECT_EQ(s_.cursor_column(), 1);
}

// The worked example of the analysis: eight factors, factor 1 with two levels, the
// interaction cells in slots 9 and 10, MINFACT 6 and MAXFACT 14 around 10. Then
// y(v) = 120 - 15 |v - 6|.
class EightFactorsTwoLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = inputs(8, 2, 10.0f, 6.0f, 14.0f);
    set_levels(in_, 1, 10.0f, 10.0f, 0.0f);  // level 3 of a two-level factor stays 0
    set_levels(in_, 2, 13.0f, 10.0f, 7.0f);
    set_levels(in_, 3, 11.0f, 10.0f, 9.0f);
    set_levels(in_, 9, 14.0f, 9.0f, 7.0f);    // y 0, 75, 105
    set_levels(in_, 10, 12.0f, 11.0f, 7.0f);  // y 30, 45, 105
    in_.anova.row[1].LEVSE = std::sqrt(6.0f / 9.0f);
    for (int f = 2; f <= 8; ++f) in_.anova.row[f].LEVSE = 1.0f;
    s_ = draw(in_);
  }
  ChartInputs in_;
  Surface s_;
};

TEST_F(EightFactorsTwoLevel, TwoLevelFactorHasOneLevelLine) {
  std::set<std::pair<int, int>> expected;
  add_hline(expected, 81, 91, 60);  // the level line, and the mean points 81 and 91 on it
  // y(10 + 0.8165) = 47.75 and y(10 - 0.8165) = 72.25.
  add_hline(expected, 86, 96, 48);
  add_vline(expected, 91, 48, 72);
  add_hline(expected, 86, 96, 72);
  for (int x : {81, 91, 101}) expected.insert({x, 135});
  for (int k = 0; k <= 5; ++k) expected.insert({81 + 10 * k, 60});
  EXPECT_EQ(pixels_in(s_, 75, 0, 133, 199), expected);  // group 2 begins at 138
}

TEST_F(EightFactorsTwoLevel, LastGroupDrawsItsCurveAtGroupNinesPlaces) {
  // Right of group 9's last mean points only group 10's own zero-height bar and mean points.
  std::set<std::pair<int, int>> expected;
  for (int x : {567, 577, 587}) expected.insert({x, 60});  // group 9's last mean points
  add_hline(expected, 599, 609, 45);  // y(11) = 45
  for (int x : {594, 604, 614, 624, 634}) expected.insert({x, 60});  // 644 is off
  EXPECT_EQ(pixels_in(s_, 560, 0, 639, 199), expected);
  EXPECT_TRUE(pixels_in(s_, 0, 61, 10, 61).empty());

  // Both interaction curves end at group 9's x2 = 557, where they meet at y(7) = 105.
  EXPECT_TRUE(s_.pixel(557, 105));
  EXPECT_TRUE(s_.pixel(547, 75));  // first curve, level 2 (also its zero-height bar)
  EXPECT_TRUE(s_.pixel(537, 30));  // second curve, level 1 at group 9's x0
  EXPECT_TRUE(s_.pixel(547, 45));  // second curve, level 2 at group 9's x1
  // Group 9's zero-height bar: one horizontal line of 11 pixels at y 75.
  for (int x = 542; x <= 552; ++x) EXPECT_TRUE(s_.pixel(x, 75)) << x;
  EXPECT_FALSE(s_.pixel(541, 75));
  EXPECT_FALSE(s_.pixel(553, 75));
  // Group 9 has its tick points; group 10 has none.
  EXPECT_EQ(pixels_in(s_, 530, 135, 639, 135),
            (std::set<std::pair<int, int>>{{537, 135}, {547, 135}, {557, 135}}));
}

TEST_F(EightFactorsTwoLevel, MarkersAndLabels) {
  EXPECT_EQ(row_text(s_, 2).substr(0, 10), "   14  dB ");
  EXPECT_EQ(row_text(s_, 8).substr(0, 10), "   10  dB ");
  EXPECT_EQ(row_text(s_, 14).substr(0, 10), "   6  dB  ");
  EXPECT_EQ(row_text(s_, 3), std::string(68, ' ') + "A1");
  EXPECT_EQ(row_text(s_, 13), std::string(68, ' ') + "A2");
  EXPECT_EQ(row_text(s_, 20),
            "         A1A2   B1B2B3 C1C2C3 D1D2D3 E1E2E3 F1F2F3 G1G2G3 H1H2H3 B1B2B3");
}

// The column rule's blanks before "A1" and "A2" replace the curves in those text rows.
TEST_F(EightFactorsTwoLevel, MarkerRowsAreBlankUpToTheMarker) {
  EXPECT_TRUE(pixels_in(s_, 0, 16, 559, 23).empty());
  EXPECT_TRUE(pixels_in(s_, 0, 96, 559, 103).empty());
  // The first interaction curve passes row 3 at x 539 to 540 and is there just above it.
  EXPECT_TRUE(s_.pixel(539, 15));
}

// Six factors with a two-level factor 1: the interaction slots 7 and 8 are neutral, so both
// curves lie flat on the mean line, and their bars have no height.
TEST(SixFactorsTwoLevel, InteractionCurvesLieFlatOnTheMeanLine) {
  ChartInputs in = inputs(6, 2, 10.0f, 5.0f, 15.0f);
  for (int f = 1; f <= 6; ++f) in.anova.row[f].LEVSE = 1.0f;
  const Surface s = draw(in);
  // Group 7 at 521, 533, 545; group 8 at 592, 604, 616 with its curve at group 7's places.
  std::set<std::pair<int, int>> expected;
  add_hline(expected, 521, 545, 60);
  for (int x : {557, 569, 581}) expected.insert({x, 60});
  add_hline(expected, 599, 609, 60);
  for (int x : {592, 616, 628}) expected.insert({x, 60});  // 640 is off the surface
  for (int x : {521, 533, 545}) expected.insert({x, 135});
  EXPECT_EQ(pixels_in(s, 511, 0, 639, 199), expected);
  EXPECT_TRUE(pixels_in(s, 0, 61, 10, 61).empty());
  // The interaction group is labelled with the second factor's "B".
  EXPECT_EQ(row_text(s, 20).substr(65, 6), "B1B2B3");
}

TEST(NoSpread, EverythingLiesOnTheMeanLine) {
  ChartInputs in = inputs(5, 3, 10.0f, 10.0f, 10.0f);
  const Surface s = draw(in);
  // Group 1 at 138, 157, 176 (DX 114, XS 19).
  std::set<std::pair<int, int>> expected;
  add_hline(expected, 138, 176, 60);  // level lines and the bar of zero height
  for (int k = 3; k <= 5; ++k) expected.insert({138 + 19 * k, 60});
  for (int x : {138, 157, 176}) expected.insert({x, 135});
  EXPECT_EQ(pixels_in(s, 120, 0, 240, 199), expected);
  EXPECT_EQ(row_text(s, 2), "   10  dB");
  EXPECT_EQ(row_text(s, 14), "   10  dB");
}

}  // namespace
}  // namespace robust
