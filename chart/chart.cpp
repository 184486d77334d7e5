#include "chart/chart.h"

namespace robust {

void draw_chart(const FactorSet&, const Anova&, const Optimum&, Console&) {}
void leave_graphics_mode(Console&) {}

}  // namespace robust
