// The member `confirmation` of the results file (results_json.h): the confirmation
// experiments of --confirm, their averages and the prediction at their setting with its
// interval and the verdicts (results/confirmation.h); described in the manual page with the
// rest. Null without --confirm, and at the additivity failure, where no prediction exists.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/run_state.h"
#include "results/confirmation.h"

namespace robust {

// `keys`: the factors' keys (results_json.h), which name the levels.
nlohmann::ordered_json confirmation_json(const std::optional<Confirmation>& confirmation,
                                         const std::array<std::string, kFactorSlots + 1>& keys,
                                         int nf);

}  // namespace robust
