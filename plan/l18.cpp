#include "plan/l18.h"

namespace robust {

const std::array<std::array<int, kColumns + 1>, kExperiments + 1> kL18{};
void set_up_plan(FactorSet&, PlanCoding&) {}
int level_of(const FactorSet&, const PlanCoding&, int, int) { return 0; }

}  // namespace robust
