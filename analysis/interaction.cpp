/*
 * Sorts the experiments' values into the cells of factors 1 and 2, then derives the cell averages
 * or the interaction's sum of squares from the cell sums. Both ways in from the raw input check
 * interaction_estimable first and give zeros when it fails.
 */
#include "analysis/interaction.h"

namespace robust {
namespace {

// The cell of experiment i: a in 1..2, b in 1..3; false outside them.
bool cell_of(const StatisticsInput& input, int i, int& a, int& b) {
  a = input.experiment[i].level[1];
  b = input.experiment[i].level[2];
  return a >= 1 && a <= 2 && b >= 1 && b <= 3;
}

CellSums cell_sums(const StatisticsInput& input, const ExperimentValues& value) {
  CellSums sum{};
  for (int i = 1; i <= kExperiments; ++i) {
    int a = 0;
    int b = 0;
    // The later divisors are fixed, so the averages hold only if each cell receives
    // kCellExperiments experiments.
    if (cell_of(input, i, a, b)) sum[a - 1][b - 1] += value[i];
  }
  return sum;
}

}  // namespace

bool interaction_estimable(const StatisticsInput& input) {
  return input.nf >= 2 && input.factor[1].NLEV == 2;
}

InteractionCells interaction_cells(const StatisticsInput& input, const ExperimentValues& value) {
  InteractionCells cells{};
  if (!interaction_estimable(input)) return cells;
  const CellSums sum = cell_sums(input, value);
  // The sums count from 0, the cells from 1 like the levels.
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 3; ++b) cells[a][b] = sum[a - 1][b - 1] / kCellExperiments;
  return cells;
}

double interaction_sum_of_squares(const CellSums& sum) {
  // The averages of the rows (9 experiments), the columns (6) and all 18.
  std::array<double, 2> row{};
  std::array<double, 3> column{};
  double total = 0.0;
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 3; ++b) {
      row[a] += sum[a][b];
      column[b] += sum[a][b];
      total += sum[a][b];
    }
  }
  const double mean = total / kExperiments;
  double ss = 0.0;
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 3; ++b) {
      // What row and column effects leave unexplained: with one cell sum 3 and the others 0, that
      // cell gives 1 - 1/3 - 1/2 + 1/6 = 1/3, and the function returns 1.
      const double r = sum[a][b] / kCellExperiments - row[a] / 9 - column[b] / 6 + mean;
      ss += r * r;
    }
  }
  return kCellExperiments * ss;
}

double interaction_sum_of_squares(const StatisticsInput& input, const ExperimentValues& value) {
  if (!interaction_estimable(input)) return 0.0;
  return interaction_sum_of_squares(cell_sums(input, value));
}

}  // namespace robust
