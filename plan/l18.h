// The L18 orthogonal array, its level coding, and the assignment of factors to columns.
#pragma once

#include <array>

#include "core/run_state.h"

namespace robust {

// L(j, c), the level 1..3 of column c in experiment j (both 1-based; row and column 0 unused).
extern const std::array<std::array<int, kColumns + 1>, kExperiments + 1> kL18;

// Completes the factor records (third level text of a two-level first factor, FCOL, DOF, NPL)
// and fills LCODE and LNUM. Cannot fail.
void set_up_plan(FactorSet& factors, PlanCoding& plan);

// LNUM(j, FCOL(f)): the level of factor f in experiment j; 0 when f has no column.
int level_of(const FactorSet& factors, const PlanCoding& plan, int f, int j);

}  // namespace robust
