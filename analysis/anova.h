// Factor-level averages, the analysis of variance, the additivity verdict and Table 4.6
// (file 6).
//
// The steps are plain functions that compute into the Anova record, in the order the phase
// runs them: level averages and OVMEAN, sums of squares and the error, the additivity ratio and
// its verdict, the contributions, and (after the pooling messages) the F ratios and standard
// errors. A zero divisor on the way ends the run with "Division by zero". The writers only
// read the record.
#pragma once

#include <array>
#include <string>

#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

using SnVector = std::array<float, kExperiments + 1>;  // SNVAL(1..18)

// FACTLABEL(f): the letter, "." and the 12-character description.
std::string factor_label(const FactorRecord& factor);
// FACTLABEL(1..8).
void label_factors(const FactorSet& factors, Anova& anova);

// The header of Table 4.6.
void write_anova_header(const Response& response, Printer& table);

// The average of SNVAL over the experiments of L18 column c (1..8) at level l (1..3; column 1
// has levels 1 and 2 only).
float column_average(const SnVector& SNVAL, int c, int l);
// The average over the experiments with column 1 at level a (1, 2) and column 2 at level b.
float interaction_cell(const SnVector& SNVAL, int a, int b);

// MFCT for every slot, the interaction cells, OVMEAN, level 0 and the neutral slots.
void compute_level_averages(const FactorSet& factors, const SnVector& SNVAL, Anova& anova);
// FACTSQ, DOF and MEANSQ of every factor; TOTSUMSQ, TOTFACTSQ, DOFERR and ERRSQ.
void compute_variance(const FactorSet& factors, const SnVector& SNVAL, Anova& anova);
// ADDRATIO = |ERRSQ| / (DOFERR * TOTFACTSQ) and its verdict.
void compute_additivity_ratio(Anova& anova);
// EFFPCT of every factor.
void compute_contributions(const FactorSet& factors, Anova& anova);
// MEANERRSQ, FRATIO and LEVSE of every factor.
void compute_error_terms(const FactorSet& factors, Anova& anova);

// True when ERRSQ came out below 0: single precision has lost the error (S/N ratios that
// spread little around a large mean), and the error, the F ratios and the verdict built on
// |ERRSQ| mean nothing.
bool precision_lost(const Anova& anova);

// Excellent up to 0.1, poor up to 0.25, failure above (single-precision limits).
Verdict additivity_verdict(float ADDRATIO);

// The phase up to the verdict: level averages, sums of squares, error and additivity ratio,
// with the trace on the console and in `trace` (file 7) and the error terms on the console.
void run_anova(const FactorSet& factors, const SnSummary& sn, Anova& anova, Printer& console,
               Printer& trace);
// The verdict block on the console, ending with the line that asks for the key: to proceed,
// or, after the failure verdict, to end the run.
void write_verdict(const Anova& anova, Printer& console);

// Rows of Table 4.6 and its footer up to the pooling report's lines, which
// write_pooling_footer (pooling.h) writes after it; both after the pooling step.
void write_anova_rows(const FactorSet& factors, const Anova& anova, Printer& out);

}  // namespace robust
