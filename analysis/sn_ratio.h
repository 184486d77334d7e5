// S/N ratios and means of the experiments, and Table 4.5 (file 5).
//
// From the stored observations d(k) = |YIDEAL - y| of one experiment:
//   smaller-the-better  -10 log10(MSD),            MSD = sum d*d / NOBS
//   larger-the-better   -10 log10(MSI),            MSI = sum 1/(d*d) / NOBS
//   nominal-the-best     10 log10(YMEAN*YMEAN / V), V = sum (d - YMEAN)^2 / (NOBS - 1)
//   the fourth form      10 log10(YMEAN)
// An experiment for which its form is undefined ends the run: "Illegal function call" for
// the logarithm of a value that is not positive, "Division by zero" for a zero divisor. The
// console says first which experiment it was and why (all at the ideal value, an observation
// of 0, a single observation or equal ones for nominal-the-best, a mean of 0).
#pragma once

#include <array>

#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

using ObservationRow = std::array<float, kMaxObservations + 1>;  // d(1..NOBS)

// The mean and S/N ratio of one experiment from its stored observations d(1..nobs).
struct ExperimentSn {
  float YMEAN;
  float SNVAL;
};
ExperimentSn experiment_sn(SnType type, const ObservationRow& d, int nobs);

// Why the S/N ratio of an experiment whose form failed (other than by an overflow) cannot be
// computed, decided on the stored observations: "OBSERVATION 2 IS 0", "ITS MEAN IS 0" ...
std::string sn_failure_reason(SnType type, const ObservationRow& d, int nobs);

// The header of Table 4.5.
void write_summary_header(const FactorSet& factors, const Response& response, Printer& table);
// Row i of Table 4.5: the level numbers of the eight columns, the mean as the response reads
// (|YIDEAL - YMEAN|) and the S/N ratio.
void write_summary_row(int i, const PlanCoding& plan, float YIDEAL, const SnSummary& sn,
                       Printer& out);
// Every experiment's mean and S/N ratio, each with its console and trace (file 7) line and its
// row of Table 4.5 (file 5) as soon as it is computed, then the table's closing lines.
void run_sn_summary(SnType type, const PlanCoding& plan, const Response& response,
                    const Observations& obs, SnSummary& sn, Printer& console, Printer& trace,
                    Printer& table);

}  // namespace robust
