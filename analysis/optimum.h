// The optimum levels, Table 4.9 (file 9), the optimum-levels text and the chart's range.
#pragma once

#include "core/build_config.h"
#include "core/report_files.h"
#include "core/run_state.h"

namespace robust {

class Console;

void write_effects_header(const Response& response, ReportFiles& files);

// OPTLEVEL and OPTMARK of every factor.
void choose_optimum_levels(const FactorSet& factors, Anova& anova, Optimum& optimum);
// The optimum-levels text for file 7 (empty for numbers of factors the build does not report).
std::string optimum_text(const BuildConfig& config, const FactorSet& factors, const Anova& anova);
// MAXFACT and MINFACT, symmetric about OVMEAN.
void compute_chart_range(const FactorSet& factors, const Anova& anova, Optimum& optimum);

// The whole phase: levels, Table 4.9 rows, the optimum-levels line, OPTTEXT, and the chart
// range when GRAPHIC is set.
void run_optimum(const BuildConfig& config, bool graphic, const FactorSet& factors, Anova& anova,
                 Optimum& optimum, Console& console, ReportFiles& files);

}  // namespace robust
