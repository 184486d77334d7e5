// The interaction of the factors on L18 columns 1 and 2, which the array estimates without
// giving it a column: the six pairs of their levels, three experiments each, are balanced
// against every other column. It exists when factor 1 has two levels, so that it runs on
// column 1 and factor 2 on column 2.
//
// Over a per-experiment value v (the S/N ratio, or an experiment's mean):
//   cell(a, b) = the average of v over the three experiments at level a of factor 1 and
//                level b of factor 2,
//   SS_AB = 3 * sum over the six cells of (cell(a, b) - row(a) - column(b) + mean)^2,
// with row(a) and column(b) the level averages of the two factors and mean the average of
// all 18; 2 degrees of freedom. This equals the cells' sum of squares less the two factors'.
#pragma once

#include <array>

#include "analysis/response_table.h"
#include "analysis/statistics_input.h"

namespace robust {

inline constexpr int kInteractionDof = 2;  // (2 - 1) * (3 - 1)
inline constexpr int kCellExperiments = 3;

// cell[a][b] for a = 1, 2 and b = 1..3 (element 0 unused).
using InteractionCells = std::array<std::array<double, 4>, 3>;
// The sums of v over each cell, sum[a - 1][b - 1].
using CellSums = std::array<std::array<double, 3>, 2>;

// Factor 1 has two levels and factor 2 exists.
bool interaction_estimable(const StatisticsInput& input);

// The six cell averages of `value`; all 0 when the interaction is not estimable.
InteractionCells interaction_cells(const StatisticsInput& input, const ExperimentValues& value);

// SS_AB from the six cell sums, three experiments each.
double interaction_sum_of_squares(const CellSums& sum);

// SS_AB of `value`; 0 when the interaction is not estimable.
double interaction_sum_of_squares(const StatisticsInput& input, const ExperimentValues& value);

}  // namespace robust
