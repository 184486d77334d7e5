#include "confirm/settings.h"

namespace robust {

float predict_sn(const Anova&, const std::array<std::int16_t, kFactorSlots + 1>&) { return 0.0f; }
void run_settings_comparison(const BuildConfig&, const RunState&, Console&, ReportFiles&) {}

}  // namespace robust
