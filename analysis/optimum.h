// The optimum levels, Table 4.9 (file 9), the optimum-levels text and the chart's range.
//
// A factor's optimum level is the one with the highest average S/N ratio, whatever the S/N
// form; among equal averages the lowest-numbered level wins.
#pragma once

#include <string>

#include "core/build_config.h"
#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

// The header of Table 4.9.
void write_effects_header(const Response& response, Printer& table);

// OPTLEVEL of every factor.
void choose_optimum_levels(const FactorSet& factors, const Anova& anova, Optimum& optimum);
// The rows of Table 4.9 and its closing lines.
void write_effects_rows(const FactorSet& factors, const Anova& anova, const Optimum& optimum,
                        Printer& out);
// The optimum-levels line of file 9 (without its line end); empty for numbers of factors the
// build does not report.
std::string optimum_line(const BuildConfig& config, const FactorSet& factors,
                         const Optimum& optimum);
// The optimum-levels text for file 7 (empty for numbers of factors the build does not report).
std::string optimum_text(const BuildConfig& config, const FactorSet& factors,
                         const Optimum& optimum);
// MAXFACT and MINFACT: every level average with one standard error either side, made
// symmetric about OVMEAN.
void compute_chart_range(const FactorSet& factors, const Anova& anova, Optimum& optimum);

// The whole phase: levels, Table 4.9 rows (file 9), the optimum-levels line, OPTTEXT in the
// trace (file 7), and the chart range when GRAPHIC is set.
void run_optimum(const BuildConfig& config, bool graphic, const FactorSet& factors,
                 const Anova& anova, Optimum& optimum, Printer& console, Printer& table,
                 Printer& trace);

}  // namespace robust
