#include "analysis/pooling.h"

namespace robust {

bool is_poolable(std::int32_t, int) { return false; }
void run_pooling(const FactorSet&, Anova&, Console&, ReportFiles&) {}
void write_pooling_footer(const Anova&, ReportFiles&) {}

}  // namespace robust
