// The settings comparison: the user enters nominal settings once, then the optimum settings
// and any number of new settings; each candidate is compared with the nominal one through the
// additive model of the analysis, on the console and in report file 7 (the trace).
//
// A level is 0 to 3: level 0 of every slot holds OVMEAN, so it adds nothing to a prediction;
// so does every level of a neutral slot (above NF), whatever the entry.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/build_config.h"
#include "core/report_files.h"
#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

class Console;

// A level per factor slot, 1..8 (element 0 unused).
using SettingLevels = std::array<std::int16_t, kFactorSlots + 1>;

enum class SettingsPrompt { kNominal, kOptimum, kNew };

// The prompt line: its head and the first letter, then a separator and the letter of every
// further factor, then its terminator (" NOMA?, NOMB?, ... NOMH?; "). Only the build's two
// reported numbers of factors have a prompt; for any other NF there is none.
std::optional<std::string> settings_prompt(const BuildConfig& config, const FactorSet& factors,
                                           SettingsPrompt which);

// For f = 1..NF: the letter, the last digit of the level and a blank ("A1 B2 C2 ").
std::string settings_text(const FactorSet& factors, const SettingLevels& levels);

// OVMEAN + sum over slots 1..8 of (MFCT(f, level f) - OVMEAN), in slot order, the first term
// as (MFCT(1, n1) - OVMEAN) + OVMEAN. Every level must be 0..3.
float predict_sn(const Anova& anova, const SettingLevels& levels);

// What one pass has to show.
struct SettingsPass {
  std::string NOMTEXT;
  std::string NEWTEXT;
  float SNNOM = 0.0f;
  float SNOPT = 0.0f;
};

// The settings lines and the type lines of the run's SN type for one pass: to the console and,
// in their file form, to the trace (report file 7).
void write_pass_lines(const RunState& state, const SettingsPass& pass, Printer& console,
                      Printer& trace);

// The whole dialogue; returns when an entry gives 0 for the first two factors (at once when
// the build has no prompt for NF). The trace printer receives the file-7 lines; the second
// form writes them to report file 7 and flushes the files after every pass.
void run_settings_comparison(const BuildConfig& config, const RunState& state, Console& console,
                             Printer& trace);
void run_settings_comparison(const BuildConfig& config, const RunState& state, Console& console,
                             ReportFiles& files);

}  // namespace robust
