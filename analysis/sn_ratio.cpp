#include "analysis/sn_ratio.h"

namespace robust {

ExperimentSn experiment_sn(SnType, const float*, float) { return {0.0f, 0.0f}; }
void write_summary_header(const FactorSet&, const Response&, ReportFiles&) {}
void run_sn_summary(SnType, const PlanCoding&, const Response&, const Observations&, SnSummary&,
                    Console&, ReportFiles&) {}

}  // namespace robust
