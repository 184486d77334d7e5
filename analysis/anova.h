// Factor-level averages, the analysis of variance, the additivity verdict and Table 4.6
// (file 6).
//
// The steps are plain functions over the run state's records, in the order the phase runs
// them: level averages and OVMEAN, sums of squares and the error, the additivity ratio and
// its verdict, the contributions, and (after the pooling messages) the F ratios and standard
// errors. A zero divisor on the way ends the run with "Division by zero".
#pragma once

#include <array>
#include <string>

#include "core/report_files.h"
#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

class Console;

using SnVector = std::array<float, kExperiments + 1>;  // SNVAL(1..18)

// FACTLABEL(f): the letter, "." and the 12-character description.
std::string factor_label(const FactorRecord& factor);

// The header of Table 4.6 and the factor labels FACTLABEL(1..8).
void write_anova_header(const FactorSet& factors, const Response& response, Anova& anova,
                        ReportFiles& files);

// The average of SNVAL over the experiments of L18 column c (1..8) at level l (1..3; column 1
// has levels 1 and 2 only).
float column_average(const SnVector& SNVAL, int c, int l);
// The average over the experiments with column 1 at level a (1, 2) and column 2 at level b.
float interaction_cell(const SnVector& SNVAL, int a, int b);

// MFCT for every slot, the interaction cells, OVMEAN, level 0 and the neutral slots.
void compute_level_averages(const FactorSet& factors, const SnVector& SNVAL, Anova& anova);
// FACTSQ, DOF and MEANSQ of every factor; TOTSUMSQ, TOTFACTSQ, DOFERR and ERRSQ.
void compute_variance(const FactorSet& factors, const SnVector& SNVAL, Anova& anova);
// ADDRATIO = |ERRSQ| / (DOFERR * TOTFACTSQ).
void compute_additivity_ratio(Anova& anova);
// EFFPCT of every factor.
void compute_contributions(const FactorSet& factors, Anova& anova);
// MEANERRSQ, FRATIO and LEVSE of every factor.
void compute_error_terms(const FactorSet& factors, Anova& anova);

enum class Verdict { kExcellent, kPoor, kFailure };
// Excellent up to 0.1, poor up to 0.25, failure above (single-precision limits).
Verdict additivity_verdict(float ADDRATIO);

// The whole phase up to the contributions, with its trace (console and file 7) and the
// verdict with its wait; throws EarlyEnd after the failure verdict's wait.
void run_anova(const FactorSet& factors, const SnSummary& sn, Anova& anova, Console& console,
               ReportFiles& files);

// Rows and footer of Table 4.6 (after the pooling step).
void write_anova_rows(const FactorSet& factors, const Anova& anova, Printer& out);
void write_anova_table(const FactorSet& factors, const Anova& anova, ReportFiles& files);

}  // namespace robust
