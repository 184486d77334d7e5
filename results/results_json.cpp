#include "results/results_json.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "analysis/anova.h"
#include "core/run_end.h"
#include "platform/atomic_file.h"
#include "results/confirmation_json.h"
#include "results/effects_json.h"
#include "results/json_text.h"
#include "results/text_encoding.h"

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kWriteSite = "8000:0010";

Json single(float x) { return json_single(x); }

template <typename T>
Json optional_number(const std::optional<T>& x) {
  return x ? Json(*x) : Json(nullptr);
}

const char* sn_type_name(SnType type) {
  switch (type) {
    case SnType::kSmallerTheBetter: return "smaller-the-better";
    case SnType::kLargerTheBetter: return "larger-the-better";
    case SnType::kNominalTheBest: return "nominal-the-best";
    case SnType::kFourth: return "fourth form";
  }
  return "";
}

const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::kExcellent: return "excellent";
    case Verdict::kPoor: return "poor";
    case Verdict::kFailure: return "failure";
  }
  return "";
}

const char* kind_name(SettingPrediction::Kind kind) {
  switch (kind) {
    case SettingPrediction::Kind::kNominal: return "nominal";
    case SettingPrediction::Kind::kOptimum: return "optimum";
    case SettingPrediction::Kind::kNew: return "new";
  }
  return "";
}

// What every part of the document is built from.
struct Basis {
  const RunState& st;
  const RunStatistics& stats;
  std::array<std::string, kFactorSlots + 1> keys;
  bool complete;  // the analysis went past the additivity verdict
  int nf() const { return st.factors.NF; }
  // The factor's letter as the parameter file has it (blank for none).
  std::string letter(int f) const { return input_field_as_utf8(st.factors.factor[f].FLETTER); }
  FactorNames names() const {
    FactorNames n;
    n.key = keys;
    for (int f = 1; f <= nf(); ++f) n.letter[f] = letter(f);
    return n;
  }
};

Json key_list(const Basis& b, const std::vector<int>& slots) {
  Json list = Json::array();
  for (const int f : slots) list.push_back(b.keys[f]);
  return list;
}

Json response_json(const Response& response, const Observations& obs) {
  const ResponseTexts texts = response_texts(response);
  return {{"name", texts.name},
          {"unit", texts.unit},
          {"observations_per_experiment", response.NOBS},
          {"ideal_value", single(response.ideal_as_read)},
          {"working_ideal", single(obs.YIDEAL)}};
}

Json factors_json(const Basis& b) {
  Json factors = Json::array();
  for (int f = 1; f <= b.nf(); ++f) {
    const FactorRecord& record = b.st.factors.factor[f];
    const FactorTexts texts = factor_texts(b.st.factors, f);
    Json levels = Json::array();
    for (int l = 1; l <= record.NLEV; ++l) levels.push_back(texts.level[l]);
    factors.push_back({{"slot", f},
                       {"letter", texts.letter},
                       {"key", b.keys[f]},
                       {"name", texts.name},
                       {"levels", levels},
                       {"column", record.FCOL},
                       {"dof", record.DOF}});
  }
  return factors;
}

Json experiments_json(const Basis& b) {
  Json experiments = Json::array();
  for (int i = 1; i <= kExperiments; ++i) {
    Json levels = Json::array();
    for (int f = 1; f <= b.nf(); ++f) levels.push_back(b.stats.input.experiment[i].level[f]);
    Json observations = Json::array();
    for (int k = 1; k <= b.st.response.NOBS; ++k) observations.push_back(single(b.st.obs.y[i][k]));
    experiments.push_back({{"number", i},
                           {"levels", levels},
                           {"observations", observations},
                           {"mean", b.stats.experiment_mean[i]},
                           {"distance_mean", single(b.st.sn.YMEAN[i])},
                           {"sn", single(b.st.sn.SNVAL[i])}});
  }
  return experiments;
}

Json response_table_json(const Basis& b, const ResponseTable& table) {
  Json rows = Json::array();
  for (int f = 1; f <= table.nf; ++f) {
    const FactorResponse& factor = table.factor[f];
    Json averages = Json::array();
    for (int l = 1; l <= factor.NLEV; ++l) averages.push_back(factor.average[l]);
    rows.push_back({{"letter", b.letter(f)},
                    {"key", b.keys[f]},
                    {"averages", averages},
                    {"delta", factor.delta},
                    {"rank", factor.rank}});
  }
  return rows;
}

// The cells of L18 columns 1 and 2, which carry factors 1 and 2 when factor 1 has two levels:
// cells[a - 1][b - 1] at level a of column 1 and level b of column 2, of the S/N ratios as the
// reports average them and of the experiment means.
Json interaction_json(const Basis& b) {
  if (b.st.factors.factor[1].NLEV != 2 || !b.stats.mean_cells) return nullptr;
  Json cells = Json::array();
  Json mean_cells = Json::array();
  for (int a = 1; a <= 2; ++a) {
    Json row = Json::array();
    Json mean_row = Json::array();
    for (int level = 1; level <= 3; ++level) {
      row.push_back(single(interaction_cell(b.st.sn.SNVAL, a, level)));
      mean_row.push_back((*b.stats.mean_cells)[a][level]);
    }
    cells.push_back(row);
    mean_cells.push_back(mean_row);
  }
  return {{"letters", Json::array({b.keys[1], b.keys[2]})},
          {"cells", cells},
          {"mean_cells", mean_cells}};
}

// The sums of squares that every further figure is built from.
Json double_anova_json(const Basis& b) {
  const DoubleAnova& sums = b.stats.sums;
  Json factors = Json::array();
  for (int f = 1; f <= b.nf(); ++f) {
    factors.push_back({{"letter", b.letter(f)},
                       {"key", b.keys[f]},
                       {"ss", sums.ss[f]},
                       {"contribution_percent", sums.contribution_percent[f]}});
  }
  return {{"total_ss", sums.total_ss}, {"error_ss", sums.error_ss}, {"factors", factors}};
}

Json anova_json(const Basis& b) {
  const Anova& anova = b.st.anova;
  Json factors = Json::array();
  for (int f = 1; f <= b.nf(); ++f) {
    const AnovaRow& row = anova.row[f];
    const auto later = [&](Json value) { return b.complete ? value : Json(nullptr); };
    factors.push_back({{"letter", b.letter(f)},
                       {"key", b.keys[f]},
                       {"ss", single(row.FACTSQ)},
                       {"dof", row.DOF},
                       {"ms", single(row.MEANSQ)},
                       {"contribution_percent", later(row.EFFPCT)},
                       {"f", later(row.FRATIO)},
                       {"level_se", later(single(row.LEVSE))},
                       {"poolable", later(bool{b.st.pooling.POOLABLE[f]})}});
  }
  // At the failure verdict the error mean square is the quotient the console showed.
  const float errsq = std::fabs(anova.ERRSQ);
  const float meanerrsq =
      b.complete ? anova.MEANERRSQ : errsq / static_cast<float>(anova.DOFERR);
  return {{"factors", factors},
          {"error", {{"ss", single(errsq)}, {"dof", anova.DOFERR}, {"ms", single(meanerrsq)}}},
          {"total_ss", single(anova.TOTSUMSQ)},
          {"total_factor_ss", single(anova.TOTFACTSQ)},
          {"additivity_ratio", single(anova.ADDRATIO)},
          {"verdict", verdict_name(anova.verdict)},
          {"precision_warning", b.stats.precision_warning},
          {"double", double_anova_json(b)}};
}

Json pooled_anova_json(const Basis& b) {
  if (!b.stats.pooled) return nullptr;
  const PooledAnova& pooled = *b.stats.pooled;
  Json factors = Json::array();
  for (const PooledFactor& factor : pooled.factors) {
    factors.push_back({{"letter", b.letter(factor.slot)},
                       {"key", b.keys[factor.slot]},
                       {"ss", factor.ss},
                       {"dof", static_cast<int>(factor.dof)},
                       {"ms", factor.ms},
                       {"f", optional_number(factor.f)},
                       {"p", optional_number(factor.p)},
                       {"f_critical_95", optional_number(factor.f_critical_95)},
                       {"pure_ss", factor.pure_ss},
                       {"contribution_percent", factor.contribution_percent},
                       {"significant", factor.significant}});
  }
  const PooledError& error = pooled.error;
  return {{"pooled", key_list(b, pooled.pooled)},
          {"factors", factors},
          {"error",
           {{"ss", error.ss},
            {"dof", static_cast<int>(error.dof)},
            {"ms", error.ms},
            {"contribution_percent", error.contribution_percent}}}};
}

Json randomized_json(const FactorNames& names, const RandomizedFactor& factor) {
  const bool interaction = factor.slot == 0;
  return {{"letter", interaction ? names.interaction_letter() : names.letter[factor.slot]},
          {"key", interaction ? names.interaction_key() : names.key[factor.slot]},
          {"ss", factor.ss},
          {"p", factor.p},
          {"p_holm", factor.p_holm},
          {"significant", factor.significant}};
}

Json randomization_json(const Basis& b) {
  if (!b.stats.randomization) return nullptr;
  const RandomizationTest& test = *b.stats.randomization;
  const FactorNames names = b.names();
  Json factors = Json::array();
  for (const RandomizedFactor& factor : test.factors)
    factors.push_back(randomized_json(names, factor));
  const Json interaction =
      test.interaction ? randomized_json(names, *test.interaction) : Json(nullptr);
  return {{"permutations", test.permutations},
          {"seed", test.seed},
          {"factors", factors},
          {"interaction", interaction},
          {"any_significant", test.any_significant}};
}

Json observation_anova_json(const Basis& b) {
  if (!b.stats.observation_anova) return nullptr;
  const EffectTest& anova = *b.stats.observation_anova;
  Json factors = Json::array();
  for (const EffectRow& factor : anova.factors) {
    factors.push_back({{"letter", b.letter(factor.slot)},
                       {"key", b.keys[factor.slot]},
                       {"ss", factor.ss},
                       {"dof", static_cast<int>(factor.dof)},
                       {"ms", factor.ms},
                       {"f", optional_number(factor.f)},
                       {"p", optional_number(factor.p)},
                       {"p_holm", optional_number(factor.p_holm)},
                       {"significant", factor.significant}});
  }
  return {{"error",
           {{"ss", anova.error->ss},
            {"dof", static_cast<int>(anova.error->dof)},
            {"ms", anova.error->variance}}},
          {"factors", factors}};
}

Json levels_json(const Basis& b, const SettingLevels& levels) {
  Json object = Json::object();
  for (int f = 1; f <= b.nf(); ++f) object[b.keys[f]] = levels[f];
  return object;
}

Json optimum_json(const Basis& b) {
  if (!b.stats.optimum) return nullptr;
  const SettingPrediction& optimum = *b.stats.optimum;
  const FactorNames names = b.names();
  return {{"levels", levels_json(b, optimum.levels)},
          {"prediction", model_prediction_json(names, optimum.prediction, optimum.sn_all_factors)},
          {"prediction_pooled", pooled_prediction_json(names, optimum.prediction_pooled)}};
}

Json settings_json(const Basis& b) {
  if (!b.complete) return nullptr;
  Json settings = Json::array();
  const FactorNames names = b.names();
  for (const SettingPrediction& setting : b.stats.settings) {
    settings.push_back(
        {{"kind", kind_name(setting.kind)},
         {"levels", levels_json(b, setting.levels)},
         {"prediction", model_prediction_json(names, setting.prediction, setting.sn_all_factors)},
         {"prediction_pooled", pooled_prediction_json(names, setting.prediction_pooled)}});
  }
  return settings;
}

}  // namespace

std::string results_file_name(const std::string& base_name) { return base_name + ".json"; }

std::array<std::string, kFactorSlots + 1> factor_keys(const FactorSet& factors) {
  std::array<std::string, kFactorSlots + 1> keys{};
  for (int f = 1; f <= factors.NF; ++f) {
    const std::string& letter = factors.factor[f].FLETTER;
    bool unique = letter.find_first_not_of(' ') != std::string::npos;
    for (int g = 1; g <= factors.NF && unique; ++g)
      if (g != f && factors.factor[g].FLETTER == letter) unique = false;
    keys[f] = unique ? input_text_as_utf8(letter) : "#" + std::to_string(f);
  }
  return keys;
}

nlohmann::ordered_json results_document(const BuildConfig& config, const RunState& st,
                                        const RunStatistics& stats, ResultsEnd end) {
  const Basis b{st, stats, factor_keys(st.factors), end == ResultsEnd::kNormal};
  Json doc = Json::object();
  doc["schema"] = kResultsSchema;
  doc["program"] = std::string(config.program_name);
  doc["version"] = std::string(config.version);
  doc["module"] = std::string(config.module_name);
  doc["date"] = st.report_date;
  doc["time"] = st.report_time;
  doc["title"] = input_text_as_utf8(st.factors.TITLE);
  doc["base_name"] = input_text_as_utf8(st.factors.base_name);
  doc["sn_type"] = static_cast<int>(st.sn_type);
  doc["sn_type_name"] = sn_type_name(st.sn_type);
  doc["response"] = response_json(st.response, st.obs);
  doc["factors"] = factors_json(b);
  doc["experiments"] = experiments_json(b);
  doc["overall_mean_sn"] = single(st.anova.OVMEAN);
  doc["response_table_sn"] = response_table_json(b, stats.sn_table);
  doc["response_table_mean"] = response_table_json(b, stats.mean_table);
  doc["response_table_sd"] =
      stats.sd_table ? response_table_json(b, *stats.sd_table) : Json(nullptr);
  doc["interaction"] = interaction_json(b);
  doc["anova"] = anova_json(b);
  doc["randomization"] = randomization_json(b);
  doc["anova_observations"] = observation_anova_json(b);
  doc["effects"] = effects_json(b.names(), stats);
  doc["pooled_anova"] = pooled_anova_json(b);
  doc["optimum"] = optimum_json(b);
  doc["settings"] = settings_json(b);
  doc["confirmation"] = confirmation_json(stats.confirmation, b.keys, b.nf());
  doc["end"] = end == ResultsEnd::kNormal ? "normal" : "additivity failure";
  return doc;
}

void write_results_file(const BuildConfig& config, const RunState& st,
                        const RunStatistics& stats, ResultsEnd end) {
  const std::string name = results_file_name(st.factors.base_name);
  const std::string text = json_text(results_document(config, st, stats, end));
  const int error = write_file_atomically(name, text);
  if (error != 0)
    fatal(ErrorKind::kFileAccess, "Cannot write " + name + ": " + std::strerror(error),
          kWriteSite);
}

}  // namespace robust
