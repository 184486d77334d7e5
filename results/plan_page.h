// The run sheet BASE-plan.html (--plan --html): the page to take to the experiments before
// any data exists. The factors and their levels, then the 18 experiments of the L18 array
// with the level text of every factor, an empty cell for each observation to be written in by
// hand, and the run order: a random order of the experiments from a seed that the page
// prints, so that the same seed gives the same sheet again (results/run_order.h).
//
// One self-contained UTF-8 file for A4 in one or two pages: the styles of the report page and
// its own, no script, nothing fetched; every text of the parameter file is escaped.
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
};

// BASE-plan.html.
std::string plan_page_file_name(const std::string& base_name);

std::string plan_page(const BuildConfig& config, const PlanSheet& sheet);

// Writes the page beside the report files, under a temporary name renamed into place when
// complete. Fatal "Cannot write BASE-plan.html: <reason>"; an earlier page then stays.
void write_plan_page(const BuildConfig& config, const PlanSheet& sheet);

}  // namespace robust
