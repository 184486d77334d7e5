// The factors' roles in the two steps of a robust design: first set the factors that move the
// S/N ratio at their best levels, then bring the mean onto target with the factors that move
// only the mean; the others may be set by cost or convenience.
//
//   robustness  its effect on the S/N ratio is significant (effect_test.h), or it is factor
//               1 or 2 and their A x B interaction on the S/N ratio is;
//   adjustment  not a robustness factor, and its effect on the mean is significant, or it is
//               factor 1 or 2 and their interaction on the mean is;
//   none        no effect found.
// With one observation per experiment nothing tests the mean, so no factor is an adjustment
// factor.
#pragma once

#include <array>
#include <optional>

#include "analysis/effect_test.h"

namespace robust {

enum class Role { kNone, kRobustness, kAdjustment };

using FactorRoles = std::array<Role, kFactorSlots + 1>;  // slots 1..nf

FactorRoles factor_roles(int nf, const EffectTest& sn, const std::optional<EffectTest>& mean);

// "robustness", "adjustment" or "none".
const char* role_name(Role role);

}  // namespace robust
