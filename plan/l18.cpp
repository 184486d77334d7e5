#include "plan/l18.h"

namespace robust {

const std::array<std::array<int, kColumns + 1>, kExperiments + 1> kL18{{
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

namespace {

const std::string kBlankLevelText(6, ' ');

void code_levels(PlanCoding& plan) {
  for (int j = 1; j <= kExperiments; ++j)
    for (int c = 1; c <= kColumns; ++c) plan.LCODE[j][c] = static_cast<float>(kL18[j][c] - 2);
}

// The level numbers are taken back from the coded levels; column 1 knows only -1 and 0.
void number_levels(PlanCoding& plan) {
  for (int j = 1; j <= kExperiments; ++j) {
    for (int c = 1; c <= kColumns; ++c) {
      const float code = plan.LCODE[j][c];
      float level = 0.0f;
      if (code == -1.0f) level = 1.0f;
      if (code == 0.0f) level = 2.0f;
      if (code == 1.0f && c > 1) level = 3.0f;
      plan.LNUM[j][c] = level;
    }
  }
}

void assign_columns(FactorSet& factors) {
  const bool two_level_first = factors.factor[1].NLEV == 2;
  for (int f = 1; f <= kFactorSlots; ++f) {
    const int column = two_level_first ? f : f + 1;
    factors.factor[f].FCOL = column <= kColumns ? column : 0;
  }
}

void set_degrees_of_freedom(FactorSet& factors) {
  FactorRecord& first = factors.factor[1];
  first.DOF = 1.0f;
  first.NPL = 9.0f;
  if (first.NLEV == 3) {
    first.DOF = 2.0f;
    first.NPL = 6.0f;
  }
  for (int f = 2; f <= kFactorSlots; ++f) {
    factors.factor[f].DOF = 2.0f;
    factors.factor[f].NPL = 6.0f;
  }
}

}  // namespace

void set_up_plan(FactorSet& factors, PlanCoding& plan) {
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
  return static_cast<int>(plan.LNUM[j][column]);
}

}  // namespace robust
