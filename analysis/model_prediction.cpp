/*
 * Builds an additive model of a response from its tested effects and evaluates it at a setting.
 * sn_model and mean_model differ in the values, total and count per run they hand to build_model,
 * which gathers the effects and lets model_error pick the variance. predict_value then needs only
 * the ResponseModel, and copies its error into the result so that the half-widths can be computed
 * later without the model. Total, effect sums of squares and replicate variance must share one
 * scale, or the residual and the choice of error lose their meaning.
 */
#include "analysis/model_prediction.h"

#include <algorithm>
#include <cmath>

#include "analysis/f_distribution.h"

namespace robust {
namespace {

// The error of a model with `ss` on `dof` of the `total` on 17: the residual or the
// replicate error, the larger.
std::optional<ModelError> model_error(double total, double ss, double dof,
                                      const std::optional<EffectError>& replicate) {
  std::optional<ModelError> error;
  const double residual_dof = (kExperiments - 1) - dof;
  // With all 17 degrees of freedom used there is no residual, and the division is skipped. The
  // clamp at 0 absorbs rounding when the effects take up the whole total, as with 132 of 132.
  if (residual_dof > 0.0) {
    error = ModelError{ModelError::Source::kResidual, std::max(0.0, total - ss) / residual_dof,
                       residual_dof, 0.0};
  }
  // Variances are compared, not half-widths, and a tie keeps the residual with its own degrees of
  // freedom.
  if (replicate && replicate->dof > 0.0 && (!error || replicate->variance > error->variance))
    error = ModelError{ModelError::Source::kReplicate, replicate->variance, replicate->dof, 0.0};
  if (!error) return std::nullopt;
  const std::optional<double> f = f_critical_95(1.0, error->dof);
  if (!f) return std::nullopt;
  error->f_95 = *f;
  return error;
}

ResponseModel build_model(const StatisticsInput& input, const ResponseTable& averages,
                          const ExperimentValues& values, const EffectTest* test, double total,
                          double values_per_run) {
  ResponseModel model;
  model.averages = averages;
  model.values_per_run = values_per_run;
  // An untested model takes no effects, so its residual is the whole total on 17.
  if (test == nullptr || !test->tested()) {
    model.tested = false;
    model.error = model_error(total, 0.0, 0.0, std::nullopt);
    return model;
  }
  model.interaction = test->interaction && test->interaction->significant;
  if (model.interaction) {
    model.cells = interaction_cells(input, values);
    model.ss = test->interaction->ss;
    model.cell_dof = test->interaction->dof;
  }
  const int nf = std::clamp(input.nf, 0, kFactorSlots);
  for (int f = 1; f <= nf; ++f) {
    const EffectRow* row = test->factor(f);
    // A cell average contains both main effects, so factors 1 and 2 add their sums of squares and
    // degrees of freedom even when not significant themselves. Only significant ones enter
    // model.factors, for settings without a cell.
    const bool in_cell = model.interaction && (f == 1 || f == 2);
    if (row == nullptr || !(in_cell || row->significant)) continue;
    if (row->significant) {
      model.factors.push_back(f);
      model.factor_dof[f] = row->dof;
    }
    model.ss += row->ss;
    if (in_cell) model.cell_dof += row->dof;
    else model.dof += row->dof;
  }
  // The cell's share is added once, after the loop: 1 + 2 + 2 = 5, and a significant three-level
  // factor 3 makes it 7.
  model.dof += model.cell_dof;
  std::optional<EffectError> replicate;
  if (test->method == EffectMethod::kReplicate) replicate = test->error;
  model.error = model_error(total, model.ss, model.dof, replicate);
  return model;
}

}  // namespace

std::optional<double> PredictedValue::half_width() const {
  if (!tested || !error || !(n_eff > 0.0)) return std::nullopt;
  return std::sqrt(error->f_95 * error->variance / n_eff);
}

std::optional<double> PredictedValue::confirmation_half_width(int runs) const {
  if (!error || !(n_eff > 0.0) || runs < 1) return std::nullopt;
  return std::sqrt(error->f_95 * error->variance * (1.0 / n_eff + 1.0 / (runs * values_per_run)));
}

ResponseModel sn_model(const StatisticsInput& input, const ResponseTable& sn_table,
                       const DoubleAnova& sums, const EffectTest& sn) {
  ExperimentValues values{};
  for (int i = 1; i <= kExperiments; ++i) values[i] = input.experiment[i].SNVAL;
  return build_model(input, sn_table, values, &sn, sums.total_ss, 1.0);
}

ResponseModel mean_model(const StatisticsInput& input, const ResponseTable& mean_table,
                         const ExperimentValues& means, const std::optional<EffectTest>& mean) {
  const int nobs = std::clamp(input.NOBS, 1, kMaxObservations);
  double total = 0.0;
  for (int i = 1; i <= kExperiments; ++i) {
    const double d = means[i] - mean_table.grand_mean;
    total += d * d;
  }
  // Scaling by nobs matches the effect sums of squares of observation_anova, which carry the same
  // multiplier.
  return build_model(input, mean_table, means, mean ? &*mean : nullptr, nobs * total, nobs);
}

PredictedValue predict_value(const ResponseModel& model, const FactorLevels& levels) {
  PredictedValue p;
  p.error = model.error;
  p.values_per_run = model.values_per_run;
  p.tested = model.tested;
  const double average = model.averages.grand_mean;
  p.value = average;
  double dof = 0.0;
  p.interaction_used = model.interaction && levels[1] != 0 && levels[2] != 0;
  if (p.interaction_used) {
    p.value += model.cells[levels[1]][levels[2]] - average;
    p.factors_used = {1, 2};
    dof += model.cell_dof;
  }
  // Factors 1 and 2 are skipped once their cell is used; adding them again would count their main
  // effects twice.
  for (const int f : model.factors) {
    if (levels[f] == 0 || (p.interaction_used && (f == 1 || f == 2))) continue;
    p.value += model.averages.factor[f].average[levels[f]] - average;
    p.factors_used.push_back(f);
    dof += model.factor_dof[f];
  }
  std::sort(p.factors_used.begin(), p.factors_used.end());
  p.n_eff = kExperiments * model.values_per_run / (1.0 + dof);
  return p;
}

std::optional<ModelPrediction> predict_from_effects(const StatisticsInput& input,
                                                    const ResponseModel& sn,
                                                    const ResponseModel& mean,
                                                    const FactorLevels& levels) {
  // predict_value indexes its tables by level without a check, so out-of-range levels must stop
  // here.
  if (!levels_in_range(input, levels)) return std::nullopt;
  ModelPrediction prediction;
  prediction.sn = predict_value(sn, levels);
  prediction.mean = predict_value(mean, levels);
  prediction.flags = flag_the_mean(input, prediction.mean.value);
  return prediction;
}

}  // namespace robust
