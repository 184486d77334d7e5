/*
 * Tests each factor against the S/N ratio first and the mean second, through one shared check, and
 * keeps the first role that holds.
 */
#include "analysis/factor_roles.h"

#include <algorithm>

namespace robust {
namespace {

// The factor's own effect or, for factors 1 and 2, their interaction.
bool moves(const EffectTest& test, int f) {
  const EffectRow* row = test.factor(f);
  if (row != nullptr && row->significant) return true;
  return (f == 1 || f == 2) && test.interaction && test.interaction->significant;
}

}  // namespace

FactorRoles factor_roles(int nf, const EffectTest& sn, const std::optional<EffectTest>& mean) {
  FactorRoles roles{};
  // The clamp keeps f inside the array; with nf zero or negative each role stays kNone.
  for (int f = 1; f <= std::clamp(nf, 0, kFactorSlots); ++f) {
    // Order matters: a factor significant in both tests ends as kRobustness.
    if (moves(sn, f))
      roles[f] = Role::kRobustness;
    else if (mean && moves(*mean, f))
      roles[f] = Role::kAdjustment;
  }
  return roles;
}

const char* role_name(Role role) {
  switch (role) {
    case Role::kRobustness: return "robustness";
    case Role::kAdjustment: return "adjustment";
    case Role::kNone: return "none";
  }
  return "";
}

}  // namespace robust
