// The further statistics of a run, beside the figures of the reports: the response tables of
// the S/N ratios, of the experiment means and of their standard deviations, the sums of
// squares in double precision, one verdict per effect on the S/N ratio (against the replicate
// error, or by the randomization test) and on the mean (the analysis of variance of the
// observations), the factors' roles, the analysis of variance with the poolable factors
// pooled, and predictions with their 95 % intervals at the optimum levels and at every setting
// of the settings comparison: from the effects found, and from the pooled analysis.
//
// Computed from the run state once the run has ended, into a plain record that the results
// file (results_json.h) writes; the record views the run state, which must outlive it.
// Nothing here changes the run state or a report.
#pragma once

#include <optional>
#include <vector>

#include "analysis/double_anova.h"
#include "analysis/effect_test.h"
#include "analysis/factor_roles.h"
#include "analysis/interaction.h"
#include "analysis/model_prediction.h"
#include "analysis/pooled_anova.h"
#include "analysis/prediction.h"
#include "analysis/randomization.h"
#include "analysis/replicate_error.h"
#include "analysis/response_table.h"
#include "analysis/statistics_input.h"
#include "core/run_state.h"
#include "results/confirmation.h"

namespace robust {

// How far the analysis went: to the stop report, or to the additivity verdict that ended it.
// At that verdict the contributions, F ratios, pooling, optimum levels and settings do not
// exist yet.
enum class ResultsEnd { kNormal, kAdditivityFailure };

// The predictions at one setting, with the prediction of the reports for comparison.
struct SettingPrediction {
  enum class Kind { kNominal, kOptimum, kNew };
  Kind kind = Kind::kOptimum;
  SettingLevels levels{};  // 1..NF; 0 leaves a factor out
  // From the effects found, and from the pooled analysis (optimistic); nullopt when a level
  // lies outside its factor's levels.
  std::optional<ModelPrediction> prediction;
  std::optional<Prediction> prediction_pooled;
  // OVMEAN + the effects of all eight slots, in binary32: SNNOM or SNOPT of the trace.
  float sn_all_factors = 0.0f;
};

struct RunStatistics {
  StatisticsInput input;  // a view of the run state the statistics were computed from
  ExperimentValues experiment_mean{};  // ybar(i) of the observations as read, 1..18
  ResponseTable sn_table;
  ResponseTable mean_table;
  // The sums of squares of the S/N ratios in double precision, which every further figure
  // uses; the reports keep their own.
  DoubleAnova sums;
  // The reports' ERRSQ came out negative: single precision lost the error.
  bool precision_warning = false;
  // One verdict per effect: on the S/N ratios against their replicate error (nullopt
  // without replicates) or, without one, by the randomization test, which is run only then;
  // on the mean against the pure error (nullopt with one observation per experiment).
  std::optional<ReplicateError> replicate;
  EffectTest sn_effects;
  std::optional<RandomizationTest> randomization;
  std::optional<EffectTest> observation_anova;
  FactorRoles roles{};
  // The cells of factors 1 and 2 of the S/N ratios and of the experiment means, where the
  // interaction is estimable.
  std::optional<InteractionCells> sn_cells;
  std::optional<InteractionCells> mean_cells;
  // The response table of the experiments' standard deviations (nullopt with one
  // observation per experiment).
  std::optional<ResponseTable> sd_table;
  // Only after a normal end (nullopt at the additivity failure).
  std::optional<ResponseModel> sn_model;
  std::optional<ResponseModel> mean_model;
  std::optional<PooledAnova> pooled;
  std::optional<SettingPrediction> optimum;  // at OPTLEVEL
  // The nominal setting first (when it was entered), then each candidate of the comparison.
  std::vector<SettingPrediction> settings;
  // --confirm: the confirmation experiments judged against the prediction at their setting,
  // set by the driver once these are computed (results/confirmation.h).
  std::optional<Confirmation> confirmation;
};

RunStatistics run_statistics(const RunState& st, ResultsEnd end);

}  // namespace robust
