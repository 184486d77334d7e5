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

// The integer nearest to v, an exact half to the even neighbour, as a 16-bit value.
std::int16_t nearest(float v) {
  const float r = std::nearbyint(v);
  if (!(r >= -32768.0f && r <= 32767.0f)) fatal(ErrorKind::kOverflow, "7000:0001");
  return static_cast<std::int16_t>(r);
}

// The positions of one group on the x axis.
struct GroupX {
  int x0 = 0;
  int x1 = 0;
  int x2 = 0;
};

GroupX group_x(int g, const ChartLayout& layout) {
  GroupX p;
  p.x0 = g * layout.DX + kChartLeftMargin;
  p.x1 = p.x0 + layout.XS;
  p.x2 = p.x0 + 2 * layout.XS;
  return p;
}

int group_levels(const FactorSet& factors, int g) {
  return g <= kFactorSlots ? factors.factor[g].NLEV : 0;
}

float group_levse(const Anova& anova, int g) {
  return g <= kFactorSlots ? anova.row[g].LEVSE : 0.0f;
}

// The interaction groups NF + 1 and NF + 2 belong to the second factor, "B".
std::string group_label(const FactorSet& factors, const ChartLayout& layout, int g) {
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
  const bool last_interaction = layout.two_level && g == layout.G;

  const int levels = group_levels(factors, g);
  if (levels == 2) {
    s.line(at.x0, y1, at.x1, y2, g);
  } else if (levels == 3 || levels == 0) {
    // The second interaction curve lies over the first, at the previous group's positions.
    const GroupX& p = last_interaction ? previous : at;
    s.line(p.x0, y1, p.x1, y2, g);
    s.line(p.x1, y2, p.x2, y3, g);
  }

  s.line(at.x1 - 5, yt, at.x1 + 5, yt, g);
  s.line(at.x1, yt, at.x1, yb, g);
  s.line(at.x1 - 5, yb, at.x1 + 5, yb, g);

  if (!last_interaction) {
    s.set_point(at.x0, kChartTickY);
    s.set_point(at.x1, kChartTickY);
    s.set_point(at.x2, kChartTickY);
  }
  for (int k = 0; k <= 5; ++k) s.set_point(at.x0 + k * layout.XS, kChartMeanY);
}

void blank_line(Surface& s) { s.text(" ").end_line(); }

void print_scale(Surface& s, const ChartLayout& layout, const Optimum& optimum) {
  const int marker_column =
      nearest(static_cast<float>(layout.G - 1) * layout.W + 6.0f);
  blank_line(s);
  for (int r = 0; r <= 2; ++r) {
    const float half = static_cast<float>(2 - r) * layout.SPAN / 2.0f;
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
  const int last = layout.two_level ? layout.G - 1 : layout.G;
  // A letter of a UTF-8 parameter file takes one cell.
  const Encoding e = encoding_for(factors.utf8);
  float col = 3.0f;
  for (int g = 1; g <= last; ++g) {
    const std::string label = group_label(factors, layout, g);
    col = col + layout.W;
    s.tab(nearest(col)).text(label + "1", e);
    s.tab(nearest(col + 2.0f)).text(label + "2", e);
    s.tab(nearest(col + 4.0f));
    if (!(g == 1 && layout.two_level)) s.text(label + "3", e);
  }
  s.text(" ").end_line();
}

}  // namespace

ChartLayout chart_layout(const FactorSet& factors, const Optimum& optimum) {
  ChartLayout layout;
  layout.two_level = factors.factor[1].NLEV == 2;
  layout.G = factors.NF + (layout.two_level ? 2 : 0);
  const float groups = static_cast<float>(layout.G);
  layout.SPAN = std::floor((optimum.MAXFACT - optimum.MINFACT) * 10.0f) / 10.0f;
  layout.DX = nearest(min_int(140, nearest(570.0f / groups)));
  layout.XS = nearest(570.0f / static_cast<float>(layout.G * 6));
  layout.W = min_int(20, nearest(72.0f / groups));
  return layout;
}

std::int16_t chart_y(float v, float OVMEAN, float MINFACT) {
  const float spread = OVMEAN - MINFACT;
  if (spread == 0.0f) return kChartMeanY;
  return nearest(120.0f - std::fabs((v - MINFACT) / spread) * 60.0f);
}

void draw_chart_on(Surface& s, const FactorSet& factors, const Anova& anova,
                   const Optimum& optimum) {
  s.set_mode();
  s.clear();
  const ChartLayout layout = chart_layout(factors, optimum);
  GroupX previous;
  for (int g = 1; g <= layout.G; ++g) {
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
