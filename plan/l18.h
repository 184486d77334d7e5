// The L18 orthogonal array, its level coding, and the assignment of factors to columns.
//
// Column 1 has two levels, columns 2 to 8 have three. A two-level first factor takes column 1
// and factor f column f; with a three-level first factor every factor moves one column to the
// right, column 1 stays empty and factor 8 (then always a default factor) has no column.
#pragma once

#include <array>

#include "core/run_state.h"

namespace robust {

// L(j, c), the level 1..3 of column c in experiment j (both 1-based; row and column 0 unused).
extern const std::array<std::array<int, kColumns + 1>, kExperiments + 1> kL18;

// Completes the factor records (third level text of a two-level first factor, FCOL, DOF, NPL)
// and fills LCODE (L - 2: -1, 0, +1) and LNUM (the level number 1..3 taken back from LCODE).
// Expects a factor set accepted by the parameter file: factor 1 with two or three levels, the
// others with three. Cannot fail.
void set_up_plan(FactorSet& factors, PlanCoding& plan);

// LNUM(j, FCOL(f)): the level of factor f (1..8) in experiment j (1..18); 0 when f has no
// column.
int level_of(const FactorSet& factors, const PlanCoding& plan, int f, int j);

}  // namespace robust
