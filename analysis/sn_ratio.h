// S/N ratios and means of the experiments, and Table 4.5 (file 5).
#pragma once

#include "core/report_files.h"
#include "core/run_state.h"

namespace robust {

class Console;

// The mean and S/N ratio of one experiment from its stored observations d(1..nobs).
struct ExperimentSn {
  float YMEAN;
  float SNVAL;
};
ExperimentSn experiment_sn(SnType type, const float* d, float nobs);

void write_summary_header(const FactorSet& factors, const Response& response,
                          ReportFiles& files);
// Every experiment's mean and S/N ratio, their console and file-7 lines and Table 4.5 rows,
// then the table's closing lines.
void run_sn_summary(SnType type, const PlanCoding& plan, const Response& response,
                    const Observations& obs, SnSummary& sn, Console& console,
                    ReportFiles& files);

}  // namespace robust
