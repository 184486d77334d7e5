#include "chart/chart.h"

#include <cmath>
#include <string>

#include "chart/surface.h"
#include "chart/terminal_view.h"
#include "core/run_end.h"
#include "format/arith.h"
#include "terminal/console.h"

namespace robust {
namespace {

constexpr Site kRoundSite = "7000:0001";

// The geometry of the chart on the 640 x 200 surface, in pixels.
constexpr int kLeftMargin = 24;        // [X0] left of group 0
constexpr int kGroupsWidth = 570;      // what the groups share
constexpr int kMaxGroupSpacing = 140;
constexpr int kMeanY = 60;             // the height of OVMEAN and the mean points
constexpr int kBottomY = 120;          // of MINFACT (MAXFACT's is 0)
constexpr int kTickY = 135;            // the tick points under the levels
constexpr int kBarHalfWidth = 5;       // the ends of an error bar
constexpr int kMeanPoints = 6;         // points on the mean line of a group
// The text under it, in text columns.
constexpr int kLabelsWidth = 72;       // what the groups' level labels share
constexpr int kMaxLabelSpacing = 20;
constexpr float kLabelStart = 3.0f;    // before the first group's labels
constexpr float kLevelLabelStep = 2.0f;  // between the labels of one group
constexpr float kMarkerOffset = 6.0f;  // "A1" and "A2" after the last group

// The integer nearest to v, an exact half to the even neighbour, as a 16-bit value.
std::int16_t nearest(float v) { return round_to_int16(v, kRoundSite); }

// The positions of one group on the x axis.
struct GroupX {
  int x0 = 0;
  int x1 = 0;
  int x2 = 0;
};

GroupX group_x(int g, const ChartLayout& layout) {
  GroupX p;
  p.x0 = g * layout.group_spacing + kLeftMargin;
  p.x1 = p.x0 + layout.level_spacing;
  p.x2 = p.x0 + 2 * layout.level_spacing;
  return p;
}

// Groups past the factor slots report 0 levels, which draw_group draws as a three-point curve.
int group_levels(const FactorSet& factors, int g) {
  return g <= kFactorSlots ? factors.factor[g].NLEV : 0;
}

// Without a factor slot the error is 0, and the bar shrinks to a flat line.
float group_levse(const Anova& anova, int g) {
  return g <= kFactorSlots ? anova.row[g].LEVSE : 0.0f;
}

// The interaction groups NF + 1 and NF + 2 belong to the second factor, "B".
std::string group_label(const FactorSet& factors, const ChartLayout& layout, int g) {
  // Tested before the slot is read, since g can lie beyond the last factor.
  if (layout.two_level && g > factors.NF) return "B";
  return factors.factor[g].FLETTER;
}

void draw_group(Surface& s, int g, const GroupX& at, const GroupX& previous,
                const ChartLayout& layout, const FactorSet& factors, const Anova& anova,
                const Optimum& optimum) {
  const auto& M = anova.MFCT[g];
  const float ov = anova.OVMEAN;
  const float minf = optimum.MINFACT;
  const float se = group_levse(anova, g);
  const int y1 = chart_y(M[1], ov, minf);
  const int y2 = chart_y(M[2], ov, minf);
  const int y3 = chart_y(M[3], ov, minf);
  const int yt = chart_y(M[2] + se, ov, minf);
  const int yb = chart_y(M[2] - se, ov, minf);
  const bool last_interaction = layout.two_level && g == layout.groups;

  const int levels = group_levels(factors, g);
  if (levels == 2) {
    s.line(at.x0, y1, at.x1, y2, g);
  } else if (levels == 3 || levels == 0) {
    // The second interaction curve lies over the first, at the previous group's positions.
    const GroupX& p = last_interaction ? previous : at;
    s.line(p.x0, y1, p.x1, y2, g);
    s.line(p.x1, y2, p.x2, y3, g);
  }

  s.line(at.x1 - kBarHalfWidth, yt, at.x1 + kBarHalfWidth, yt, g);
  s.line(at.x1, yt, at.x1, yb, g);
  s.line(at.x1 - kBarHalfWidth, yb, at.x1 + kBarHalfWidth, yb, g);

  if (!last_interaction) {
    s.set_point(at.x0, kTickY);
    s.set_point(at.x1, kTickY);
    s.set_point(at.x2, kTickY);
  }
  for (int k = 0; k < kMeanPoints; ++k)
    s.set_point(at.x0 + k * layout.level_spacing, kMeanY);
}

void blank_line(Surface& s) { s.text(" ").end_line(); }

void print_scale(Surface& s, const ChartLayout& layout, const Optimum& optimum) {
  const int marker_column = nearest(static_cast<float>(layout.groups - 1) * layout.label_spacing +
                                    kMarkerOffset);
  blank_line(s);
  for (int r = 0; r <= 2; ++r) {
    const float half = static_cast<float>(2 - r) * layout.span / 2.0f;
    const float value = std::floor((half + optimum.MINFACT) * 10.0f) / 10.0f;
    s.text("  ").number(value).text(" dB").end_line();
    for (int k = 1; k <= 5; ++k) {
      if (layout.two_level && r == 0 && k == 1) {
        s.tab(marker_column).text("A1").end_line();
      } else if (layout.two_level && r == 1 && k == 5) {
        s.tab(marker_column).text("A2").end_line();
      } else {
        blank_line(s);
      }
    }
  }
}

void print_level_labels(Surface& s, const ChartLayout& layout, const FactorSet& factors) {
  const int last = layout.two_level ? layout.groups - 1 : layout.groups;
  // A letter of a UTF-8 parameter file takes one cell.
  const Encoding e = encoding_for(factors.utf8);
  float col = kLabelStart;
  for (int g = 1; g <= last; ++g) {
    const std::string label = group_label(factors, layout, g);
    col = col + layout.label_spacing;
    s.tab(nearest(col)).text(label + "1", e);
    s.tab(nearest(col + kLevelLabelStep)).text(label + "2", e);
    s.tab(nearest(col + 2.0f * kLevelLabelStep));
    if (!(g == 1 && layout.two_level)) s.text(label + "3", e);
  }
  s.text(" ").end_line();
}

}  // namespace

ChartLayout chart_layout(const FactorSet& factors, const Optimum& optimum) {
  ChartLayout layout;
  layout.two_level = factors.factor[1].NLEV == 2;
  layout.groups = factors.NF + (layout.two_level ? 2 : 0);
  const float groups = static_cast<float>(layout.groups);
  const auto groups_width = static_cast<float>(kGroupsWidth);
  layout.span = std::floor((optimum.MAXFACT - optimum.MINFACT) * 10.0f) / 10.0f;
  layout.group_spacing = nearest(min_int(kMaxGroupSpacing, nearest(groups_width / groups)));
  layout.level_spacing =
      nearest(groups_width / static_cast<float>(layout.groups * kMeanPoints));
  layout.label_spacing =
      min_int(kMaxLabelSpacing, nearest(static_cast<float>(kLabelsWidth) / groups));
  return layout;
}

std::int16_t chart_y(float v, float OVMEAN, float MINFACT) {
  const float spread = OVMEAN - MINFACT;
  if (spread == 0.0f) return kMeanY;
  const auto half_height = static_cast<float>(kBottomY - kMeanY);
  return nearest(static_cast<float>(kBottomY) -
                 std::fabs((v - MINFACT) / spread) * half_height);
}

void draw_chart_on(Surface& s, const FactorSet& factors, const Anova& anova,
                   const Optimum& optimum) {
  s.set_mode();
  s.clear();
  const ChartLayout layout = chart_layout(factors, optimum);
  GroupX previous;
  for (int g = 1; g <= layout.groups; ++g) {
    const GroupX at = group_x(g, layout);
    draw_group(s, g, at, previous, layout, factors, anova, optimum);
    previous = at;
  }
  print_scale(s, layout, optimum);
  print_level_labels(s, layout, factors);
  blank_line(s);
}

void draw_chart(const FactorSet& factors, const Anova& anova, const Optimum& optimum,
                std::optional<CellStyle> chosen, const AlternateScreen& screen,
                Console& console) {
  Surface surface;
  draw_chart_on(surface, factors, anova, optimum);
  show_surface(surface, chosen ? *chosen : cell_style_of_environment(), screen, console);
  console.wait_for_fresh_key();
}

}  // namespace robust
