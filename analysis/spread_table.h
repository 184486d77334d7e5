// The spread table: the response table (response_table.h) of the experiments' standard
// deviations, so that a factor that moves the spread of the response can be told from one
// that moves its mean.
//
// s(i) = sqrt(sum over k of (y(i, k) - ybar(i))^2 / (NOBS - 1)), the sample standard deviation
// of the observations as read, in double.
#pragma once

#include <optional>

#include "analysis/response_table.h"
#include "analysis/statistics_input.h"

namespace robust {

// s(i) for i = 1..18; needs NOBS >= 2.
ExperimentValues experiment_standard_deviations(const StatisticsInput& input);

// nullopt when NOBS is below 2.
std::optional<ResponseTable> response_table_sd(const StatisticsInput& input);

}  // namespace robust
