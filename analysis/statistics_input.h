// What the further statistics (response tables, pooled analysis of variance, predictions)
// take from a run: plain copies of the run's binary32 values, filled by the caller.
//
// Indices are 1-based as in the run state: experiments 1 to 18, observations 1 to NOBS,
// factor slots 1 to nf, levels 1 to NLEV. Element 0 of every array is unused. Nothing here
// changes a figure of the reports; the statistics are computed in double precision.
#pragma once

#include <array>
#include <cstdint>

#include "core/run_state.h"

namespace robust {

struct ExperimentInput {
  // The level (1..NLEV) of each factor slot 1..nf in this experiment, from the L18 array and
  // the factor assignment.
  std::array<int, kFactorSlots + 1> level{};
  float SNVAL = 0.0f;
  // The observations as read from the measured-data file (not |YIDEAL - y|), 1..NOBS.
  std::array<float, kMaxObservations + 1> observation{};
};

struct FactorInput {
  int NLEV = 3;  // 2 or 3
  float DOF = 2.0f;
  float FACTSQ = 0.0f;
  float MEANSQ = 0.0f;
  bool POOLABLE = false;
  std::array<float, 4> MFCT{};  // the S/N level averages of the reports, levels 1..NLEV
};

struct StatisticsInput {
  int nf = 0;    // number of factors, 1..8
  int NOBS = 0;  // observations per experiment, 1..kMaxObservations
  SnType sn_type = SnType::kSmallerTheBetter;
  // The working ideal value: the S/N forms take each observation's distance |YIDEAL - y|
  // (0 unless smaller-the-better, so that the distance is |y|).
  float YIDEAL = 0.0f;
  std::array<ExperimentInput, kExperiments + 1> experiment{};  // 1..18
  std::array<FactorInput, kFactorSlots + 1> factor{};          // 1..nf
  float ERRSQ = 0.0f;  // signed, as the run holds it; used as |ERRSQ|
  std::int16_t DOFERR = 0;
  float TOTSUMSQ = 0.0f;
  float OVMEAN = 0.0f;
};

}  // namespace robust
