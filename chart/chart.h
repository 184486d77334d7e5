// The factor-effect chart, drawn on the program's own 640 x 200 two-colour surface and shown
// on the terminal.
//
// One group per factor: the factor's level averages joined by lines, an error bar of one
// standard error around the level-2 average, three tick points under the levels and six
// points on the mean line; the S/N scale on the left and the level labels underneath. With a
// two-level factor 1 two more groups show the interaction cells of columns 1 and 2, the second
// drawn over the first and marked "A1" and "A2".
#pragma once

#include <cstdint>
#include <optional>

#include "chart/terminal_view.h"
#include "core/run_state.h"

namespace robust {

class AlternateScreen;
class Console;
class Surface;

// Draws the chart, shows it on `screen`, the console's graphics screen (the alternate screen
// on a terminal), in the cells `chosen` (--chart-braille, --chart-dots) or else those of the
// environment, and waits for a fresh key. The caller makes the screen before the chart and
// leaves it at the switch back to the 80-column text screen.
void draw_chart(const FactorSet& factors, const Anova& anova, const Optimum& optimum,
                std::optional<CellStyle> chosen, const AlternateScreen& screen,
                Console& console);

// The spacing of the chart, from the number of groups (the chart's own labels in brackets).
struct ChartLayout {
  int groups = 0;             // [G] NF, or NF + 2 with a two-level factor 1
  bool two_level = false;     // factor 1 has two levels
  float span = 0.0f;          // [SPAN] the S/N range, cut to one decimal
  int group_spacing = 0;      // [DX] in pixels
  int level_spacing = 0;      // [XS] in pixels
  float label_spacing = 0.0f;  // [W] in text columns
};

ChartLayout chart_layout(const FactorSet& factors, const Optimum& optimum);

// The height of the S/N value v: MAXFACT maps to 0, OVMEAN to 60, MINFACT to 120. When
// OVMEAN equals MINFACT (no spread at all) every value lies on the mean line.
std::int16_t chart_y(float v, float OVMEAN, float MINFACT);

// Steps 1 to 4 of the chart, on `surface`: set the mode, draw the groups, print the text.
void draw_chart_on(Surface& surface, const FactorSet& factors, const Anova& anova,
                   const Optimum& optimum);

}  // namespace robust
