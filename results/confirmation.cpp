/*
 * Sets the measured averages of the confirmation experiments beside the model's prediction at
 * their setting and draws the verdict. confirmation_of needs both models, at least one experiment
 * and a prediction, and gives nullopt otherwise. A nominal setting that cannot be predicted costs
 * only the gain.
 */
#include "results/confirmation.h"

#include <algorithm>

#include "results/run_statistics.h"

namespace robust {
namespace {

ConfirmedFigure confirmed(const PredictedValue& predicted, double measured, int runs) {
  ConfirmedFigure figure;
  figure.measured = measured;
  figure.predicted = predicted.value;
  figure.interval = confirmation_interval(predicted, runs);
  if (figure.interval) figure.within = within(*figure.interval, measured);
  return figure;
}

// Skips index 0, as factors count from 1.
bool sets_a_factor(const SettingLevels& levels) {
  return std::any_of(levels.begin() + 1, levels.end(), [](std::int16_t l) { return l != 0; });
}

}  // namespace

std::optional<Confirmation> confirmation_of(const RunStatistics& stats, std::string file,
                                            const SettingLevels& levels,
                                            std::vector<ConfirmationExperiment> experiments,
                                            const std::optional<SettingLevels>& nominal) {
  if (!stats.sn_model || !stats.mean_model || experiments.empty()) return std::nullopt;
  const std::optional<ModelPrediction> prediction =
      predict_from_effects(stats.input, *stats.sn_model, *stats.mean_model, levels);
  if (!prediction) return std::nullopt;
  Confirmation c;
  c.file = std::move(file);
  c.levels = levels;
  c.experiments = std::move(experiments);
  // The experiments have been moved into c, so averages and count must be taken from there.
  c.sn = confirmed(prediction->sn, average_sn(c.experiments), c.runs());
  c.mean = confirmed(prediction->mean, average_mean(c.experiments), c.runs());
  c.mean_flags = prediction->flags;
  // Must precede the loop below, or the mean would still count in the verdict.
  if (c.mean_flags.mean_below_zero_for_positive_data) c.mean.within.reset();
  for (const std::optional<bool>& within : {c.sn.within, c.mean.within}) {
    if (!within) continue;
    // Within and outside give false; one figure judged decides alone; none leaves holds empty.
    c.holds = c.holds.value_or(true) && *within;
  }
  if (nominal && sets_a_factor(*nominal)) {
    const std::optional<ModelPrediction> at_nominal =
        predict_from_effects(stats.input, *stats.sn_model, *stats.mean_model, *nominal);
    if (at_nominal) {
      c.nominal = nominal;
      c.nominal_sn = at_nominal->sn.value;
    }
  }
  return c;
}

std::string_view verdict_text(const Confirmation& confirmation) {
  if (!confirmation.holds) return {};
  return *confirmation.holds ? kModelHolds : kLookBeforeAdopting;
}

}  // namespace robust
