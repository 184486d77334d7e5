/*
 * Turns a finished run into one JSON document and writes it as BASE.json. results_document gathers
 * the run state, the statistics, the factor keys and the way the run ended into a Basis, and small
 * builders each make one section from it without changing anything. A section that a run does not
 * have is null rather than left out, so the top-level names are the same for every run. The
 * sections refer to factors by the keys of factor_keys, which are therefore made first.
 */
#include "results/results_json.h"

#include <cmath>
#include <string_view>

#include "analysis/anova.h"
#include "core/run_end.h"
#include "results/confirmation_json.h"
#include "results/effects_json.h"
#include "results/json_text.h"
#include "results/text_encoding.h"
#include "results/written_file.h"

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kWriteSite = "8000:0010";

// Floats go through json_single. Stored directly they would be widened to double, and 0.1f would
// be written as 0.10000000149011612.
Json single(float x) { return json_single(x); }

// A missing number becomes null, so the member stays in the object and cannot be mistaken for a
// computed 0.
template <typename T>
Json optional_number(const std::optional<T>& x) {
  return x ? Json(*x) : Json(nullptr);
}

// These names go into the document, so changing one changes what its readers see. The return after
// the switch covers a value outside the enumerators.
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
  // Both are references, so a Basis must not outlive the run state and the statistics it was made
  // from; results_document keeps it as a local.
  const RunState& st;
  const RunStatistics& stats;
  // Indexed by factor slot from 1; entry 0 stays empty.
  std::array<std::string, kFactorSlots + 1> keys;
  bool complete;  // the analysis went past the additivity verdict
  int nf() const { return st.factors.NF; }
  // The factor's letter as the parameter file has it (blank for none).
  std::string letter(int f) const { return input_field_as_utf8(st.factors.factor[f].FLETTER); }
  // Gathers keys and letters for the builders that take FactorNames instead of a Basis. Slots
  // above nf() keep their default letters.
  FactorNames names() const {
    FactorNames n;
    n.key = keys;
    for (int f = 1; f <= nf(); ++f) n.letter[f] = letter(f);
    return n;
  }
};

// Turns slot numbers into keys in the order given, so the document need not explain slots here.
Json key_list(const Basis& b, const std::vector<int>& slots) {
  Json list = json_array(slots.size());
  for (const int f : slots) list.push_back(b.keys[f]);
  return list;
}

// The ideal value appears twice: as it was read, and as the observations carry it for the
// calculation. The number passed to JsonObject equals the count of members added, here and in the
// other builders, so a new member changes both.
Json response_json(const Response& response, const Observations& obs) {
  const ResponseTexts texts = response_texts(response);
  return JsonObject(5)
      .add("name", texts.name)
      .add("unit", texts.unit)
      .add("observations_per_experiment", response.NOBS)
      .add("ideal_value", single(response.ideal_as_read))
      .add("working_ideal", single(obs.YIDEAL))
      .done();
}

// Slots and levels count from 1 in the program, while JSON arrays start at 0: the text of level 2
// is levels[1]. The list is NLEV long, so a two-level factor has two texts and no blank third one.
Json factors_json(const Basis& b) {
  Json factors = json_array(b.nf());
  for (int f = 1; f <= b.nf(); ++f) {
    const FactorRecord& record = b.st.factors.factor[f];
    const FactorTexts texts = factor_texts(b.st.factors, f);
    Json levels = json_array(record.NLEV);
    for (int l = 1; l <= record.NLEV; ++l) levels.push_back(texts.level[l]);
    factors.push_back(JsonObject(7)
                          .add("slot", f)
                          .add("letter", texts.letter)
                          .add("key", b.keys[f])
                          .add("name", texts.name)
                          .add("levels", std::move(levels))
                          .add("column", record.FCOL)
                          .add("dof", record.DOF)
                          .done());
  }
  return factors;
}

// Experiments are listed in array order, 1 to kExperiments, not in the order they were run. Their
// levels are numbers, one per factor in slot order, so that levels[0] belongs to factor 1 and a
// value of 2 points to the second text in that factor's list.
Json experiments_json(const Basis& b) {
  Json experiments = json_array(kExperiments);
  for (int i = 1; i <= kExperiments; ++i) {
    Json levels = json_array(b.nf());
    for (int f = 1; f <= b.nf(); ++f) levels.push_back(b.stats.input.experiment[i].level[f]);
    Json observations = json_array(b.st.response.NOBS);
    for (int k = 1; k <= b.st.response.NOBS; ++k) observations.push_back(single(b.st.obs.y[i][k]));
    // Two means stand side by side from different sources: "mean" comes from the statistics,
    // "distance_mean" is the single-precision YMEAN kept with the S/N ratios. They are separate
    // figures and must not be swapped.
    experiments.push_back(JsonObject(6)
                              .add("number", i)
                              .add("levels", std::move(levels))
                              .add("observations", std::move(observations))
                              .add("mean", b.stats.experiment_mean[i])
                              .add("distance_mean", single(b.st.sn.YMEAN[i]))
                              .add("sn", single(b.st.sn.SNVAL[i]))
                              .done());
  }
  return experiments;
}

// Serves the tables of the S/N ratio, the mean and the standard deviation. The bounds come from
// the table itself, and each factor has as many averages as levels, with level 1 at index 0.
Json response_table_json(const Basis& b, const ResponseTable& table) {
  Json rows = json_array(table.nf);
  for (int f = 1; f <= table.nf; ++f) {
    const FactorResponse& factor = table.factor[f];
    Json averages = json_array(factor.NLEV);
    for (int l = 1; l <= factor.NLEV; ++l) averages.push_back(factor.average[l]);
    rows.push_back(JsonObject(5)
                       .add("letter", b.letter(f))
                       .add("key", b.keys[f])
                       .add("averages", std::move(averages))
                       .add("delta", factor.delta)
                       .add("rank", factor.rank)
                       .done());
  }
  return rows;
}

// The cells of L18 columns 1 and 2, which carry factors 1 and 2 when factor 1 has two levels:
// cells[a - 1][b - 1] at level a of column 1 and level b of column 2, of the S/N ratios as the
// reports average them and of the experiment means.
Json interaction_json(const Basis& b) {
  // A first factor with three levels does not stand on column 1, so the cells would not be those
  // of factors 1 and 2. The section is null in that case, and also when the cells of the means
  // were not computed.
  if (b.st.factors.factor[1].NLEV != 2 || !b.stats.mean_cells) return nullptr;
  Json cells = json_array(2);
  Json mean_cells = json_array(2);
  for (int a = 1; a <= 2; ++a) {
    Json row = json_array(3);
    Json mean_row = json_array(3);
    for (int level = 1; level <= 3; ++level) {
      // The S/N cell is averaged here from the single-precision ratios, while the cell of the
      // means was already computed in the statistics. Both use levels from 1, so level 2 of column
      // 1 with level 3 of column 2 ends up at [1][2].
      row.push_back(single(interaction_cell(b.st.sn.SNVAL, a, level)));
      mean_row.push_back((*b.stats.mean_cells)[a][level]);
    }
    cells.push_back(std::move(row));
    mean_cells.push_back(std::move(mean_row));
  }
  return JsonObject(3)
      .add("letters", Json::array({b.keys[1], b.keys[2]}))
      .add("cells", std::move(cells))
      .add("mean_cells", std::move(mean_cells))
      .done();
}

// The sums of squares that every further figure is built from.
Json double_anova_json(const Basis& b) {
  // These sums come from the statistics and not from the single-precision analysis in the run
  // state. They go in under "double" inside the anova section, beside the reports' figures.
  const DoubleAnova& sums = b.stats.sums;
  Json factors = json_array(b.nf());
  for (int f = 1; f <= b.nf(); ++f) {
    factors.push_back(JsonObject(4)
                          .add("letter", b.letter(f))
                          .add("key", b.keys[f])
                          .add("ss", sums.ss[f])
                          .add("contribution_percent", sums.contribution_percent[f])
                          .done());
  }
  return JsonObject(3)
      .add("total_ss", sums.total_ss)
      .add("error_ss", sums.error_ss)
      .add("factors", std::move(factors))
      .done();
}

// Works for both ends of a run. After an additivity failure the sums and mean squares are still
// given, while the figures that come later in the analysis are null.
Json anova_json(const Basis& b) {
  const Anova& anova = b.st.anova;
  Json factors = json_array(b.nf());
  for (int f = 1; f <= b.nf(); ++f) {
    const AnovaRow& row = anova.row[f];
    // The argument is built before the call, so the field is read either way and only its output
    // is withheld. That keeps a value the analysis has not reached from looking like a result.
    const auto later = [&](Json value) { return b.complete ? value : Json(nullptr); };
    factors.push_back(JsonObject(9)
                          .add("letter", b.letter(f))
                          .add("key", b.keys[f])
                          .add("ss", single(row.FACTSQ))
                          .add("dof", row.DOF)
                          .add("ms", single(row.MEANSQ))
                          .add("contribution_percent", later(row.EFFPCT))
                          .add("f", later(row.FRATIO))
                          .add("level_se", later(single(row.LEVSE)))
                          .add("poolable", later(bool{b.st.pooling.POOLABLE[f]}))
                          .done());
  }
  // At the failure verdict the error mean square is the quotient the console showed.
  const float errsq = std::fabs(anova.ERRSQ);
  // Without a complete analysis MEANERRSQ is not used, and the quotient is formed here from the
  // magnitude of the error sum. An ERRSQ of -1.5 on 3 degrees of freedom gives an "ss" of 1.5 and
  // an "ms" of 0.5.
  const float meanerrsq =
      b.complete ? anova.MEANERRSQ : errsq / static_cast<float>(anova.DOFERR);
  // The error row carries the magnitude of the sum of squares, the same value that the quotient
  // above is taken from, so its "ss" and "ms" agree in sign.
  return JsonObject(8)
      .add("factors", std::move(factors))
      .add("error", JsonObject(3)
                        .add("ss", single(errsq))
                        .add("dof", anova.DOFERR)
                        .add("ms", single(meanerrsq))
                        .done())
      .add("total_ss", single(anova.TOTSUMSQ))
      .add("total_factor_ss", single(anova.TOTFACTSQ))
      .add("additivity_ratio", single(anova.ADDRATIO))
      .add("verdict", verdict_name(anova.verdict))
      .add("precision_warning", b.stats.precision_warning)
      .add("double", double_anova_json(b))
      .done();
}

// The factors pooled into the error are listed by key, apart from those that kept a row of their
// own. Because of such gaps, a row is tied to its factor by factor.slot and never by its place in
// the list.
Json pooled_anova_json(const Basis& b) {
  if (!b.stats.pooled) return nullptr;
  const PooledAnova& pooled = *b.stats.pooled;
  Json factors = json_array(pooled.factors.size());
  for (const PooledFactor& factor : pooled.factors) {
    // f, p and the critical value are optional and become null where they could not be formed. The
    // casts make the degrees of freedom integers in the document.
    factors.push_back(JsonObject(11)
                          .add("letter", b.letter(factor.slot))
                          .add("key", b.keys[factor.slot])
                          .add("ss", factor.ss)
                          .add("dof", static_cast<int>(factor.dof))
                          .add("ms", factor.ms)
                          .add("f", optional_number(factor.f))
                          .add("p", optional_number(factor.p))
                          .add("f_critical_95", optional_number(factor.f_critical_95))
                          .add("pure_ss", factor.pure_ss)
                          .add("contribution_percent", factor.contribution_percent)
                          .add("significant", factor.significant)
                          .done());
  }
  const PooledError& error = pooled.error;
  return JsonObject(3)
      .add("pooled", key_list(b, pooled.pooled))
      .add("factors", std::move(factors))
      .add("error", JsonObject(4)
                        .add("ss", error.ss)
                        .add("dof", static_cast<int>(error.dof))
                        .add("ms", error.ms)
                        .add("contribution_percent", error.contribution_percent)
                        .done())
      .done();
}

// Slot 0 stands for the interaction, which has no factor letter or key of its own; FactorNames
// supplies both. Reading names.key[0] instead would give an empty key.
Json randomized_json(const FactorNames& names, const RandomizedFactor& factor) {
  const bool interaction = factor.slot == 0;
  return JsonObject(6)
      .add("letter", interaction ? names.interaction_letter() : names.letter[factor.slot])
      .add("key", interaction ? names.interaction_key() : names.key[factor.slot])
      .add("ss", factor.ss)
      .add("p", factor.p)
      .add("p_holm", factor.p_holm)
      .add("significant", factor.significant)
      .done();
}

// Null when the test was not run. The number of permutations and the seed are included because the
// p-values depend on the shuffles drawn.
Json randomization_json(const Basis& b, const FactorNames& names) {
  if (!b.stats.randomization) return nullptr;
  const RandomizationTest& test = *b.stats.randomization;
  Json factors = json_array(test.factors.size());
  for (const RandomizedFactor& factor : test.factors)
    factors.push_back(randomized_json(names, factor));
  // The interaction is kept apart from the list of factors, so a reader can go through the factors
  // without meeting slot 0. It is null when the design has none to test.
  return JsonObject(5)
      .add("permutations", test.permutations)
      .add("seed", test.seed)
      .add("factors", std::move(factors))
      .add("interaction",
           test.interaction ? randomized_json(names, *test.interaction) : Json(nullptr))
      .add("any_significant", test.any_significant)
      .done();
}

// The test of the effects on the mean, from the single observations; null when there is no such
// analysis. An analysis can exist without usable tests, and f, p and p_holm are then null while
// the sums of squares remain.
Json observation_anova_json(const Basis& b) {
  if (!b.stats.observation_anova) return nullptr;
  const EffectTest& anova = *b.stats.observation_anova;
  Json factors = json_array(anova.factors.size());
  for (const EffectRow& factor : anova.factors) {
    factors.push_back(JsonObject(9)
                          .add("letter", b.letter(factor.slot))
                          .add("key", b.keys[factor.slot])
                          .add("ss", factor.ss)
                          .add("dof", static_cast<int>(factor.dof))
                          .add("ms", factor.ms)
                          .add("f", optional_number(factor.f))
                          .add("p", optional_number(factor.p))
                          .add("p_holm", optional_number(factor.p_holm))
                          .add("significant", factor.significant)
                          .done());
  }
  // The error is read without a test, so an observation_anova has to come with its error term. Its
  // variance is published as "ms", the name that the other tables use for a mean square.
  return JsonObject(2)
      .add("error", JsonObject(3)
                        .add("ss", anova.error->ss)
                        .add("dof", static_cast<int>(anova.error->dof))
                        .add("ms", anova.error->variance)
                        .done())
      .add("factors", std::move(factors))
      .done();
}

// The keys serve as member names here, which is why factor_keys must make them unique: two factors
// both keyed B would claim the same member, and the level of one could not be told from the
// other's. Factors A and B at levels 1 and 3 give {"A": 1, "B": 3}.
Json levels_json(const Basis& b, const SettingLevels& levels) {
  JsonObject object(b.nf());
  for (int f = 1; f <= b.nf(); ++f) object.add(b.keys[f].c_str(), levels[f]);
  return object.done();
}

// Gives the optimum's levels with two predictions, one from the model of the tested effects
// together with the S/N ratio over all factors, the other from the pooled analysis.
Json optimum_json(const Basis& b, const FactorNames& names) {
  if (!b.stats.optimum) return nullptr;
  const SettingPrediction& optimum = *b.stats.optimum;
  return JsonObject(3)
      .add("levels", levels_json(b, optimum.levels))
      .add("prediction", model_prediction_json(names, optimum.prediction, optimum.sn_all_factors))
      .add("prediction_pooled", pooled_prediction_json(names, optimum.prediction_pooled))
      .done();
}

// Null and an empty list mean different things: null says that the analysis stopped before any
// setting was predicted, an empty list that it was complete and held no settings.
Json settings_json(const Basis& b, const FactorNames& names) {
  if (!b.complete) return nullptr;
  Json settings = json_array(b.stats.settings.size());
  for (const SettingPrediction& setting : b.stats.settings) {
    // Same shape as the optimum's entry, with a "kind" in front, since nominal, optimum and new
    // settings share this list.
    settings.push_back(
        JsonObject(4)
            .add("kind", kind_name(setting.kind))
            .add("levels", levels_json(b, setting.levels))
            .add("prediction",
                 model_prediction_json(names, setting.prediction, setting.sn_all_factors))
            .add("prediction_pooled", pooled_prediction_json(names, setting.prediction_pooled))
            .done());
  }
  return settings;
}

}  // namespace

std::string results_file_name(const std::string& base_name) { return base_name + ".json"; }

// A letter serves as a key only if it is not blank and no other factor has it; otherwise the key
// is "#" and the slot number. Letters A, B, B and a blank give A, #2, #3 and #4: both bearers of a
// shared letter lose it, so neither looks like the real B.
std::array<std::string, kFactorSlots + 1> factor_keys(const FactorSet& factors) {
  std::array<std::string, kFactorSlots + 1> keys{};
  for (int f = 1; f <= factors.NF; ++f) {
    const std::string& letter = factors.factor[f].FLETTER;
    // A letter of spaces counts as blank, and the search for a double is then skipped, since the
    // loop runs only while the letter is still unique.
    bool unique = letter.find_first_not_of(' ') != std::string::npos;
    for (int g = 1; g <= factors.NF && unique; ++g)
      if (g != f && factors.factor[g].FLETTER == letter) unique = false;
    // The comparison above uses the letters as read; the conversion to UTF-8 comes only here, for
    // the key that goes into the document.
    keys[f] = unique ? input_text_as_utf8(letter) : "#" + std::to_string(f);
  }
  return keys;
}

// The members are written in the order they are added, as ordered_json keeps it. The function
// touches no file, so the document can be built and examined without writing anything.
nlohmann::ordered_json results_document(const BuildConfig& config, const RunState& st,
                                        const RunStatistics& stats, ResultsEnd end) {
  // Only a normal end counts as complete; this one flag decides which figures of the anova are
  // null and whether there are settings at all.
  const Basis b{st, stats, factor_keys(st.factors), end == ResultsEnd::kNormal};
  const FactorNames names = b.names();
  return JsonObject(27)
      .add("schema", kResultsSchema)
      .add("program", std::string(config.program_name))
      .add("version", std::string(config.version))
      .add("module", std::string(config.module_name))
      .add("date", st.report_date)
      .add("time", st.report_time)
      .add("title", input_text_as_utf8(st.factors.TITLE))
      .add("base_name", input_text_as_utf8(st.factors.base_name))
      .add("sn_type", static_cast<int>(st.sn_type))
      .add("sn_type_name", sn_type_name(st.sn_type))
      .add("response", response_json(st.response, st.obs))
      .add("factors", factors_json(b))
      .add("experiments", experiments_json(b))
      .add("overall_mean_sn", single(st.anova.OVMEAN))
      .add("response_table_sn", response_table_json(b, stats.sn_table))
      .add("response_table_mean", response_table_json(b, stats.mean_table))
      .add("response_table_sd",
           stats.sd_table ? response_table_json(b, *stats.sd_table) : Json(nullptr))
      .add("interaction", interaction_json(b))
      .add("anova", anova_json(b))
      .add("randomization", randomization_json(b, names))
      .add("anova_observations", observation_anova_json(b))
      .add("effects", effects_json(names, stats))
      .add("pooled_anova", pooled_anova_json(b))
      .add("optimum", optimum_json(b, names))
      .add("settings", settings_json(b, names))
      .add("confirmation", confirmation_json(stats.confirmation, b.keys, b.nf()))
      .add("end", end == ResultsEnd::kNormal ? "normal" : "additivity failure")
      .done();
}

// The document is built and turned into text before the write starts. The writer also takes
// kWriteSite, as the name suggests for a failed write that ends the run.
void write_results_file(const BuildConfig& config, const RunState& st,
                        const RunStatistics& stats, ResultsEnd end) {
  write_whole_or_end(results_file_name(st.factors.base_name),
                     json_text(results_document(config, st, stats, end)), kWriteSite);
}

}  // namespace robust
