// Predictions from what was found: the S/N ratio at a setting from the effects significant on
// it, the mean in the response's unit from those significant on the mean (effect_test.h), each
// with the error of its model and the 95 % half-widths of the expected value and of a
// confirmation run.
//
// The model of a response, the same at every setting:
//   effects  the factors whose own effect is significant; when the A x B interaction is
//            significant, the cells of factors 1 and 2 (interaction.h) instead of their two
//            main effects (at a setting that leaves one of the two out, the other's main
//            effect, when it is significant itself);
//   SS, DOF  the sums of squares and degrees of freedom of those effects (a cell: those of
//            factors 1 and 2 and of A x B, 5);
//   error    the larger of the residual mean square, (total SS - SS) / (17 - DOF), and the
//            replicate error of the test, with the degrees of freedom of the one taken;
//            F = F0.95(1, those degrees of freedom).
// For the S/N ratio the values are the 18 S/N ratios, the total SS theirs (double_anova.h),
// the replicate error the replicate variance (replicate_error.h; none with the randomization
// test). For the mean they are the experiment means in the units of the observations: the
// total SS is NOBS * sum of (ybar(i) - Ybar)^2, the residual that of the observations' analysis
// of variance between the experiments after the effects, the replicate error the pure error;
// with one observation per experiment, or equal ones (no pure error), nothing is tested and the
// model is Ybar alone, with the interval of a confirmation run and none of the expected value.
//
// At a setting, from the effects whose factors it sets (level not 0; a cell needs both):
//   value  = the average of the 18 + sum of (level average - average) [cell - average]
//   n_eff  = 18 * n / (1 + the DOF of the effects used), n = 1 for the S/N ratio, NOBS for
//            the mean: the number of values one confirmation experiment gives;
//   half-width of the expected value      sqrt(F * Ve / n_eff)
//   half-width of r confirmation runs     sqrt(F * Ve * (1 / n_eff + 1 / (r * n)))
// The optimum and every setting keep their levels: a factor with no effect found adds
// nothing, whatever its level.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "analysis/double_anova.h"
#include "analysis/effect_test.h"
#include "analysis/interaction.h"
#include "analysis/prediction.h"
#include "analysis/response_table.h"
#include "analysis/statistics_input.h"

namespace robust {

struct ModelError {
  enum class Source { kResidual, kReplicate };
  Source source = Source::kResidual;
  double variance = 0.0;
  double dof = 0.0;
  double f_95 = 0.0;  // F0.95(1, dof)
};

struct ResponseModel {
  ResponseTable averages;  // the level averages and the average of the 18
  InteractionCells cells{};
  // The slots of the significant main effects, ascending; factors 1 and 2 among them are used
  // only at a setting that leaves one of them out of a cell.
  std::vector<int> factors;
  std::array<double, kFactorSlots + 1> factor_dof{};
  bool interaction = false;  // the cells of factors 1 and 2
  double cell_dof = 0.0;     // DOF of factors 1 and 2 and of A x B
  double ss = 0.0;           // of every effect of the model
  double dof = 0.0;
  std::optional<ModelError> error;  // absent when neither a residual nor a replicate error
                                    // exists (17 degrees of freedom used, no replicates)
  double values_per_run = 1.0;      // n above
  // Its effects were tested. Without a test (the mean with one observation per experiment,
  // or with equal ones) the model is the average alone and bounds no expected value at a
  // setting: the effects it leaves out were never looked for.
  bool tested = true;
};

// A predicted value at a setting, with what its intervals are made of.
struct PredictedValue {
  double value = 0.0;
  double n_eff = 0.0;
  std::vector<int> factors_used;  // slots, ascending (1 and 2 for a cell)
  bool interaction_used = false;
  std::optional<ModelError> error;
  double values_per_run = 1.0;
  bool tested = true;

  // The half-width of the 95 % interval of the expected value; absent when the model's
  // effects were not tested.
  std::optional<double> half_width() const;
  // The half-width of the 95 % interval of the average of `runs` (>= 1) confirmation runs.
  std::optional<double> confirmation_half_width(int runs = 1) const;
};

struct ModelPrediction {
  PredictedValue sn;
  PredictedValue mean;
  MeanFlags flags;
};

// The model of the S/N ratio, from its response table, the double sums of squares and the
// test of its effects.
ResponseModel sn_model(const StatisticsInput& input, const ResponseTable& sn_table,
                       const DoubleAnova& sums, const EffectTest& sn);

// The model of the mean, from the response table of the experiment means `means` and the
// analysis of the observations (nullopt with one observation per experiment).
ResponseModel mean_model(const StatisticsInput& input, const ResponseTable& mean_table,
                         const ExperimentValues& means, const std::optional<EffectTest>& mean);

// The value of `model` at `levels` (each within 0..NLEV).
PredictedValue predict_value(const ResponseModel& model, const FactorLevels& levels);

// Both values at `levels`; nullopt when a level lies outside its factor's levels.
std::optional<ModelPrediction> predict_from_effects(const StatisticsInput& input,
                                                    const ResponseModel& sn,
                                                    const ResponseModel& mean,
                                                    const FactorLevels& levels);

}  // namespace robust
