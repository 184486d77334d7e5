// The factor-effect chart, drawn on the program's own 640 x 200 two-colour surface and shown
// on the terminal.
#pragma once

#include "core/run_state.h"

namespace robust {

class Console;

// Draws the chart, shows it and waits for a fresh key. The screen stays in "graphics mode"
// (the alternate screen on a terminal) until leave_graphics_mode().
void draw_chart(const FactorSet& factors, const Anova& anova, const Optimum& optimum,
                Console& console);

// The switch back to the 80-column text screen; nothing visible when no chart was drawn.
void leave_graphics_mode(Console& console);

}  // namespace robust
