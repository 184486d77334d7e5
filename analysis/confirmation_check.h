// The confirmation experiments measured, and judged against a prediction.
//
// Each confirmation experiment is reduced as the study's experiments are: its S/N ratio by the
// study's form from the distances |YIDEAL - y| of its observations, in single precision as
// SNVAL (sn_ratio.h), and the mean of its observations as read, as the means of the model of
// the mean are taken (response_table.h). Their averages over the r experiments are what the
// prediction is compared with: the S/N ratio averages r values, the mean r * NOBS
// observations.
//
// The confirmation interval of r experiments is the prediction plus or minus
//   sqrt(F * Ve * (1 / n_eff + 1 / (r * n)))   (PredictedValue::confirmation_half_width),
// n the values one experiment gives (1 for the S/N ratio, NOBS for the mean). An average
// within it, its bounds included, confirms the additive model at the setting; one outside it
// says that something the model leaves out acts there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/model_prediction.h"
#include "core/run_state.h"

namespace robust {

struct ConfirmationExperiment {
  std::vector<float> observations;  // as read, NOBS of them
  float sn = 0.0f;                  // dB, as the study's SNVAL
  double mean = 0.0;                // of the observations as read
};

// Why an experiment cannot be measured: its S/N form is undefined for its observations.
struct ConfirmationFailure {
  int experiment = 0;  // 1-based
  std::string reason;  // as the data checks say it, "ALL ITS OBSERVATIONS ARE EQUAL"
};

struct ConfirmationMeasure {
  std::vector<ConfirmationExperiment> experiments;
  std::optional<ConfirmationFailure> failure;  // set instead of the experiments
};

// The S/N ratio and the mean of every experiment (each 1 to kMaxObservations observations)
// with the study's S/N form and working ideal value.
ConfirmationMeasure measure_confirmation(SnType type, float YIDEAL,
                                         const std::vector<std::vector<float>>& experiments);

// The averages of the experiments' S/N ratios and of their means.
double average_sn(const std::vector<ConfirmationExperiment>& experiments);
double average_mean(const std::vector<ConfirmationExperiment>& experiments);

struct ConfirmationInterval {
  double low = 0.0;
  double high = 0.0;
};

// The interval of the average of `runs` confirmation experiments around `predicted`; nullopt
// when its model has no error to make one from.
std::optional<ConfirmationInterval> confirmation_interval(const PredictedValue& predicted,
                                                          int runs);

// Whether `measured` lies within `interval`, its bounds included.
bool within(const ConfirmationInterval& interval, double measured);

}  // namespace robust
