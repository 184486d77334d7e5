// The further statistics of a run, beside the figures of the reports: the response tables of
// the S/N ratios, of the experiment means and of their standard deviations, the sums of
// squares in double precision, the randomization test of the factors, the analysis of
// variance of the observations, the analysis of variance with the poolable factors pooled,
// and predictions with their 95 % intervals at the optimum levels and at every setting of the
// settings comparison.
//
// Computed from the run state once the run has ended, into a plain record that the results
// file (results_json.h) writes. Nothing here changes the run state or a report.
#pragma once

#include <optional>
#include <vector>

#include "analysis/double_anova.h"
#include "analysis/observation_anova.h"
#include "analysis/pooled_anova.h"
#include "analysis/prediction.h"
#include "analysis/randomization.h"
#include "analysis/response_table.h"
#include "analysis/statistics_input.h"
#include "core/run_state.h"

namespace robust {

// How far the analysis went: to the stop report, or to the additivity verdict that ended it.
// At that verdict the contributions, F ratios, pooling, optimum levels and settings do not
// exist yet.
enum class ResultsEnd { kNormal, kAdditivityFailure };

// A prediction at one setting, with the prediction of the reports for comparison.
struct SettingPrediction {
  enum class Kind { kNominal, kOptimum, kNew };
  Kind kind = Kind::kOptimum;
  SettingLevels levels{};  // 1..NF; 0 leaves a factor out
  // nullopt when a level lies outside its factor's levels.
  std::optional<Prediction> prediction;
  // OVMEAN + the effects of all eight slots, in binary32: SNNOM or SNOPT of the trace.
  float sn_all_factors = 0.0f;
};

struct RunStatistics {
  StatisticsInput input;
  ExperimentValues experiment_mean{};  // ybar(i) of the observations as read, 1..18
  ResponseTable sn_table;
  ResponseTable mean_table;
  // The sums of squares of the S/N ratios in double precision, which every further figure
  // uses; the reports keep their own.
  DoubleAnova sums;
  // The reports' ERRSQ came out negative: single precision lost the error.
  bool precision_warning = false;
  // The significance of the factors: on the S/N ratios by randomization; on the mean
  // against the pure error (nullopt with one observation per experiment).
  RandomizationTest randomization;
  std::optional<ObservationAnova> observation_anova;
  // The response table of the experiments' standard deviations (nullopt with one
  // observation per experiment).
  std::optional<ResponseTable> sd_table;
  // Only after a normal end (nullopt at the additivity failure).
  std::optional<PooledAnova> pooled;
  std::optional<SettingPrediction> optimum;  // at OPTLEVEL
  // The nominal setting first (when it was entered), then each candidate of the comparison.
  std::vector<SettingPrediction> settings;
};

// The statistics input from the run: the levels of each factor in each experiment (LNUM at
// the factor's column), SNVAL, the observations as read, and the figures of the analysis of
// variance and the pooling report.
StatisticsInput statistics_input(const RunState& st);

RunStatistics run_statistics(const RunState& st, ResultsEnd end);

}  // namespace robust
