// Tables 4.1 (file 1), 4.2 (file 2) and 4.3 (file 3): the factors and levels, the L18 array
// with the factor assignment, and the experimenter's log.
#pragma once

#include "core/build_config.h"
#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

// Where the three tables go: report files 1, 2 and 3.
struct PlanPrinters {
  Printer& factors;  // Table 4.1
  Printer& array;    // Table 4.2
  Printer& log;      // Table 4.3
};

// Table 4.1 whole, then the headers of Tables 4.2 and 4.3.
void write_plan_headers(const BuildConfig& config, const FactorSet& factors,
                        const PlanPrinters& out);
// The rows of experiment j in Tables 4.2 and 4.3.
void write_plan_rows(const BuildConfig& config, const FactorSet& factors, const PlanCoding& plan,
                     int j, const PlanPrinters& out);
// The closing lines of Tables 4.2 and 4.3.
void close_plan_tables(const BuildConfig& config, const FactorSet& factors,
                       const PlanPrinters& out);

}  // namespace robust
