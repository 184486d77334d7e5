#include "analysis/anova.h"

namespace robust {

void write_anova_header(const FactorSet&, const Response&, Anova&, ReportFiles&) {}
void compute_level_averages(const FactorSet&, const std::array<float, kExperiments + 1>&, Anova&) {}
void compute_variance(const FactorSet&, const std::array<float, kExperiments + 1>&, Anova&) {}
void compute_contributions(const FactorSet&, Anova&) {}
void compute_error_terms(const FactorSet&, Anova&) {}
Verdict additivity_verdict(float) { return Verdict::kExcellent; }
void run_anova(const FactorSet&, const SnSummary&, Anova&, Console&, ReportFiles&) {}
void write_anova_table(const FactorSet&, const Anova&, ReportFiles&) {}

}  // namespace robust
