// Which factors could be pooled into the error, on the console and in report file 8.
//
// The analysis never pools: the error term stays the unpooled one, and the report only says
// which factors could have been pooled.
#pragma once

#include <cstdint>

#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

// True when a contribution of `effpct` percent may be pooled with `nf` factors: below 5 %,
// or below 30 / nf % (the quotient in single precision).
bool is_poolable(std::int32_t effpct, int nf);

// POOLABLE of every factor and POOLPOSSIBLE.
Pooling mark_poolable(const FactorSet& factors, const Anova& anova);

// The phase: marks the poolable factors, computes the error terms (MEANERRSQ, FRATIO, LEVSE)
// and writes the pooling report to the console and to `file` (file 8).
void run_pooling(const FactorSet& factors, Anova& anova, Pooling& pooling, Printer& console,
                 Printer& file);

// The end of Table 4.6 (file 6), after write_anova_rows (anova.h): the error line, the
// why-no-pooling line when pooling was possible, and an empty line.
void write_pooling_footer(const Anova& anova, const Pooling& pooling, Printer& out);

}  // namespace robust
