/*
 * Turns an optional confirmation into one JSON object: the levels under the factors' keys, the
 * experiments with their observations, then the measured and predicted figures with intervals and
 * verdicts. The two helpers and the verdict turn an empty optional into null, so a member stays in
 * place when it has no value. An absent confirmation gives a bare null before anything is
 * dereferenced.
 */
#include "results/confirmation_json.h"

#include "results/json_text.h"

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

Json interval_json(const std::optional<ConfirmationInterval>& interval) {
  if (!interval) return nullptr;
  return Json::array({interval->low, interval->high});
}

// The test asks whether a verdict exists, not what it is: a held false is written as false, and
// only an empty optional as null.
Json within_json(const std::optional<bool>& within) {
  return within ? Json(*within) : Json(nullptr);
}

}  // namespace

nlohmann::ordered_json confirmation_json(const std::optional<Confirmation>& confirmation,
                                         const std::array<std::string, kFactorSlots + 1>& keys,
                                         int nf) {
  if (!confirmation) return nullptr;
  const Confirmation& c = *confirmation;
  // Slots count from 1, so entry 0 of keys and levels is not read; nf may be at most kFactorSlots,
  // the last index of keys.
  JsonObject levels(nf);
  for (int f = 1; f <= nf; ++f) levels.add(keys[f].c_str(), c.levels[f]);
  Json experiments = json_array(c.experiments.size());
  for (const ConfirmationExperiment& e : c.experiments) {
    Json observations = json_array(e.observations.size());
    for (const float y : e.observations) observations.push_back(json_single(y));
    experiments.push_back(JsonObject(3)
                              .add("observations", std::move(observations))
                              .add("sn", json_single(e.sn))
                              .add("mean", e.mean)
                              .done());
  }
  Json verdict = nullptr;
  if (c.holds) verdict = *c.holds ? "within" : "outside";
  return JsonObject(11)
      .add("levels", levels.done())
      .add("experiments", std::move(experiments))
      .add("sn", c.sn.measured)
      .add("sn_predicted", c.sn.predicted)
      .add("sn_interval", interval_json(c.sn.interval))
      .add("sn_within", within_json(c.sn.within))
      .add("mean", c.mean.measured)
      .add("mean_predicted", c.mean.predicted)
      .add("mean_interval", interval_json(c.mean.interval))
      .add("mean_within", within_json(c.mean.within))
      .add("verdict", std::move(verdict))
      .done();
}

}  // namespace robust
