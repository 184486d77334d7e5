// The confirmation of a study (--confirm): the confirmation experiments measured at their
// setting (analysis/confirmation_check.h) set beside the prediction there from the effects
// found (analysis/model_prediction.h), with the confirmation interval for their number and
// the verdict; and the gain over the nominal setting of the settings comparison.
//
// The verdict of a figure, the S/N ratio or the mean: its average within its interval, or
// outside it. None without an interval (a model with no error to make one from), nor for a
// mean predicted below 0 while every observation of the study is at or above 0
// (MeanFlags::mean_below_zero_for_positive_data): the additive model of the mean in the
// response's unit cannot give such data's mean there, and the S/N ratio judges the setting.
// The verdict of the confirmation: the additive model holds when every figure judged is
// within its interval; something it leaves out acts when one is outside; none when no figure
// is judged.
//
// The gain: the S/N ratio measured and the one predicted at the setting, less the prediction
// at the nominal setting; none when no nominal setting sets a factor (every level 0, or none
// entered).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/confirmation_check.h"
#include "analysis/prediction.h"
#include "core/run_state.h"

namespace robust {

struct RunStatistics;

// The verdict in words, as the console, the page and the sheet say it.
inline constexpr std::string_view kModelHolds = "the additive model holds at this setting";
inline constexpr std::string_view kLookBeforeAdopting =
    "an interaction or an uncontrolled cause acts at this setting: look before adopting it";

struct ConfirmedFigure {
  double measured = 0.0;  // the average of the experiments
  double predicted = 0.0;
  std::optional<ConfirmationInterval> interval;  // 95 %, for the number of experiments
  std::optional<bool> within;                    // nullopt: not judged
};

struct Confirmation {
  std::string file;        // the confirmation file's name as given
  SettingLevels levels{};  // 1..NLEV of each factor 1..NF
  std::vector<ConfirmationExperiment> experiments;
  ConfirmedFigure sn;    // dB
  ConfirmedFigure mean;  // in the response's unit
  MeanFlags mean_flags;  // of the predicted mean
  std::optional<bool> holds;  // the verdict; nullopt when no figure is judged
  // The nominal setting and its predicted S/N ratio, for the gain.
  std::optional<SettingLevels> nominal;
  std::optional<double> nominal_sn;

  int runs() const { return static_cast<int>(experiments.size()); }
};

// The confirmation of `experiments` at `levels`, from the models of a run that went past the
// additivity verdict (nullopt otherwise); `nominal` as the settings comparison entered it.
std::optional<Confirmation> confirmation_of(const RunStatistics& stats, std::string file,
                                            const SettingLevels& levels,
                                            std::vector<ConfirmationExperiment> experiments,
                                            const std::optional<SettingLevels>& nominal);

// The verdict of a confirmation in words: kModelHolds, kLookBeforeAdopting; empty for none.
std::string_view verdict_text(const Confirmation& confirmation);

}  // namespace robust
