// The settings comparison: the user enters nominal settings once, then the optimum settings
// and any number of new settings; each candidate is compared with the nominal one through the
// additive model of the analysis, on the console and in report file 7 (the trace).
//
// A level is 0 or one of the factor's levels: level 0 of every slot holds OVMEAN, so it adds
// nothing to a prediction; so does every level of a neutral slot (above NF), which is never
// entered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/run_state.h"
#include "format/printer.h"

namespace robust {

class Console;

enum class SettingsPrompt { kNominal, kOptimum, kNew };

// The prompt line: its head and the first letter, then a separator and the letter of every
// further factor, then its terminator (" NOMA?, NOMB?, ... NOMH?; "). Only the build's two
// reported numbers of factors have a prompt; for any other NF there is none.
std::optional<std::string> settings_prompt(const BuildConfig& config, const FactorSet& factors,
                                           SettingsPrompt which);

// For f = 1..NF: the letter, the last digit of the level and a blank ("A1 B2 C2 ").
std::string settings_text(const FactorSet& factors, const SettingLevels& levels);

// Why `levels` (one per factor 1..NF, element 0 first) do not fit these factors: a count
// other than NF, or a level a factor does not have ("factor 1 has 2 levels"); empty when
// they fit. Level 0 fits every factor.
std::string levels_misfit(const FactorSet& factors, const std::vector<std::int16_t>& levels);

// OVMEAN + sum over slots 1..8 of (MFCT(f, level f) - OVMEAN), in slot order, the first term
// as (MFCT(1, n1) - OVMEAN) + OVMEAN. Every level must be 0..3.
float predict_sn(const Anova& anova, const SettingLevels& levels);

// The dialogue, one pass at a time: the nominal settings first, then the optimum settings,
// then new settings until an entry gives 0 for the first two factors. When the build has no
// prompt for NF nothing is asked and the comparison ends at once.
class SettingsDialogue {
 public:
  SettingsDialogue(const BuildConfig& config, const FactorSet& factors, const Anova& anova);

  // " GIVE  NOMINAL  SETTINGS" and the nominal levels. `answer`: the entry line answered
  // ahead (console_entry.h), when there is one.
  void ask_nominal(Console& console, const std::optional<std::string>& answer = {});
  // The next candidate and both predictions; nullopt when the entry ends the comparison.
  std::optional<SettingsPass> next_pass(Console& console,
                                        const std::optional<std::string>& answer = {});
  // Whether the build has a settings prompt for NF: without one nothing is asked.
  bool asks() const;
  // The nominal levels once entered; nullopt before, and when the build has no prompt for NF.
  std::optional<SettingLevels> nominal() const;

 private:
  // False when the build has no prompt for NF and nothing was asked.
  bool ask(SettingsPrompt which, Console& console, SettingLevels& levels,
           const std::optional<std::string>& answer);

  const BuildConfig& config_;
  const FactorSet& factors_;
  const Anova& anova_;
  SettingLevels nominal_{};
  bool nominal_entered_ = false;
  int passes_ = 0;
};

// What the lines of a pass are computed from, besides the pass itself.
struct PassBasis {
  SnType sn_type;
  const Response& response;
  const Observations& obs;
  const Anova& anova;
  const Optimum& optimum;
};

// The settings lines and the type lines of the run's SN type for one pass: to the console and,
// in their file form, to the trace (report file 7).
void write_pass_lines(const PassBasis& basis, const SettingsPass& pass, Printer& console,
                      Printer& trace);

}  // namespace robust
