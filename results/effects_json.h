// The members of the results file (results_json.h) on the effects found, the factors' roles
// and the predictions at a setting; described in the manual page with the rest.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "results/run_statistics.h"

namespace robust {

// How the results file names the factors: the letter as read and the key of each slot, and
// the key of the A x B interaction ("A×B").
struct FactorNames {
  std::array<std::string, kFactorSlots + 1> letter;
  std::array<std::string, kFactorSlots + 1> key;
  std::string interaction_key() const { return key[1] + "\xC3\x97" + key[2]; }
  std::string interaction_letter() const { return letter[1] + "\xC3\x97" + letter[2]; }
  nlohmann::ordered_json keys(const std::vector<int>& slots) const;
};

// `effects`: sn, mean, interaction and roles.
nlohmann::ordered_json effects_json(const FactorNames& names, const RunStatistics& stats);

// A setting's `prediction`, from the effects found; every member null when `p` is.
nlohmann::ordered_json model_prediction_json(const FactorNames& names,
                                             const std::optional<ModelPrediction>& p,
                                             float sn_all_factors);

// A setting's `prediction_pooled`, from the pooled analysis.
nlohmann::ordered_json pooled_prediction_json(const FactorNames& names,
                                              const std::optional<Prediction>& p);

}  // namespace robust
