// The results file BASE.json: the run's figures and the further statistics as data that other
// tools read, beside the report files. Its members are described one by one in the manual
// page (robust8(1), THE RESULTS FILE); `schema` counts incompatible changes.
//
// Numbers: a binary32 figure of the reports as the shortest decimal that reads back as the
// same single (0.248), a statistic (double) as the shortest decimal that reads back as the same
// double, counts, levels, ranks and the whole-number contributions and F ratios of the reports
// as integers. Texts from the input files in UTF-8 (results/text_encoding.h).
//
// A factor is named by its key: its letter, or "#" and its slot ("#3") when the letter is
// blank or another factor has the same letter, so that a key is never empty and never names
// two factors. A row of a factor holds both: `letter` as the file has it, and `key`.
//
// Members that do not apply are null, never left out: at the additivity failure the
// contributions, F ratios, standard errors, pooling, pooled analysis, optimum and settings;
// with a three-level factor 1 the interaction cells; with one observation per
// experiment the spread table and the analysis of variance of the observations; without
// --confirm the confirmation (results/confirmation_json.h).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/build_config.h"
#include "core/run_state.h"
#include "results/run_statistics.h"

namespace robust {

inline constexpr int kResultsSchema = 3;

// BASE.json.
std::string results_file_name(const std::string& base_name);

// The key of every factor 1..NF (element 0 unused).
std::array<std::string, kFactorSlots + 1> factor_keys(const FactorSet& factors);

nlohmann::ordered_json results_document(const BuildConfig& config, const RunState& st,
                                        const RunStatistics& stats, ResultsEnd end);

// Writes BASE.json beside the report files, under a temporary name renamed into place when
// complete. Fatal "Cannot write BASE.json: <reason>"; an earlier BASE.json then stays as it
// was.
void write_results_file(const BuildConfig& config, const RunState& st,
                        const RunStatistics& stats, ResultsEnd end);

}  // namespace robust
