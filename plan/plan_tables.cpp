#include "plan/plan_tables.h"

namespace robust {

void write_plan_headers(const BuildConfig&, const FactorSet&, ReportFiles&) {}
void write_plan_rows(const BuildConfig&, const FactorSet&, const PlanCoding&, int, ReportFiles&) {}
void close_plan_tables(const BuildConfig&, const FactorSet&, ReportFiles&) {}

}  // namespace robust
