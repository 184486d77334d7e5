/*
 * Checks plots by reading their SVG text back and measuring it, without looking into the drawing
 * code. A small regex reader turns the text into a flat list of elements, and the drawn ticks with
 * their labels give a scale that converts heights back into values. Points, error bars and
 * references are then compared with the input to within a hundredth of a pixel. Further tests
 * cover escaping, a plot without any spread, the offset between series and the rounding of
 * coordinates.
 */
#include "results/svg_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace robust {
namespace {

// An element of the SVG text: its tag, its attributes and, for <text> and <title>, its
// content.
struct Element {
  std::string tag;
  std::map<std::string, std::string> attr;
  std::string text;
  // Throws when the attribute is missing or not a number, which fails the test that asked for it.
  double num(const std::string& name) const { return std::stod(attr.at(name)); }
};

// Nesting is lost: the elements come in the order of their opening tags, and closing tags do not
// match. It relies on attributes in double quotes whose values hold no raw double quote, so a key
// written unescaped would show up as a broken element.
std::vector<Element> elements(const std::string& svg) {
  std::vector<Element> found;
  const std::regex tag(R"(<([a-z]+)((?:\s+[a-zA-Z0-9-]+="[^"]*")*)\s*(/?)>)");
  // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
  // string, hence the delimiter.
  const std::regex attribute(R"re(([a-zA-Z0-9-]+)="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator();
       ++it) {
    Element e;
    e.tag = (*it)[1];
    const std::string attributes = (*it)[2];
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a)
      e.attr[(*a)[1]] = (*a)[2];
    if ((*it)[3] != "/" && (e.tag == "text" || e.tag == "title")) {
      // The content runs up to the next "<", which is enough because escaped text cannot contain
      // one. Entities are not decoded, so the tests compare with the escaped form.
      const std::size_t start = it->position() + it->length();
      e.text = svg.substr(start, svg.find('<', start) - start);
    }
    found.push_back(e);
  }
  return found;
}

// Compares the whole attribute, so "point" does not find "point marked" and "tick" does not find
// "tick-label".
std::vector<Element> of_class(const std::vector<Element>& all, const std::string& cls) {
  std::vector<Element> out;
  for (const Element& e : all)
    if (e.attr.contains("class") && e.attr.at("class") == cls) out.push_back(e);
  return out;
}

// The value at height y, from the first and the last tick of the vertical scale as drawn.
struct Scale {
  double y0, v0, y1, v1;
  double value(double y) const { return v0 + (y - y0) * (v1 - v0) / (y1 - y0); }
  // Values rise while y falls, so the slope is negative and its absolute value is taken.
  // Multiplied by 0.01 it gives the tolerance of a hundredth of a pixel in units of the value.
  double per_pixel() const { return std::fabs((v1 - v0) / (y1 - y0)); }
};

Scale scale_of(const std::vector<Element>& all) {
  const std::vector<Element> ticks = of_class(all, "tick");
  const std::vector<Element> labels = of_class(all, "tick-label");
  EXPECT_GE(ticks.size(), 2u);
  EXPECT_EQ(ticks.size(), labels.size());
  // ASSERT macros cannot be used in a function that returns a value, so after a failed expectation
  // a harmless scale is returned, on which y stands for itself, and front() and back() are not
  // called on an empty list.
  if (ticks.size() < 2 || ticks.size() != labels.size()) return {0, 0, 1, 1};
  const Scale scale{ticks.front().num("y1"), std::stod(labels.front().text), ticks.back().num("y1"),
                    std::stod(labels.back().text)};
  for (std::size_t k = 0; k < ticks.size(); ++k)  // every tick where its label says
    EXPECT_NEAR(scale.value(ticks[k].num("y1")), std::stod(labels[k].text),
                0.01 * scale.per_pixel());
  return scale;
}

// The panels have different numbers of levels, two and three, so that a line can be matched to its
// panel by counting its points. The title, one key and one subtitle hold markup characters to
// exercise the escaping.
LinePlot two_panels() {
  LinePlot plot;
  plot.id = "plot-test";
  plot.title = "Main effects <b>\"x\" & 'y'</b>";
  plot.y_label = "S/N ratio (dB)";
  plot.x_label = "Factor level";
  plot.reference = 13;
  plot.reference_name = "overall mean";
  plot.marked_name = "optimum level";
  plot.error_name = "one standard error";
  PlotPanel a;
  a.key = "A\"><script>";
  a.title = "A";
  a.subtitle = "<GATE>";
  a.level_labels = {"A1", "A2"};
  a.level_texts = {"EDGE", "FAN"};
  a.series.push_back({"", {14, 12}, {0.5, 0.5}});
  a.marked_level = 1;
  PlotPanel b;
  b.key = "B";
  b.title = "B";
  b.level_labels = {"B1", "B2", "B3"};
  b.series.push_back({"", {10, 13, 16}, {1, 1, 1}});
  b.marked_level = 3;
  plot.panels = {a, b};
  return plot;
}

TEST(SvgPlot, EveryPointWhereTheScaleSaysAndTheLinesJoinThem) {
  const std::vector<Element> all = elements(svg_line_plot(two_panels()));
  const Scale scale = scale_of(all);
  // The key of the first panel is given as it stands in the SVG, since attributes are not decoded.
  const std::map<std::string, std::vector<double>> values = {
      {"A&quot;&gt;&lt;script&gt;", {14, 12}}, {"B", {10, 13, 16}}};
  std::map<std::string, std::vector<std::pair<double, double>>> drawn;
  int marked = 0;
  for (const Element& e : all) {
    // The legend draws circles as well, but without data-panel.
    if (e.tag != "circle" || !e.attr.contains("data-panel")) continue;
    const std::string panel = e.attr.at("data-panel");
    const int level = std::stoi(e.attr.at("data-level"));
    ASSERT_TRUE(values.contains(panel)) << panel;
    EXPECT_NEAR(scale.value(e.num("cy")), values.at(panel)[level - 1], 0.01 * scale.per_pixel());
    drawn[panel].push_back({e.num("cx"), e.num("cy")});
    if (e.attr.at("class") == "point marked") {
      ++marked;
      EXPECT_TRUE((panel == "B" && level == 3) || (panel != "B" && level == 1)) << panel << level;
    }
  }
  // One marked point per panel, as each has a single series and a marked level.
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(drawn.size(), 2u);
  // Levels left to right, each polyline through its panel's points in order.
  const std::vector<Element> lines = of_class(all, "series");
  ASSERT_EQ(lines.size(), 2u);
  for (const Element& line : lines) {
    std::vector<std::pair<double, double>> points;
    std::string list = line.attr.at("points");
    const std::regex pair(R"(([-0-9.]+),([-0-9.]+))");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), pair);
         it != std::sregex_iterator(); ++it)
      points.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    // The map is sorted by key, so its first entry is the panel whose key begins with "A", the one
    // with two points.
    const auto& circles = points.size() == 2 ? drawn.begin()->second : drawn.at("B");
    ASSERT_EQ(points.size(), circles.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
      EXPECT_NEAR(points[k].first, circles[k].first, 0.01);
      EXPECT_NEAR(points[k].second, circles[k].second, 0.01);
      if (k > 0) {
        EXPECT_GT(points[k].first, points[k - 1].first);
      }
    }
  }
}

TEST(SvgPlot, ErrorBarsAndTheReferenceOnTheSameScale) {
  const std::vector<Element> all = elements(svg_line_plot(two_panels()));
  const Scale scale = scale_of(all);
  const std::vector<Element> bars = of_class(all, "error-bar");
  // In drawing order: both levels of the first panel, then the three of the second.
  const double centre[] = {14, 12, 10, 13, 16};
  const double half[] = {0.5, 0.5, 1, 1, 1};
  ASSERT_EQ(bars.size(), 5u);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    EXPECT_NEAR(scale.value(bars[k].num("y1")), centre[k] - half[k], 0.01 * scale.per_pixel());
    EXPECT_NEAR(scale.value(bars[k].num("y2")), centre[k] + half[k], 0.01 * scale.per_pixel());
    // Both ends are written from the same x, so the texts agree exactly and no tolerance is
    // needed.
    EXPECT_EQ(bars[k].num("x1"), bars[k].num("x2"));
  }
  const std::vector<Element> references = of_class(all, "reference");
  // The legend's sample of the reference has the class "legend-line" and is not counted.
  ASSERT_EQ(references.size(), 2u);  // one through each panel
  for (const Element& line : references) {
    EXPECT_NEAR(scale.value(line.num("y1")), 13, 0.01 * scale.per_pixel());
    EXPECT_EQ(line.num("y1"), line.num("y2"));
    EXPECT_TRUE(line.attr.contains("stroke-dasharray"));
  }
  // The scale holds the bars: 9 to 17 in steps of 2, or wider.
  EXPECT_LE(scale.value(of_class(all, "tick").front().num("y1")), 9);
}

TEST(SvgPlot, TitlesAndLabelsAreTextAndEscaped) {
  const std::string svg = svg_line_plot(two_panels());
  // The drawing writes no such tags of its own, so finding one would mean that an input text got
  // through unescaped.
  EXPECT_EQ(svg.find("<b>"), std::string::npos);
  EXPECT_EQ(svg.find("<script>"), std::string::npos);
  EXPECT_EQ(svg.find("<GATE>"), std::string::npos);
  const std::vector<Element> all = elements(svg);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().tag, "svg");
  EXPECT_EQ(all.front().attr.at("role"), "img");
  const std::string escaped = "Main effects &lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/b&gt;";
  ASSERT_EQ(of_class(all, "plot-title").size(), 1u);
  EXPECT_EQ(of_class(all, "plot-title")[0].text, escaped);
  for (const Element& e : all)
    if (e.tag == "title") {
      EXPECT_EQ(e.text, escaped);
    }
  std::vector<std::string> axis;
  for (const Element& e : of_class(all, "axis-label")) axis.push_back(e.text);
  // The vertical axis is written before the panels and the horizontal label after them, which
  // fixes this order.
  EXPECT_EQ(axis, (std::vector<std::string>{"S/N ratio (dB)", "Factor level"}));
  std::vector<std::string> levels;
  for (const Element& e : of_class(all, "level-label")) levels.push_back(e.text);
  EXPECT_EQ(levels, (std::vector<std::string>{"A1", "A2", "B1", "B2", "B3"}));
  EXPECT_EQ(of_class(all, "panel-subtitle")[0].text, "&lt;GATE&gt;");
}

// A plot with one value in it still has a scale around it, and no error bars when none are
// given.
TEST(SvgPlot, OneFlatPanel) {
  LinePlot plot;
  plot.id = "flat";
  PlotPanel panel;
  panel.key = "C";
  panel.level_labels = {"C1", "C2", "C3"};
  // The three values are equal and there is neither a reference nor an error, so the range to be
  // scaled has no extent; converting heights to values needs at least two different ticks all the
  // same.
  panel.series.push_back({"", {5, 5, 5}, {}});
  plot.panels = {panel};
  const std::vector<Element> all = elements(svg_line_plot(plot));
  const Scale scale = scale_of(all);
  EXPECT_TRUE(of_class(all, "error-bar").empty());
  // marked_level keeps its default of 0, so all three points have the plain class.
  EXPECT_TRUE(of_class(all, "point marked").empty());
  EXPECT_EQ(of_class(all, "point").size(), 3u);
  for (const Element& e : of_class(all, "point"))
    EXPECT_NEAR(scale.value(e.num("cy")), 5, 0.01 * scale.per_pixel());
}

// Two series: with an offset their points at a level stand that far apart, centred on
// the level where they stand without one, and each line runs through its own points.
TEST(SvgPlot, TheSeriesOffsetKeepsEqualPointsApart) {
  LinePlot plot;
  plot.id = "plot-offset";
  PlotPanel panel;
  panel.key = "B";
  panel.level_labels = {"B1", "B2", "B3"};
  // The series cross at the second level, where both values are 2 and the points would cover each
  // other without an offset.
  panel.series = {{"A1", {1, 2, 3}, {}}, {"A2", {3, 2, 1}, {}}};
  plot.panels = {panel};
  // Draws the plot anew on each call and collects the x of the points by series and level, both as
  // the text of the attributes. The legend's circles have no data-series.
  const auto x_of = [](const LinePlot& p) {
    std::map<std::pair<std::string, std::string>, double> x;
    for (const Element& e : elements(svg_line_plot(p)))
      if (e.tag == "circle" && e.attr.contains("data-series"))
        x[{e.attr.at("data-series"), e.attr.at("data-level")}] = e.num("cx");
    return x;
  };
  const auto together = x_of(plot);
  plot.series_offset = 10;
  const auto apart = x_of(plot);
  for (const char* level : {"1", "2", "3"}) {
    EXPECT_EQ(together.at({"1", level}), together.at({"2", level}));
    EXPECT_NEAR(apart.at({"2", level}) - apart.at({"1", level}), 10, 0.01);
    // The first level stands at 70 + 18 = 88, so an offset of 10 puts its points at 83 and 93,
    // whose mean is 88 again.
    EXPECT_NEAR((apart.at({"1", level}) + apart.at({"2", level})) / 2, together.at({"1", level}),
                0.01);
  }
  const std::vector<Element> lines = of_class(elements(svg_line_plot(plot)), "series");
  ASSERT_EQ(lines.size(), 2u);
  // The second series begins at x = 93, a whole number, so its integer form is how the list of
  // points must start.
  EXPECT_TRUE(lines[1].attr.at("points").starts_with(
      std::to_string(static_cast<int>(apart.at({"2", "1"})))));
}

// The decimals of the doubles themselves decide: 0.005 is 0.005000000000000000104 and rounds
// up, 0.015 is 0.01499999999999999944 and rounds down, 1.005 is 1.00499999999999989; 0.125
// and 0.375 are exact ties and go to the even digit.
TEST(SvgNumber, RoundsTheBinaryValueToTwoDecimals) {
  // The cases reach each way through the rounding: values that round to zero with either sign,
  // near and exact ties, decimals with zeros to strip, and from 1e13 upwards the branch that uses
  // to_chars. That limit itself already belongs to the second branch.
  const struct {
    double v;
    const char* text;
  } cases[] = {{0.0, "0"},          {-0.0, "0"},       {-0.004, "0"},      {0.005, "0.01"},
               {-0.005, "-0.01"},   {0.015, "0.01"},   {0.025, "0.03"},    {1.005, "1"},
               {0.125, "0.12"},     {0.375, "0.38"},   {-0.125, "-0.12"},  {12.5, "12.5"},
               {100, "100"},        {0.1 + 0.2, "0.3"}, {-1234.5678, "-1234.57"},
               {268.004, "268"},    {1e13, "10000000000000"}, {-2.5e15, "-2500000000000000"}};
  // Compares the text and not a number, since trailing zeros and "-0" would be lost in a
  // comparison of doubles.
  for (const auto& c : cases) EXPECT_EQ(svg_number(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace robust
