#include "analysis/optimum.h"

namespace robust {

void write_effects_header(const Response&, ReportFiles&) {}
void choose_optimum_levels(const FactorSet&, Anova&, Optimum&) {}
std::string optimum_text(const BuildConfig&, const FactorSet&, const Anova&) { return {}; }
void compute_chart_range(const FactorSet&, const Anova&, Optimum&) {}
void run_optimum(const BuildConfig&, bool, const FactorSet&, Anova&, Optimum&, Console&, ReportFiles&) {}

}  // namespace robust
