/*
 * Draws a line plot as SVG text, appending elements to a string in the order they are to be
 * painted. One vertical scale is worked out first from all the panels, the error bars and the
 * reference, and a Frame carries it to whatever turns a value into a height. The legend, the axis
 * and the panels are then written to a body, because the opening svg tag needs a width that is
 * known only after the legend is laid out. Coordinates computed from the layout go through one
 * rounding routine, so equal positions are written as equal text.
 */
#include "results/svg_plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "analysis/ieee_math.h"
#include "results/axis_scale.h"
#include "results/html_escape.h"

namespace robust {
namespace {

// The layout, in pixels: the vertical axis on the left, the title and the legend above the
// panels, the level labels and the axis label under them.
constexpr double kLeft = 70;
constexpr double kRight = 12;
constexpr double kGap = 12;          // between two panels
constexpr double kMinPanel = 84;     // the width of the narrowest panel
constexpr double kPanelPad = 18;     // from a panel's edge to its first and last level
constexpr double kTitleY = 20;
constexpr double kLegendY = 42;
constexpr double kPanelTitleY = 64;
constexpr double kPanelSubtitleY = 77;
constexpr double kTop = 88;          // the top of the plot area
constexpr double kPlotHeight = 180;
// 88 + 180 = 268, the height at which the scale's lowest value lies, since SVG's y grows
// downwards.
constexpr double kBottom = kTop + kPlotHeight;
// The 62 pixels under the plot area hold the level labels at 284, the level texts at 297 and the
// label of the horizontal axis at 320.
constexpr double kHeight = kBottom + 62;
constexpr double kCap = 4;           // half the width of an error bar's ends
constexpr double kCharWidth = 6.2;   // of the legend's 11-pixel text, for its layout

constexpr const char* kFont = "'DejaVu Sans', 'Liberation Sans', Arial, Helvetica, sans-serif";
constexpr const char* kSeriesColour[] = {"#1f4e79", "#b5452b", "#2e7d32", "#6a1b9a"};
constexpr const char* kTextColour = "#222";
constexpr const char* kFaint = "#e3e3e3";

const char* colour_of(std::size_t series) {
  // The colours start again after the fourth series, so any index is valid.
  return kSeriesColour[series % (sizeof kSeriesColour / sizeof *kSeriesColour)];
}

// Appends a coordinate: two decimals, which keeps a point within a hundredth of a pixel,
// without the zeros at the end, and 0 for a value that rounds to zero. Rounded as printf's
// %.2f rounds, exactly and to even on a tie: v * 100 = r + e exactly (e from Dekker's product,
// see ieee_math.h), and r's fraction alone decides unless it is one half.
void put_px(std::string& out, double v) {
  const double magnitude = std::fabs(v);
  // Written as a negation so that NaN takes this branch too, away from the integer conversion
  // below, which is undefined for it. Below the limit, v * 100 stays under 1e15, where a double
  // still holds halves exactly and the whole part fits 64 bits.
  if (!(magnitude < 1e13)) {  // not reached by a plot; exact by to_chars
    // The largest double has 309 digits before the point; with a sign, the point and two decimals
    // that is 313 characters.
    char text[400];
    // Two decimals are always written for a finite value, so stripping zeros stops at the point at
    // the latest: "10000000000000.00" loses its decimals but keeps the zeros of the whole number.
    char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2).ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    out.append(text, end);
    return;
  }
  const double r = magnitude * 100;
  const double e = product_error(magnitude, 100, r);
  const double whole = std::floor(r);
  const double fraction = r - whole;
  auto hundredths = static_cast<std::uint64_t>(whole);
  // 0.015 shows why e is needed: the product rounds to exactly 1.5, but e is negative, so the true
  // value lies below the tie and 1 stays, giving 0.01. For 0.125, r is 12.5 and e is 0, a real
  // tie, and the even 12 stays; for 0.375 the odd 37 goes up to 38.
  if (fraction > 0.5 || (fraction == 0.5 && (e > 0 || (e == 0 && hundredths % 2 == 1))))
    ++hundredths;
  // Returns before the sign is written, so -0.004 gives "0" and not "-0".
  if (hundredths == 0) {
    out += '0';
    return;
  }
  if (v < 0) out += '-';
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, hundredths / 100).ptr;
  const unsigned cents = static_cast<unsigned>(hundredths % 100);
  // 5 cents become ".05" and 50 become ".5": the tens digit is written even when it is 0, the last
  // digit only when it is not.
  if (cents != 0) {
    *end++ = '.';
    *end++ = static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) *end++ = static_cast<char>('0' + cents % 10);
  }
  out.append(digits, end);
}

std::string px(double v) { return svg_number(v); }

// Appends ` name="v"`, v a coordinate.
void put_coordinate(std::string& out, const char* name, double v) {
  out += ' ';
  out += name;
  out += "=\"";
  put_px(out, v);
  out += '"';
}

// `extra` is written as it stands and must begin with a space, since it follows the last attribute
// directly.
void put_line(std::string& out, const char* cls, double x1, double y1, double x2, double y2,
              std::string_view extra = "") {
  out += "<line class=\"";
  out += cls;
  out += '"';
  put_coordinate(out, "x1", x1);
  put_coordinate(out, "y1", y1);
  put_coordinate(out, "x2", x2);
  put_coordinate(out, "y2", y2);
  out += extra;
  out += "/>\n";
}

std::string line(const char* cls, double x1, double y1, double x2, double y2,
                 std::string_view extra = "") {
  std::string out;
  put_line(out, cls, x1, y1, x2, y2, extra);
  return out;
}

// The content is escaped here, so callers pass plain text; `attributes` is written raw and must
// begin with a space.
void put_text(std::string& out, double x, double y, std::string_view content,
              std::string_view attributes) {
  out += "<text";
  put_coordinate(out, "x", x);
  put_coordinate(out, "y", y);
  out += attributes;
  out += '>';
  out += html_escaped(content);
  out += "</text>\n";
}

std::string text(double x, double y, std::string_view content, std::string_view attributes) {
  std::string out;
  put_text(out, x, y, content, attributes);
  return out;
}

struct Frame {
  AxisScale scale;
  // The lowest value lands on kBottom and the highest on kTop. On a scale from 9 to 17, the value
  // 13 lies at 268 - 4 / 8 * 180 = 178. The scale must not be empty, or this divides by zero.
  double y(double v) const {
    return kBottom - (v - scale.low) / (scale.high - scale.low) * kPlotHeight;
  }
};

// The number of labels, not of values, sets the number of levels. With a spacing of 40, three
// levels need 2 * 40 + 36 = 116 pixels; two need 76 and are widened to 84.
double panel_width(const PlotPanel& panel, double spacing) {
  const double levels = static_cast<double>(panel.level_labels.size());
  return std::max(kMinPanel, (levels - 1) * spacing + 2 * kPanelPad);
}

// x of level k (0-based) in a panel starting at `left`.
double level_x(const PlotPanel& panel, double left, double spacing, std::size_t k) {
  const double levels = static_cast<double>(panel.level_labels.size());
  // Centres the levels when the minimum width leaves room: two levels at a spacing of 40 in 84
  // pixels get 22 on each side, so they stand at 22 and 62.
  const double pad = (panel_width(panel, spacing) - (levels - 1) * spacing) / 2;
  return left + pad + static_cast<double>(k) * spacing;
}

// x of series s (0-based) of the panel at level k, the panel starting at `left`.
double point_x(const LinePlot& plot, const PlotPanel& panel, double left, std::size_t k,
               std::size_t s) {
  // Spreads the series evenly about the level: with two series and an offset of 10 the shifts are
  // -5 and +5, and a single series is not shifted.
  const double shift =
      (static_cast<double>(s) - (static_cast<double>(panel.series.size()) - 1) / 2) *
      plot.series_offset;
  return level_x(panel, left, plot.level_spacing, k) + shift;
}

// Both ends of each error bar and the reference count as values, so that they too are within the
// range the scale is made from. A value without an error of its own enters twice, which does no
// harm.
AxisScale scale_of(const LinePlot& plot) {
  std::vector<double> values;
  if (plot.reference) values.push_back(*plot.reference);
  for (const PlotPanel& panel : plot.panels) {
    for (const PlotSeries& series : panel.series) {
      for (std::size_t k = 0; k < series.value.size(); ++k) {
        const double error = k < series.error.size() ? series.error[k] : 0.0;
        values.push_back(series.value[k] - error);
        values.push_back(series.value[k] + error);
      }
    }
  }
  return axis_scale(values);
}

// A marked point is larger and filled with the series' colour, the others are filled white.
// `attributes` follows the class directly and must begin with a space.
void put_marker(std::string& out, double x, double y, std::size_t series, bool marked,
                std::string_view attributes) {
  const char* colour = colour_of(series);
  out += marked ? "<circle class=\"point marked\"" : "<circle class=\"point\"";
  out += attributes;
  put_coordinate(out, "cx", x);
  put_coordinate(out, "cy", y);
  out += marked ? " r=\"5\" fill=\"" : " r=\"3.5\" fill=\"";
  out += marked ? colour : "#fff";
  out += "\" stroke=\"";
  out += colour;
  out += "\" stroke-width=\"1.6\"/>\n";
}

std::string vertical_axis(const LinePlot& plot, const Frame& frame) {
  // The texts inherit this group's stroke for the tick lines, which is why each of them sets
  // stroke="none"; otherwise the letters would be outlined.
  std::string out = "<g class=\"axis\" fill=\"" + std::string(kTextColour) + "\" stroke=\"#666\">\n";
  for (int k = 0; k < frame.scale.ticks(); ++k) {
    const double y = frame.y(frame.scale.tick(k));
    put_line(out, "tick", kLeft - 5, y, kLeft, y);
    put_text(out, kLeft - 8, y + 3.5, frame.scale.label(k),
             " class=\"tick-label\" stroke=\"none\" font-size=\"10.5\" text-anchor=\"end\"");
  }
  const double middle = kTop + kPlotHeight / 2;
  // The text is turned about its own anchor, so the 18 and the middle in rotate() must be the same
  // as in x and y.
  out += "<text class=\"axis-label\" x=\"18\" y=\"" + px(middle) + "\" transform=\"rotate(-90 18 " +
         px(middle) + ")\" stroke=\"none\" font-size=\"11.5\" text-anchor=\"middle\">" +
         html_escaped(plot.y_label) + "</text>\n";
  return out + "</g>\n";
}

// SVG paints later elements over earlier ones, so the order here matters: frame, grid and
// reference first, then error bars and lines, and the points of the panel's series in a loop of
// their own, so that no line of a later series covers them.
std::string panel_svg(const LinePlot& plot, const PlotPanel& panel, double left,
                      const Frame& frame) {
  const double width = panel_width(panel, plot.level_spacing);
  const double spacing = plot.level_spacing;
  const std::string key = html_escaped(panel.key);
  std::string out = "<g class=\"panel\" data-panel=\"" + key + "\">\n";
  out += "<rect class=\"frame\" x=\"" + px(left) + "\" y=\"" + px(kTop) + "\" width=\"" +
         px(width) + "\" height=\"" + px(kPlotHeight) + "\" fill=\"#fcfcfc\" stroke=\"#999\"/>\n";
  // Leaves out the first and the last tick: with five ticks, lines are drawn at the second, third
  // and fourth.
  for (int k = 1; k + 1 < frame.scale.ticks(); ++k) {
    const double y = frame.y(frame.scale.tick(k));
    put_line(out, "grid", left, y, left + width, y, " stroke=\"" + std::string(kFaint) + "\"");
  }
  if (plot.reference) {
    const double y = frame.y(*plot.reference);
    out += line("reference", left, y, left + width, y,
                " stroke=\"#555\" stroke-width=\"1.2\" stroke-dasharray=\"5 4\"");
  }
  for (std::size_t s = 0; s < panel.series.size(); ++s) {
    const PlotSeries& series = panel.series[s];
    // Stops at the shorter of the two lists, so a series without errors draws no bars and a
    // surplus error is ignored.
    for (std::size_t k = 0; k < series.error.size() && k < series.value.size(); ++k) {
      const double x = point_x(plot, panel, left, k, s);
      const double top = frame.y(series.value[k] + series.error[k]);
      const double bottom = frame.y(series.value[k] - series.error[k]);
      const std::string at = " data-series=\"" + std::to_string(s + 1) + "\" data-level=\"" +
                             std::to_string(k + 1) + "\"";
      out += "<g stroke=\"#777\" stroke-width=\"1.2\">\n";
      // Runs from the lower end to the upper one, so y1 belongs to the value minus the error; the
      // tests read the bar that way round.
      put_line(out, "error-bar", x, bottom, x, top, at);
      put_line(out, "error-cap", x - kCap, top, x + kCap, top);
      put_line(out, "error-cap", x - kCap, bottom, x + kCap, bottom);
      out += "</g>\n";
    }
    out += "<polyline class=\"series\" data-series=\"" + std::to_string(s + 1) + "\" points=\"";
    for (std::size_t k = 0; k < series.value.size(); ++k) {
      if (k) out += ' ';
      put_px(out, point_x(plot, panel, left, k, s));
      out += ',';
      put_px(out, frame.y(series.value[k]));
    }
    out += "\" fill=\"none\" stroke=\"";
    out += colour_of(s);
    out += "\" stroke-width=\"2\"";
    // The second and fourth series are dashed, so neighbouring series differ without colour too.
    // The legend uses the same rule and must be changed along with this one.
    out += s % 2 == 1 ? " stroke-dasharray=\"7 3\"/>\n" : "/>\n";
  }
  for (std::size_t s = 0; s < panel.series.size(); ++s) {
    const PlotSeries& series = panel.series[s];
    for (std::size_t k = 0; k < series.value.size(); ++k) {
      // marked_level counts from 1 while k counts from 0, so the default of 0 matches no point.
      const bool marked = static_cast<int>(k) + 1 == panel.marked_level;
      put_marker(out, point_x(plot, panel, left, k, s), frame.y(series.value[k]), s, marked,
                 " data-panel=\"" + key + "\" data-series=\"" + std::to_string(s + 1) +
                     "\" data-level=\"" + std::to_string(k + 1) + "\"");
    }
  }
  const double centre = left + width / 2;
  put_text(out, centre, kPanelTitleY, panel.title,
           " class=\"panel-title\" font-size=\"13\" font-weight=\"bold\" text-anchor=\"middle\"");
  put_text(out, centre, kPanelSubtitleY, panel.subtitle,
           " class=\"panel-subtitle\" font-size=\"10\" text-anchor=\"middle\"");
  for (std::size_t k = 0; k < panel.level_labels.size(); ++k) {
    // The labels stand at the level itself, without the shift of the series, and so in the middle
    // of a group of shifted points.
    const double x = level_x(panel, left, spacing, k);
    const bool marked = static_cast<int>(k) + 1 == panel.marked_level;
    put_text(out, x, kBottom + 16, panel.level_labels[k],
             std::string(" class=\"level-label\" font-size=\"11.5\" text-anchor=\"middle\"") +
                 (marked ? " font-weight=\"bold\"" : ""));
    if (k < panel.level_texts.size())
      put_text(out, x, kBottom + 29, panel.level_texts[k],
               " class=\"level-text\" font-size=\"8.5\" fill=\"#555\" text-anchor=\"middle\"");
  }
  return out + "</g>\n";
}

// The legend: one entry per named series, the marked point, the error bars, the reference;
// returns its width.
double legend_svg(const LinePlot& plot, std::string& out) {
  double x = kLeft;
  const double y = kLegendY;
  const auto label = [&](const std::string& name) {
    out += text(x + 26, y + 4, name, " font-size=\"11\"");
    // Moves past the symbol, the estimated text and a gap: "overall mean" takes 26 + 12 * 6.2 + 18
    // = 118.4 pixels. The estimate counts the bytes of the name.
    x += 26 + kCharWidth * static_cast<double>(name.size()) + 18;
  };
  out += "<g class=\"legend\">\n";
  // The names come from the first panel alone, so the panels should list their series in the same
  // order. The conditional yields a temporary copy, which the reference keeps alive to the end of
  // the function.
  const std::vector<PlotSeries>& series =
      plot.panels.empty() ? std::vector<PlotSeries>{} : plot.panels.front().series;
  for (std::size_t s = 0; s < series.size(); ++s) {
    if (series[s].name.empty()) continue;
    out += line("legend-line", x, y, x + 20, y,
                " stroke=\"" + std::string(colour_of(s)) + "\" stroke-width=\"2\"" +
                    (s % 2 == 1 ? " stroke-dasharray=\"7 3\"" : ""));
    out += "<circle cx=\"" + px(x + 10) + "\" cy=\"" + px(y) + "\" r=\"3.5\" fill=\"#fff\" stroke=\"" +
           colour_of(s) + "\" stroke-width=\"1.6\"/>\n";
    label(series[s].name);
  }
  if (!plot.marked_name.empty()) {
    out += "<circle cx=\"" + px(x + 10) + "\" cy=\"" + px(y) + "\" r=\"5\" fill=\"" +
           colour_of(0) + "\" stroke=\"" + colour_of(0) + "\"/>\n";
    label(plot.marked_name);
  }
  if (!plot.error_name.empty()) {
    out += "<g stroke=\"#777\" stroke-width=\"1.2\">\n" + line("legend-bar", x + 10, y - 7, x + 10, y + 7) +
           line("legend-bar", x + 6, y - 7, x + 14, y - 7) +
           line("legend-bar", x + 6, y + 7, x + 14, y + 7) + "</g>\n";
    label(plot.error_name);
  }
  // Needs the reference itself as well as its name, while the marked point and the error bars are
  // listed by name alone, whether or not a panel draws any.
  if (plot.reference && !plot.reference_name.empty()) {
    out += line("legend-line", x, y, x + 20, y,
                " stroke=\"#555\" stroke-width=\"1.2\" stroke-dasharray=\"5 4\"");
    label(plot.reference_name);
  }
  out += "</g>\n";
  return x - kLeft;
}

}  // namespace

std::string svg_number(double v) {
  std::string out;
  put_px(out, v);
  return out;
}

std::string svg_line_plot(const LinePlot& plot) {
  const Frame frame{scale_of(plot)};
  double panels_width = 0;
  for (const PlotPanel& panel : plot.panels)
    panels_width += panel_width(panel, plot.level_spacing) + kGap;
  // Takes off the gap after the last panel. Without panels the difference is -12, which is raised
  // to 0.
  panels_width = std::max(0.0, panels_width - kGap);

  std::string body;
  const double legend_width = legend_svg(plot, body);
  // The wider of panels and legend decides, rounded up to whole pixels. Panels of two and three
  // levels take 84 + 12 + 116 = 212; a legend of 398.6 beside them gives ceil(70 + 398.6 + 12) =
  // 481.
  const double width = std::ceil(kLeft + std::max(panels_width, legend_width) + kRight);
  body += vertical_axis(plot, frame);
  double left = kLeft;
  for (const PlotPanel& panel : plot.panels) {
    body += panel_svg(plot, panel, left, frame);
    // Must advance by the same step as the sum above, or the panels would no longer fit the
    // computed width.
    left += panel_width(panel, plot.level_spacing) + kGap;
  }
  body += text(kLeft + panels_width / 2, kHeight - 10, plot.x_label,
               " class=\"axis-label\" font-size=\"11.5\" text-anchor=\"middle\"");

  const std::string id = html_escaped(plot.id);
  // aria-labelledby points to the title element by an id built from the plot's, so plots on one
  // page need different ids.
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" id=\"" + id +
                    "\" role=\"img\" aria-labelledby=\"" + id + "-title\" width=\"" + px(width) +
                    "\" height=\"" + px(kHeight) + "\" viewBox=\"0 0 " + px(width) + " " +
                    px(kHeight) + "\" font-family=\"" + kFont + "\" fill=\"" + kTextColour +
                    "\">\n";
  out += "<title id=\"" + id + "-title\">" + html_escaped(plot.title) + "</title>\n";
  out += "<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  out += text(kLeft, kTitleY, plot.title,
              " class=\"plot-title\" font-size=\"14\" font-weight=\"bold\"");
  return out + body + "</svg>\n";
}

}  // namespace robust
