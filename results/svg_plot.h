// Line plots as inline SVG for the HTML page: one small panel per factor side by side on a
// shared vertical scale, the values at a factor's levels joined by lines.
//
// Every text of a plot is plain text here and escaped where it is written. The drawing keeps
// a structure that a reader (or a test) can measure: each plotted value is a
// <circle class="point" data-panel="KEY" data-series="S" data-level="L"> at its position, each
// tick of the vertical scale a <line class="tick"> with a <text class="tick-label"> that shows
// its value, each error bar a <line class="error-bar"> from the value minus to the value plus
// its half-width, the reference a dashed <line class="reference">, the marked level a point of
// class "point marked". The SVG has its own size in pixels and its own styles, so it draws
// the same inside the page and alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace robust {

struct PlotSeries {
  std::string name;            // in the legend; empty: no legend entry
  std::vector<double> value;   // one per level of the panel
  std::vector<double> error;   // half-width of an error bar per level; empty: no bars
};

struct PlotPanel {
  std::string key;                        // the data-panel attribute, e.g. the factor's letter
  std::string title;                      // above the panel: "A"
  std::string subtitle;                   // under the title: the factor's name
  std::vector<std::string> level_labels;  // under each level: "1", "2", "3"
  std::vector<std::string> level_texts;   // under the labels: the level texts
  std::vector<PlotSeries> series;
  int marked_level = 0;  // 1-based level whose points are marked (the optimum); 0: none
};

struct LinePlot {
  std::string id;       // prefix of the element ids inside the SVG
  std::string title;    // at the top
  std::string y_label;  // beside the vertical axis
  std::string x_label;  // under the panels
  std::optional<double> reference;  // a dashed horizontal line through every panel
  std::string reference_name;       // its legend entry
  std::string marked_name;          // the legend entry of a marked point
  std::string error_name;           // the legend entry of the error bars
  std::vector<PlotPanel> panels;
  double level_spacing = 40;  // pixels between two levels of a panel
  // Pixels between the points of two series at the same level, so that the markers of equal
  // values stay apart; 0 draws every series at the level itself.
  double series_offset = 0;
};

// The plot as one <svg> element.
std::string svg_line_plot(const LinePlot& plot);

// A coordinate as the plot writes it: rounded to two decimals as printf's %.2f rounds (the
// binary value exactly, a tie to even), without the zeros at the end, and "0" for a value
// that rounds to zero (no "-0").
std::string svg_number(double v);

}  // namespace robust
