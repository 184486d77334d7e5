// The settings comparison: nominal, optimum and new settings through the additive model.
#pragma once

#include <array>
#include <cstdint>

#include "core/build_config.h"
#include "core/report_files.h"
#include "core/run_state.h"

namespace robust {

class Console;

// OVMEAN + sum over slots 1..8 of (MFCT(f, level f) - OVMEAN), in slot order, the first term
// as (MFCT(1, n1) - OVMEAN) + OVMEAN.
float predict_sn(const Anova& anova, const std::array<std::int16_t, kFactorSlots + 1>& levels);

// Runs the dialogue until the user enters 0 for the first two factors.
void run_settings_comparison(const BuildConfig& config, const RunState& state, Console& console,
                             ReportFiles& files);

}  // namespace robust
