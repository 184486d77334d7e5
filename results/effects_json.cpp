#include "results/effects_json.h"

#include "results/json_text.h"

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

template <typename T>
Json optional_number(const std::optional<T>& x) {
  return x ? Json(*x) : Json(nullptr);
}

const char* method_name(EffectMethod method) {
  return method == EffectMethod::kReplicate ? "replicate" : "randomization";
}

Json row_json(const FactorNames& names, const EffectRow& row) {
  const bool interaction = row.slot == 0;
  return {{"letter", interaction ? names.interaction_letter() : names.letter[row.slot]},
          {"key", interaction ? names.interaction_key() : names.key[row.slot]},
          {"ss", row.ss},
          {"dof", static_cast<int>(row.dof)},
          {"f", optional_number(row.f)},
          {"p", optional_number(row.p)},
          {"p_holm", optional_number(row.p_holm)},
          {"significant", row.significant}};
}

// {method, error, factors} with the rows `rows` of `test`.
Json test_json(const FactorNames& names, const EffectTest& test,
               const std::vector<const EffectRow*>& rows) {
  Json factors = Json::array();
  for (const EffectRow* row : rows) factors.push_back(row_json(names, *row));
  Json error = nullptr;
  if (test.error)
    error = {{"variance", test.error->variance}, {"dof", static_cast<int>(test.error->dof)}};
  return {{"method", method_name(test.method)}, {"error", error}, {"factors", factors}};
}

Json factors_test_json(const FactorNames& names, const EffectTest& test) {
  std::vector<const EffectRow*> rows;
  for (const EffectRow& row : test.factors) rows.push_back(&row);
  return test_json(names, test, rows);
}

Json interaction_test_json(const FactorNames& names, const std::optional<EffectTest>& test) {
  if (!test || !test->interaction) return nullptr;
  return test_json(names, *test, {&*test->interaction});
}

Json roles_json(const FactorNames& names, const RunStatistics& stats) {
  Json roles = Json::array();
  for (int f = 1; f <= stats.input.nf; ++f)
    roles.push_back(
        {{"letter", names.letter[f]}, {"key", names.key[f]}, {"role", role_name(stats.roles[f])}});
  return roles;
}

Json error_json(const std::optional<ModelError>& error) {
  if (!error) return nullptr;
  return {{"variance", error->variance},
          {"dof", static_cast<int>(error->dof)},
          {"source", error->source == ModelError::Source::kReplicate ? "replicate" : "residual"},
          {"f_critical_95", error->f_95}};
}

}  // namespace

Json FactorNames::keys(const std::vector<int>& slots) const {
  Json list = Json::array();
  for (const int f : slots) list.push_back(key[f]);
  return list;
}

Json effects_json(const FactorNames& names, const RunStatistics& stats) {
  Json interaction = nullptr;
  if (stats.sn_effects.interaction) {
    interaction = {{"letters", Json::array({names.key[1], names.key[2]})},
                   {"sn", interaction_test_json(names, stats.sn_effects)},
                   {"mean", interaction_test_json(names, stats.observation_anova)}};
  }
  return {{"sn", factors_test_json(names, stats.sn_effects)},
          {"mean", stats.observation_anova ? factors_test_json(names, *stats.observation_anova)
                                           : Json(nullptr)},
          {"interaction", interaction},
          {"roles", roles_json(names, stats)}};
}

Json model_prediction_json(const FactorNames& names, const std::optional<ModelPrediction>& p,
                           float sn_all_factors) {
  const auto member = [&](auto get) { return p ? Json(get(*p)) : Json(nullptr); };
  const auto half = [&](auto get) { return p ? optional_number(get(*p)) : Json(nullptr); };
  using P = ModelPrediction;
  return {
      {"sn", member([](const P& x) { return x.sn.value; })},
      {"sn_ci95", half([](const P& x) { return x.sn.half_width(); })},
      {"sn_ci95_confirmation", half([](const P& x) { return x.sn.confirmation_half_width(); })},
      {"factors_used", p ? names.keys(p->sn.factors_used) : Json(nullptr)},
      {"interaction_used", member([](const P& x) { return x.sn.interaction_used; })},
      {"n_eff", member([](const P& x) { return x.sn.n_eff; })},
      {"error", p ? error_json(p->sn.error) : Json(nullptr)},
      {"mean", member([](const P& x) { return x.mean.value; })},
      {"mean_ci95", half([](const P& x) { return x.mean.half_width(); })},
      {"mean_ci95_confirmation",
       half([](const P& x) { return x.mean.confirmation_half_width(); })},
      {"mean_factors_used", p ? names.keys(p->mean.factors_used) : Json(nullptr)},
      {"mean_interaction_used", member([](const P& x) { return x.mean.interaction_used; })},
      {"mean_n_eff", member([](const P& x) { return x.mean.n_eff; })},
      {"mean_error", p ? error_json(p->mean.error) : Json(nullptr)},
      {"mean_outside_observed", member([](const P& x) { return x.flags.mean_outside_observed; })},
      {"mean_below_zero_for_positive_data",
       member([](const P& x) { return x.flags.mean_below_zero_for_positive_data; })},
      {"sn_all_factors", json_single(sn_all_factors)}};
}

Json pooled_prediction_json(const FactorNames& names, const std::optional<Prediction>& p) {
  const auto member = [&](auto get) { return p ? Json(get(*p)) : Json(nullptr); };
  return {{"label", "optimistic"},
          {"sn", member([](const Prediction& x) { return x.sn; })},
          {"sn_ci95", p ? optional_number(p->sn_ci95) : Json(nullptr)},
          {"sn_ci95_confirmation", p ? optional_number(p->sn_ci95_confirmation) : Json(nullptr)},
          {"factors_used", p ? names.keys(p->factors_used) : Json(nullptr)},
          {"n_eff", member([](const Prediction& x) { return x.n_eff; })},
          {"mean", member([](const Prediction& x) { return x.mean; })}};
}

}  // namespace robust
