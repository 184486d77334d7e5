// What the further statistics (response tables, pooled analysis of variance, predictions)
// read of a run: a view of the run state, in the terms of the statistics. It copies nothing:
// it must not outlive the run state it was made from.
//
// Indices are 1-based as in the run state: experiments 1 to 18, observations 1 to NOBS,
// factor slots 1 to nf, levels 1 to NLEV. Nothing here changes a figure of the reports; the
// statistics are computed in double precision.
#pragma once

#include <array>
#include <cstdint>

#include "core/run_state.h"
#include "plan/l18.h"

namespace robust {

// Experiment i of the run.
struct ExperimentInput {
  // The level (1..NLEV) of each factor slot 1..nf in this experiment: LNUM at the factor's
  // column; 0 for a factor without one.
  struct Levels {
    const RunState& st;
    int i;
    int operator[](int f) const { return level_of(st.factors, st.plan, f, i); }
  };

  ExperimentInput(const RunState& st, int i)
      : level{st, i}, SNVAL(st.sn.SNVAL[i]), observation(st.obs.y[i]) {}

  Levels level;
  const float& SNVAL;
  // The observations as read from the measured-data file (not |YIDEAL - y|), 1..NOBS.
  const std::array<float, kMaxObservations + 1>& observation;
};

// Factor slot f of the run: its record, its row of the analysis of variance, its level
// averages and whether it could be pooled.
struct FactorInput {
  FactorInput(const RunState& st, int f)
      : NLEV(st.factors.factor[f].NLEV),
        DOF(st.anova.row[f].DOF),
        FACTSQ(st.anova.row[f].FACTSQ),
        MEANSQ(st.anova.row[f].MEANSQ),
        POOLABLE(st.pooling.POOLABLE[f]),
        MFCT(st.anova.MFCT[f]) {}

  const std::int16_t& NLEV;  // 2 or 3
  const int& DOF;
  const float& FACTSQ;
  const float& MEANSQ;
  const bool& POOLABLE;
  const std::array<float, 4>& MFCT;  // the S/N level averages of the reports, levels 1..NLEV
};

struct StatisticsInput {
  // experiment[i], 1..18, and factor[f], 1..nf.
  struct Experiments {
    const RunState& st;
    ExperimentInput operator[](int i) const { return {st, i}; }
  };
  struct Factors {
    const RunState& st;
    FactorInput operator[](int f) const { return {st, f}; }
  };

  explicit StatisticsInput(const RunState& st)
      : nf(st.factors.NF),
        NOBS(st.response.NOBS),
        sn_type(st.sn_type),
        YIDEAL(st.obs.YIDEAL),
        experiment{st},
        factor{st},
        ERRSQ(st.anova.ERRSQ),
        DOFERR(st.anova.DOFERR),
        TOTSUMSQ(st.anova.TOTSUMSQ),
        OVMEAN(st.anova.OVMEAN) {}

  const int& nf;    // number of factors, 1..8
  const int& NOBS;  // observations per experiment, 1..kMaxObservations
  const SnType& sn_type;
  // The working ideal value: the S/N forms take each observation's distance |YIDEAL - y|
  // (0 unless smaller-the-better, so that the distance is |y|).
  const float& YIDEAL;
  Experiments experiment;
  Factors factor;
  const float& ERRSQ;  // signed, as the run holds it; used as |ERRSQ|
  const std::int16_t& DOFERR;
  const float& TOTSUMSQ;
  const float& OVMEAN;
};

}  // namespace robust
