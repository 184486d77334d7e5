/*
 * Writes the tests of the effects, the factors' roles and the predictions as JSON. The data climb
 * from row_json through test_json to the exported functions, which choose the test and the rows to
 * pass down. A value that does not exist is written as null and not left out. Slots are the common
 * index: they lead into the arrays of FactorNames and the roles, counting from 1, while a row's
 * slot 0 stands for the interaction.
 */
#include "results/effects_json.h"

#include "results/json_text.h"

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

template <typename T>
Json optional_number(const std::optional<T>& x) {
  // Both arms must have one type, so the null is wrapped in Json too; a held zero stays a number
  // and is not taken for an absent value.
  return x ? Json(*x) : Json(nullptr);
}

// Whatever is not kReplicate is called "randomization", so a further method in the enum needs its
// own case here.
const char* method_name(EffectMethod method) {
  return method == EffectMethod::kReplicate ? "replicate" : "randomization";
}

Json row_json(const FactorNames& names, const EffectRow& row) {
  // Slot 0 is no factor but marks the interaction; its names are joined from slots 1 and 2, and
  // the arrays' entry 0 is not read.
  const bool interaction = row.slot == 0;
  return JsonObject(8)
      .add("letter", interaction ? names.interaction_letter() : names.letter[row.slot])
      .add("key", interaction ? names.interaction_key() : names.key[row.slot])
      .add("ss", row.ss)
      .add("dof", static_cast<int>(row.dof))
      .add("f", optional_number(row.f))
      .add("p", optional_number(row.p))
      .add("p_holm", optional_number(row.p_holm))
      .add("significant", row.significant)
      .done();
}

// {method, error, factors} with the rows `rows` of `test`.
Json test_json(const FactorNames& names, const EffectTest& test,
               const std::vector<const EffectRow*>& rows) {
  // The rows are borrowed pointers into the test, which must outlive this call; their order
  // becomes the order in the file.
  Json factors = json_array(rows.size());
  for (const EffectRow* row : rows) factors.push_back(row_json(names, *row));
  // Stays null when the test has no error term, while the method and the rows are written all the
  // same.
  Json error = nullptr;
  if (test.error) {
    error = JsonObject(2)
                .add("variance", test.error->variance)
                .add("dof", static_cast<int>(test.error->dof))
                .done();
  }
  return JsonObject(3)
      .add("method", method_name(test.method))
      .add("error", std::move(error))
      .add("factors", std::move(factors))
      .done();
}

Json factors_test_json(const FactorNames& names, const EffectTest& test) {
  std::vector<const EffectRow*> rows;
  // The loop variable has to be a reference: with a copy, each pointer would lead to a loop
  // variable that is gone.
  for (const EffectRow& row : test.factors) rows.push_back(&row);
  return test_json(names, test, rows);
}

Json interaction_test_json(const FactorNames& names, const std::optional<EffectTest>& test) {
  // Two different gaps end in the same null: no test was made at all, or it was made without an
  // interaction row.
  if (!test || !test->interaction) return nullptr;
  // &* makes a plain pointer to the row inside the optional. The result has the same shape as a
  // factors' test, with the single interaction row listed under `factors`.
  return test_json(names, *test, {&*test->interaction});
}

Json roles_json(const FactorNames& names, const RunStatistics& stats) {
  Json roles = json_array(stats.input.nf);
  for (int f = 1; f <= stats.input.nf; ++f) {
    roles.push_back(JsonObject(3)
                        .add("letter", names.letter[f])
                        .add("key", names.key[f])
                        .add("role", role_name(stats.roles[f]))
                        .done());
  }
  return roles;
}

Json error_json(const std::optional<ModelError>& error) {
  // Null here means that there is no error term at all; where one exists, its four members are
  // written together.
  if (!error) return nullptr;
  return JsonObject(4)
      .add("variance", error->variance)
      .add("dof", static_cast<int>(error->dof))
      .add("source", error->source == ModelError::Source::kReplicate ? "replicate" : "residual")
      .add("f_critical_95", error->f_95)
      .done();
}

}  // namespace

// Keeps the order of `slots`. Each value is used as an index without a check, so it must lie
// within 0 to kFactorSlots.
Json FactorNames::keys(const std::vector<int>& slots) const {
  Json list = json_array(slots.size());
  for (const int f : slots) list.push_back(key[f]);
  return list;
}

Json effects_json(const FactorNames& names, const RunStatistics& stats) {
  Json interaction = nullptr;
  // The test on the S/N ratio decides whether the member exists. Within it, `mean` can still be
  // null, when the observations have no analysis or theirs has no interaction row.
  if (stats.sn_effects.interaction) {
    interaction = JsonObject(3)
                      .add("letters", Json::array({names.key[1], names.key[2]}))
                      .add("sn", interaction_test_json(names, stats.sn_effects))
                      .add("mean", interaction_test_json(names, stats.observation_anova))
                      .done();
  }
  return JsonObject(4)
      .add("sn", factors_test_json(names, stats.sn_effects))
      .add("mean", stats.observation_anova ? factors_test_json(names, *stats.observation_anova)
                                           : Json(nullptr))
      .add("interaction", std::move(interaction))
      .add("roles", roles_json(names, stats))
      .done();
}

Json model_prediction_json(const FactorNames& names, const std::optional<ModelPrediction>& p,
                           float sn_all_factors) {
  // `member` serves fields that have a value whenever the prediction exists. `half` serves half
  // widths that are optional themselves, so that a missing prediction and a prediction without a
  // half width both give null.
  const auto member = [&](auto get) { return p ? Json(get(*p)) : Json(nullptr); };
  const auto half = [&](auto get) { return p ? optional_number(get(*p)) : Json(nullptr); };
  using P = ModelPrediction;
  // 17 is the number of members added below; keep them in step. Without a prediction the result is
  // still an object with these members, not a bare null.
  return JsonObject(17)
      .add("sn", member([](const P& x) { return x.sn.value; }))
      .add("sn_ci95", half([](const P& x) { return x.sn.half_width(); }))
      .add("sn_ci95_confirmation", half([](const P& x) { return x.sn.confirmation_half_width(); }))
      .add("factors_used", p ? names.keys(p->sn.factors_used) : Json(nullptr))
      .add("interaction_used", member([](const P& x) { return x.sn.interaction_used; }))
      .add("n_eff", member([](const P& x) { return x.sn.n_eff; }))
      .add("error", p ? error_json(p->sn.error) : Json(nullptr))
      .add("mean", member([](const P& x) { return x.mean.value; }))
      .add("mean_ci95", half([](const P& x) { return x.mean.half_width(); }))
      .add("mean_ci95_confirmation",
           half([](const P& x) { return x.mean.confirmation_half_width(); }))
      .add("mean_factors_used", p ? names.keys(p->mean.factors_used) : Json(nullptr))
      .add("mean_interaction_used", member([](const P& x) { return x.mean.interaction_used; }))
      .add("mean_n_eff", member([](const P& x) { return x.mean.n_eff; }))
      .add("mean_error", p ? error_json(p->mean.error) : Json(nullptr))
      .add("mean_outside_observed",
           member([](const P& x) { return x.flags.mean_outside_observed; }))
      .add("mean_below_zero_for_positive_data",
           member([](const P& x) { return x.flags.mean_below_zero_for_positive_data; }))
      .add("sn_all_factors", json_single(sn_all_factors))
      .done();
}

Json pooled_prediction_json(const FactorNames& names, const std::optional<Prediction>& p) {
  const auto member = [&](auto get) { return p ? Json(get(*p)) : Json(nullptr); };
  // The label is written even when there is no prediction. The two half widths are stored
  // optionals here, not methods as in the model's prediction, and so need their own test of p.
  return JsonObject(7)
      .add("label", "optimistic")
      .add("sn", member([](const Prediction& x) { return x.sn; }))
      .add("sn_ci95", p ? optional_number(p->sn_ci95) : Json(nullptr))
      .add("sn_ci95_confirmation", p ? optional_number(p->sn_ci95_confirmation) : Json(nullptr))
      .add("factors_used", p ? names.keys(p->factors_used) : Json(nullptr))
      .add("n_eff", member([](const Prediction& x) { return x.n_eff; }))
      .add("mean", member([](const Prediction& x) { return x.mean; }))
      .done();
}

}  // namespace robust
