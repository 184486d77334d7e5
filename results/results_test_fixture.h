// The worked example of the statistics tests (analysis/statistics_test_fixture.h) as a whole
// run state, its analysis computed by the run's own phases: eight factors, factor 1 with two
// levels, SNVAL 15 14 13 10 9 8 8 7 6 13 12 11 12 11 10 8 7 6, three observations per
// experiment around the means of the fixture. By hand: level averages factor 2 13 10 7,
// factor 3 11 10 9, the others 10; OVMEAN 10; FACTSQ 0 108 12 0 ...; TOTSUMSQ 132; |ERRSQ| 12
// on 2 degrees of freedom, MEANERRSQ 6; ADDRATIO 12 / (2 * 120) = 0.05, excellent; EFFPCT
// 0 82 9 0 0 0 0 0, so factors 1 and 4 to 8 are poolable; FRATIO 0 9 1 0 ...; LEVSE sqrt(6 / 9)
// for factor 1 and 1 for the others; every optimum level 1.
#pragma once

#include <string>

#include "analysis/anova.h"
#include "analysis/optimum.h"
#include "analysis/pooling.h"
#include "analysis/statistics_test_fixture.h"
#include "core/run_state.h"
#include "plan/l18.h"

namespace robust::test {

// The factor records and the plan: letters A to H, "SETTING A" ..., levels "LOW", "MID",
// "HIGH"; factor 1 two-level unless `three_level_first`, NF factors.
inline void set_up_factors(RunState& st, int nf, bool three_level_first) {
  st.factors.base_name = "WORK";
  st.factors.TITLE = "WORKED EXAMPLE";
  st.factors.NF = nf;
  for (int f = 1; f <= nf; ++f) {
    FactorRecord& record = st.factors.factor[f];
    const std::string letter(1, static_cast<char>('A' + f - 1));
    record.FLETTER = letter;
    record.FDESC = "  SETTING " + letter;
    record.FDESC.resize(12, ' ');
    record.NLEV = 3;
    record.LTEXT = {"", "LOW   ", "MID   ", "HIGH  "};
  }
  if (!three_level_first) {
    st.factors.factor[1].NLEV = 2;
    st.factors.factor[1].LTEXT[3] = "      ";
  }
  set_up_plan(st.factors, st.plan);
}

// The run up to the additivity verdict.
inline RunState worked_run_to_verdict() {
  RunState st;
  st.sn_type = SnType::kSmallerTheBetter;
  set_up_factors(st, 8, false);
  st.response.YNAME = "   LENGTH   ";
  st.response.YUNIT = " MM         ";
  st.response.YUNIT7 = " MM    ";
  st.response.NOBS = 3;
  st.response.ideal_as_read = 0.0f;
  for (int i = 1; i <= kExperiments; ++i) {
    const float ybar = static_cast<float>(worked_mean(i));
    const float y[] = {0, ybar - 0.25f, ybar + 0.75f, ybar - 0.5f};
    for (int k = 1; k <= 3; ++k) {
      st.obs.y[i][k] = y[k];
      st.obs.TCVALUE[i][k] = 1000.0f;  // never read by the statistics
    }
    st.sn.SNVAL[i] = kWorkedSn[i];
    st.sn.YMEAN[i] = ybar;
  }
  compute_level_averages(st.factors, st.sn.SNVAL, st.anova);
  compute_variance(st.factors, st.sn.SNVAL, st.anova);
  compute_additivity_ratio(st.anova);
  st.report_date = "01-02-2025";
  st.report_time = "13:04:05";
  return st;
}

// The whole analysis: contributions, pooling, error terms, optimum levels.
inline RunState worked_run() {
  RunState st = worked_run_to_verdict();
  compute_contributions(st.factors, st.anova);
  st.pooling = mark_poolable(st.factors, st.anova);
  compute_error_terms(st.factors, st.anova);
  choose_optimum_levels(st.factors, st.anova, st.optimum);
  return st;
}

}  // namespace robust::test
