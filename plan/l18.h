// The L18 orthogonal array, its level coding, and the assignment of factors to columns.
//
// Column 1 has two levels, columns 2 to 8 have three. A two-level first factor takes column 1
// and factor f column f; with a three-level first factor every factor moves one column to the
// right, column 1 stays empty and factor 8 (then always a default factor) has no column.
#pragma once

#include <array>
#include <span>

#include "core/run_state.h"

namespace robust {

using L18Array = std::array<std::array<int, kColumns + 1>, kExperiments + 1>;

// L(j, c), the level 1..3 of column c in experiment j (both 1-based; row and column 0 unused).
inline constexpr L18Array kL18{{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},  // row 0 unused
    {0, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 1, 1, 2, 2, 2, 2, 2, 2},
    {0, 1, 1, 3, 3, 3, 3, 3, 3},
    {0, 1, 2, 1, 1, 2, 2, 3, 3},
    {0, 1, 2, 2, 2, 3, 3, 1, 1},
    {0, 1, 2, 3, 3, 1, 1, 2, 2},
    {0, 1, 3, 1, 2, 1, 3, 2, 3},
    {0, 1, 3, 2, 3, 2, 1, 3, 1},
    {0, 1, 3, 3, 1, 3, 2, 1, 2},
    {0, 2, 1, 1, 3, 3, 2, 2, 1},
    {0, 2, 1, 2, 1, 1, 3, 3, 2},
    {0, 2, 1, 3, 2, 2, 1, 1, 3},
    {0, 2, 2, 1, 2, 3, 1, 3, 2},
    {0, 2, 2, 2, 3, 1, 2, 1, 3},
    {0, 2, 2, 3, 1, 2, 3, 2, 1},
    {0, 2, 3, 1, 3, 2, 3, 1, 2},
    {0, 2, 3, 2, 1, 3, 1, 2, 3},
    {0, 2, 3, 3, 2, 1, 2, 3, 1},
}};

// A list of experiment numbers, in experiment order: those of the array that run a column at
// a level, or a pair of columns at a pair of levels.
struct ExperimentList {
  std::array<int, kExperiments> experiment{};
  int count = 0;

  std::span<const int> numbers() const {
    return {experiment.data(), static_cast<std::size_t>(count)};
  }
};

// The experiments whose column c (1..8) runs level l (1..3; column 1 has levels 1 and 2, and
// its level 3 is an empty list).
constexpr ExperimentList experiments_at(int c, int l) {
  ExperimentList list;
  for (int j = 1; j <= kExperiments; ++j)
    if (kL18[j][c] == l) list.experiment[list.count++] = j;
  return list;
}

// The experiments with column 1 at level a (1, 2) and column 2 at level b (1..3).
constexpr ExperimentList experiments_at_cell(int a, int b) {
  ExperimentList list;
  for (int j = 1; j <= kExperiments; ++j)
    if (kL18[j][1] == a && kL18[j][2] == b) list.experiment[list.count++] = j;
  return list;
}

// Both kinds of list for the whole array, made once when the program is compiled:
// kColumnLists[c][l] = experiments_at(c, l), kCellLists[a][b] = experiments_at_cell(a, b).
inline constexpr auto kColumnLists = [] {
  std::array<std::array<ExperimentList, 4>, kColumns + 1> lists{};
  for (int c = 1; c <= kColumns; ++c)
    for (int l = 1; l <= 3; ++l) lists[c][l] = experiments_at(c, l);
  return lists;
}();
inline constexpr auto kCellLists = [] {
  std::array<std::array<ExperimentList, 4>, 3> lists{};
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 3; ++b) lists[a][b] = experiments_at_cell(a, b);
  return lists;
}();

// Completes the factor records (third level text of a two-level first factor, FCOL, DOF, NPL)
// and fills LCODE (L - 2: -1, 0, +1) and LNUM (the level number 1..3 taken back from LCODE).
// Expects a factor set accepted by the parameter file: factor 1 with two or three levels, the
// others with three. Cannot fail.
void set_up_plan(FactorSet& factors, PlanCoding& plan);

// LNUM(j, FCOL(f)): the level of factor f (1..8) in experiment j (1..18); 0 when f has no
// column.
int level_of(const FactorSet& factors, const PlanCoding& plan, int f, int j);

}  // namespace robust
