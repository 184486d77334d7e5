// The run sheet BASE-plan.html (--plan --html): the page to take to the experiments before
// any data exists. First the study, the factors and their levels and how to use the sheet;
// then, on a page of its own, the sheet: a heading to fill in at the machine (the response
// and its unit, the date, the operator, the machine) and the 18 experiments of the L18 array
// in the order to run them, a random order from a seed that the page prints, so that the
// same seed gives the same sheet again (results/run_order.h). Each row holds its run order,
// its experiment number, the level of every factor (its text and, apart, its number), an
// empty cell for each observation and one for remarks.
//
// One self-contained UTF-8 file: the styles of the report page and the sheets' own
// (results/sheet_parts.h), no script, nothing fetched; every text of the parameter file and
// the response is escaped. Printed, two pages of A4 turned sideways.
#pragma once

#include <cstdint>
#include <string>

#include "core/build_config.h"
#include "core/run_state.h"

namespace robust {

struct PlanSheet {
  const FactorSet& factors;  // accepted, with its plan set up
  const PlanCoding& plan;
  int observations;  // empty cells per experiment, 1 to 10
  std::uint64_t seed;
  std::string date;  // when the report files were written: MM-DD-YYYY, HH:MM:SS
  std::string time;
  std::string response = {};  // the response and its unit (--response); "": a blank line
};

// BASE-plan.html.
std::string plan_page_file_name(const std::string& base_name);

std::string plan_page(const BuildConfig& config, const PlanSheet& sheet);

// Writes the page beside the report files, under a temporary name renamed into place when
// complete. Fatal "Cannot write BASE-plan.html: <reason>"; an earlier page then stays.
void write_plan_page(const BuildConfig& config, const PlanSheet& sheet);

}  // namespace robust
