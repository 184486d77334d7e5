#include "results/confirmation_json.h"

#include "results/json_text.h"

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

Json interval_json(const std::optional<ConfirmationInterval>& interval) {
  if (!interval) return nullptr;
  return Json::array({interval->low, interval->high});
}

Json within_json(const std::optional<bool>& within) {
  return within ? Json(*within) : Json(nullptr);
}

}  // namespace

nlohmann::ordered_json confirmation_json(const std::optional<Confirmation>& confirmation,
                                         const std::array<std::string, kFactorSlots + 1>& keys,
                                         int nf) {
  if (!confirmation) return nullptr;
  const Confirmation& c = *confirmation;
  Json levels = Json::object();
  for (int f = 1; f <= nf; ++f) levels[keys[f]] = c.levels[f];
  Json experiments = Json::array();
  for (const ConfirmationExperiment& e : c.experiments) {
    Json observations = Json::array();
    for (const float y : e.observations) observations.push_back(json_single(y));
    experiments.push_back(
        {{"observations", observations}, {"sn", json_single(e.sn)}, {"mean", e.mean}});
  }
  Json verdict = nullptr;
  if (c.holds) verdict = *c.holds ? "within" : "outside";
  return {{"levels", levels},
          {"experiments", experiments},
          {"sn", c.sn.measured},
          {"sn_predicted", c.sn.predicted},
          {"sn_interval", interval_json(c.sn.interval)},
          {"sn_within", within_json(c.sn.within)},
          {"mean", c.mean.measured},
          {"mean_predicted", c.mean.predicted},
          {"mean_interval", interval_json(c.mean.interval)},
          {"mean_within", within_json(c.mean.within)},
          {"verdict", verdict}};
}

}  // namespace robust
