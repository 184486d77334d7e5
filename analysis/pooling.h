// Which factors could be pooled into the error, on the console and in report file 8.
#pragma once

#include "core/report_files.h"
#include "core/run_state.h"

namespace robust {

class Console;

// True when a contribution of `effpct` percent may be pooled with `nf` factors.
bool is_poolable(std::int32_t effpct, int nf);

// Sets POOLABLE and POOLPOSSIBLE, computes the error terms (MEANERRSQ, FRATIO, LEVSE) and
// writes the pooling report.
void run_pooling(const FactorSet& factors, Anova& anova, Console& console, ReportFiles& files);

// The footer lines of Table 4.6 that belong to the pooling report (file 6).
void write_pooling_footer(const Anova& anova, ReportFiles& files);

}  // namespace robust
