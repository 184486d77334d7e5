// Factor-level averages, the analysis of variance, the additivity verdict and Table 4.6
// (file 6).
#pragma once

#include <array>

#include "core/report_files.h"
#include "core/run_state.h"

namespace robust {

class Console;

// The header of Table 4.6 and the factor labels FACTLABEL(1..8).
void write_anova_header(const FactorSet& factors, const Response& response, Anova& anova,
                        ReportFiles& files);

// Pure steps, testable from an SNVAL vector.
// MFCT for every slot, the interaction cells, OVMEAN, the neutral slots.
void compute_level_averages(const FactorSet& factors, const std::array<float, kExperiments + 1>& SNVAL,
                            Anova& anova);
// FACTSQ, DOF, MEANSQ, TOTSUMSQ, TOTFACTSQ, DOFERR, ERRSQ, ADDRATIO.
void compute_variance(const FactorSet& factors, const std::array<float, kExperiments + 1>& SNVAL,
                      Anova& anova);
// EFFPCT of every factor.
void compute_contributions(const FactorSet& factors, Anova& anova);
// MEANERRSQ, FRATIO and LEVSE of every factor.
void compute_error_terms(const FactorSet& factors, Anova& anova);

enum class Verdict { kExcellent, kPoor, kFailure };
Verdict additivity_verdict(float ADDRATIO);

// The whole phase with its trace (console and file 7) and the verdict with its wait; throws
// EarlyEnd after the failure verdict's wait.
void run_anova(const FactorSet& factors, const SnSummary& sn, Anova& anova, Console& console,
               ReportFiles& files);

// Rows and footer of Table 4.6 (after the pooling step).
void write_anova_table(const FactorSet& factors, const Anova& anova, ReportFiles& files);

}  // namespace robust
