// Which factors could be pooled into the error, on the console and in report file 8.
//
// The analysis never pools: the error term stays the unpooled one, and the report only says
// which factors could have been pooled.
#pragma once

#include <cstdint>

#include "core/report_files.h"
#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

class Console;

// True when a contribution of `effpct` percent may be pooled with `nf` factors: below 5 %,
// or below 30 / nf % (the quotient in single precision).
bool is_poolable(std::int32_t effpct, int nf);

// Sets POOLABLE of every factor and POOLPOSSIBLE.
void mark_poolable(const FactorSet& factors, Anova& anova);

// Sets POOLABLE and POOLPOSSIBLE, computes the error terms (MEANERRSQ, FRATIO, LEVSE) and
// writes the pooling report.
void run_pooling(const FactorSet& factors, Anova& anova, Console& console, ReportFiles& files);

// The footer lines of Table 4.6 that belong to the pooling report.
void write_pooling_footer(const Anova& anova, Printer& out);

}  // namespace robust
