/*
 * Fills the factor records and the plan from the constant array, then answers which level a factor
 * runs in an experiment. set_up_plan writes LCODE first because LNUM is recovered from it.
 * level_of needs both LNUM and FCOL, so it means nothing before set_up_plan has run.
 */
#include "plan/l18.h"

#include <cassert>

namespace robust {

namespace {

const std::string kBlankLevelText(6, ' ');

void code_levels(PlanCoding& plan) {
  for (int j = 1; j <= kExperiments; ++j)
    for (int c = 1; c <= kColumns; ++c) plan.LCODE[j][c] = kL18[j][c] - 2;
}

// The level numbers are taken back from the coded levels; column 1 knows only -1 and 0.
void number_levels(PlanCoding& plan) {
  for (int j = 1; j <= kExperiments; ++j) {
    for (int c = 1; c <= kColumns; ++c) {
      const int code = plan.LCODE[j][c];
      int level = 0;
      if (code == -1) level = 1;
      if (code == 0) level = 2;
      if (code == 1 && c > 1) level = 3;
      plan.LNUM[j][c] = level;
    }
  }
}

// Three-level example: factor 7 goes to column 8, and factor 8 would need column 9, so it gets 0.
void assign_columns(FactorSet& factors) {
  const bool two_level_first = factors.factor[1].NLEV == 2;
  for (int f = 1; f <= kFactorSlots; ++f) {
    const int column = two_level_first ? f : f + 1;
    factors.factor[f].FCOL = column <= kColumns ? column : 0;
  }
}

// DOF is the number of levels less one and NPL the experiments per level: 18 / 2 = 9, 18 / 3 = 6.
void set_degrees_of_freedom(FactorSet& factors) {
  FactorRecord& first = factors.factor[1];
  first.DOF = 1;
  first.NPL = 9;
  if (first.NLEV == 3) {
    first.DOF = 2;
    first.NPL = 6;
  }
  for (int f = 2; f <= kFactorSlots; ++f) {
    factors.factor[f].DOF = 2;
    factors.factor[f].NPL = 6;
  }
}

}  // namespace

void set_up_plan(FactorSet& factors, PlanCoding& plan) {
  // Asserts vanish when NDEBUG is defined, so the caller has to keep these conditions.
  assert(factors.NF >= 5 && factors.NF <= kFactorSlots);
  assert(factors.factor[1].NLEV == 2 || factors.factor[1].NLEV == 3);
  code_levels(plan);
  // The reports list three level texts for every factor; a two-level factor's third is blank.
  if (factors.factor[1].NLEV == 2) factors.factor[1].LTEXT[3] = kBlankLevelText;
  set_degrees_of_freedom(factors);
  assign_columns(factors);
  number_levels(plan);
}

int level_of(const FactorSet& factors, const PlanCoding& plan, int f, int j) {
  const int column = factors.factor[f].FCOL;
  if (column < 1 || column > kColumns) return 0;
  return plan.LNUM[j][column];
}

}  // namespace robust
