/*
 * Fills one RunStatistics record in stages: response tables and sums of squares, then the verdicts
 * on the effects, then the models and the predictions made from them. Later stages read fields
 * that earlier ones stored in the same record, so the assignments cannot be reordered freely. Two
 * early returns leave the remaining fields empty.
 */
#include "results/run_statistics.h"

#include "analysis/anova.h"
#include "analysis/observation_anova.h"
#include "analysis/spread_table.h"
#include "confirm/settings.h"

namespace robust {
namespace {

// Dereferences both models and the pooled analysis unchecked, so these must be set in `stats`
// first.
SettingPrediction setting_prediction(const RunStatistics& stats, SettingPrediction::Kind kind,
                                     const SettingLevels& levels, float sn_all_factors) {
  SettingPrediction setting;
  setting.kind = kind;
  setting.levels = levels;
  // The two predictions can differ: in the worked run with every level 1, the effects give S/N 10
  // + (14 - 10) + (11 - 10) = 15 through the interaction cell, the pooled factors 10 + 3 + 1 = 14.
  setting.prediction =
      predict_from_effects(stats.input, *stats.sn_model, *stats.mean_model, levels);
  setting.prediction_pooled = predict(stats.input, stats.mean_table, *stats.pooled, levels);
  setting.sn_all_factors = sn_all_factors;
  return setting;
}

SettingLevels optimum_levels(const RunState& st) {
  // Zeroed first, so with NF = 7 slot 8 stays 0 and counts as left out.
  SettingLevels levels{};
  for (int f = 1; f <= st.factors.NF; ++f) levels[f] = st.optimum.OPTLEVEL[f];
  return levels;
}

// The nominal setting and every candidate, each with the reports' S/N of that pass; the
// nominal alone (no pass before the end) gets the same prediction the passes would show.
void add_settings(const RunState& st, RunStatistics& stats) {
  using Kind = SettingPrediction::Kind;
  if (st.nominal) {
    const float sn = st.passes.empty() ? predict_sn(st.anova, *st.nominal) : st.passes[0].SNNOM;
    stats.settings.push_back(setting_prediction(stats, Kind::kNominal, *st.nominal, sn));
  }
  for (const SettingsPass& pass : st.passes) {
    const Kind kind = pass.kind == SettingsPass::Kind::kOptimum ? Kind::kOptimum : Kind::kNew;
    stats.settings.push_back(setting_prediction(stats, kind, pass.OPTINEW, pass.SNOPT));
  }
}

}  // namespace

RunStatistics run_statistics(const RunState& st, ResultsEnd end) {
  RunStatistics stats{StatisticsInput(st)};
  stats.experiment_mean = experiment_means(stats.input);
  stats.sn_table = response_table_sn(stats.input);
  stats.mean_table = response_table(stats.input, stats.experiment_mean);
  stats.sums = double_anova(stats.input);
  stats.precision_warning = precision_lost(st.anova);
  stats.replicate = replicate_error(stats.input);
  // Needs `replicate` already set, since its presence decides which test gives the verdict.
  SnEffects sn = sn_effects(stats.input, stats.sums, stats.replicate);
  stats.sn_effects = std::move(sn.test);
  stats.randomization = std::move(sn.randomization);
  stats.observation_anova = observation_anova(stats.input);
  stats.roles = factor_roles(stats.input.nf, stats.sn_effects, stats.observation_anova);
  // Otherwise both cell tables stay nullopt.
  if (interaction_estimable(stats.input)) {
    ExperimentValues sn_values{};
    for (int i = 1; i <= kExperiments; ++i) sn_values[i] = stats.input.experiment[i].SNVAL;
    stats.sn_cells = interaction_cells(stats.input, sn_values);
    stats.mean_cells = interaction_cells(stats.input, stats.experiment_mean);
  }
  stats.sd_table = response_table_sd(stats.input);
  // An additivity failure stops here even when a nominal setting was entered, so `settings` stays
  // empty.
  if (end != ResultsEnd::kNormal) return stats;
  stats.sn_model = sn_model(stats.input, stats.sn_table, stats.sums, stats.sn_effects);
  stats.mean_model =
      mean_model(stats.input, stats.mean_table, stats.experiment_mean, stats.observation_anova);
  stats.pooled = pooled_anova(stats.input, stats.sums);
  // The models are kept, but no setting can be predicted without the pooled analysis.
  if (!stats.pooled) return stats;
  const SettingLevels levels = optimum_levels(st);
  stats.optimum = setting_prediction(stats, SettingPrediction::Kind::kOptimum, levels,
                                     predict_sn(st.anova, levels));
  add_settings(st, stats);
  return stats;
}

}  // namespace robust
