// The confirmation sheet BASE-confirm.html (--plan --html --confirm-sheet L,...): the page to
// take to the confirmation experiments at one setting, the last step of a study. The setting
// in the level texts of the parameter file, a heading to fill in at the machine (the
// response and its unit, the date, the operator, the machine), a row of empty cells for each
// confirmation experiment with one for remarks, and what their average is to be compared
// with: the prediction at the setting and its confirmation interval for that number of
// experiments, for the S/N ratio and for the mean, when the study's figures are at hand, and
// blank lines to write them in when they are not.
//
// One self-contained UTF-8 file like the run sheet (results/sheet_parts.h): no script,
// nothing fetched, every text of the parameter file and the response escaped. Printed, one
// page of A4 turned sideways.
#pragma once

#include <optional>
#include <string>

#include "core/build_config.h"
#include "core/run_state.h"

namespace robust {

// A predicted figure and the interval its confirmation is expected in: the average of the
// sheet's confirmation experiments, low <= value <= high.
struct PredictedFigure {
  double value;
  double low;
  double high;
};

// The prediction at the sheet's setting, for its number of experiments.
struct ConfirmPrediction {
  std::optional<PredictedFigure> sn;    // the S/N ratio, dB
  std::optional<PredictedFigure> mean;  // the mean, in `unit`
  std::string unit;                     // the response's unit, UTF-8; "" for none
  int percent = 95;                     // the confidence of both intervals
  // The mean is predicted below 0 while every observation of the study is at or above 0:
  // the additive model of the mean cannot hold there, and the mean is not judged
  // (results/confirmation.h).
  bool mean_below_zero = false;
};

struct ConfirmSheet {
  const FactorSet& factors;  // accepted
  SettingLevels levels;      // 1 to NLEV of each factor 1 to NF
  int runs;                  // confirmation experiments, 1 to 10
  int observations;          // empty cells per experiment, 1 to 10
  std::string date;          // when the sheet was written: MM-DD-YYYY, HH:MM:SS
  std::string time;
  std::string response = {};  // the response and its unit (--response); "": a blank line
  std::optional<ConfirmPrediction> prediction = {};  // nullopt: blank lines to fill in
};

// BASE-confirm.html.
std::string confirm_page_file_name(const std::string& base_name);

std::string confirm_page(const BuildConfig& config, const ConfirmSheet& sheet);

// Writes the page under a temporary name renamed into place when complete. Fatal
// "Cannot write BASE-confirm.html: <reason>"; an earlier page then stays.
void write_confirm_page(const BuildConfig& config, const ConfirmSheet& sheet);

}  // namespace robust
