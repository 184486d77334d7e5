/*
 * Checks the JSON results document at three depths: member names and null rules, hand-worked
 * figures, and the file on disk. The document tests build a run state from the fixture, alter what
 * they need, and go through a helper that derives the statistics, writes the text and parses it
 * again. Changes to the run state must therefore come before that helper is called. The key tests
 * feed letter lists straight to `factor_keys`, and the file tests write into a temporary folder to
 * see what a completed or failed write leaves there.
 */
#include "results/results_json.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/run_end.h"
#include "results/json_text.h"
#include "results/results_test_fixture.h"
#include "tests/temp_folder.h"

namespace robust {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The document as a reader sees it: written out and parsed again.
Json read_back(const RunState& st, ResultsEnd end) {
  // The statistics and the document get the same `end`. Deriving the statistics here, not in the
  // tests, lets a test change `st` (for example NOBS) and have the change reach both.
  const RunStatistics stats = run_statistics(st, end);
  // `parse` throws on malformed text, so a document that is not valid JSON fails the test.
  // Integers and floating-point numbers compare by value afterwards: 9 and 9.0 both equal an
  // expected 9.
  return Json::parse(json_text(results_document(config_8factor(), st, stats, end)));
}

// `ordered_json` keeps members in the order of the text, so comparing these lists pins the order
// of the members as well as their names.
std::vector<std::string> member_names(const Json& object) {
  std::vector<std::string> names;
  for (const auto& [key, value] : object.items()) names.push_back(key);
  return names;
}

using Names = std::vector<std::string>;

TEST(ResultsDocument, EveryMemberByItsName) {
  RunState st = test::worked_run();
  // Element 0 is a filler, the levels of factors 1 to 8 follow. Entering a nominal setting is what
  // gives `settings` its one entry; without it the array is empty, as the worked example shows.
  st.nominal = SettingLevels{0, 1, 2, 2, 2, 2, 2, 2, 2};
  const Json doc = read_back(st, ResultsEnd::kNormal);
  EXPECT_EQ(member_names(doc),
            (Names{"schema", "program", "version", "module", "date", "time", "title", "base_name",
                   "sn_type", "sn_type_name", "response", "factors", "experiments",
                   "overall_mean_sn", "response_table_sn", "response_table_mean",
                   "response_table_sd", "interaction", "anova", "randomization",
                   "anova_observations", "effects", "pooled_anova", "optimum", "settings",
                   "confirmation", "end"}));
  EXPECT_TRUE(doc["confirmation"].is_null());  // without --confirm
  EXPECT_EQ(member_names(doc["response"]),
            (Names{"name", "unit", "observations_per_experiment", "ideal_value",
                   "working_ideal"}));
  EXPECT_EQ(member_names(doc["factors"][0]),
            (Names{"slot", "letter", "key", "name", "levels", "column", "dof"}));
  EXPECT_EQ(member_names(doc["experiments"][0]),
            (Names{"number", "levels", "observations", "mean", "distance_mean", "sn"}));
  EXPECT_EQ(member_names(doc["response_table_sn"][0]),
            (Names{"letter", "key", "averages", "delta", "rank"}));
  EXPECT_EQ(member_names(doc["response_table_mean"][0]),
            (Names{"letter", "key", "averages", "delta", "rank"}));
  EXPECT_EQ(member_names(doc["interaction"]), (Names{"letters", "cells", "mean_cells"}));
  EXPECT_EQ(member_names(doc["anova"]),
            (Names{"factors", "error", "total_ss", "total_factor_ss", "additivity_ratio",
                   "verdict", "precision_warning", "double"}));
  EXPECT_EQ(member_names(doc["anova"]["double"]), (Names{"total_ss", "error_ss", "factors"}));
  EXPECT_EQ(member_names(doc["anova"]["double"]["factors"][0]),
            (Names{"letter", "key", "ss", "contribution_percent"}));
  EXPECT_EQ(member_names(doc["anova"]["factors"][0]),
            (Names{"letter", "key", "ss", "dof", "ms", "contribution_percent", "f", "level_se",
                   "poolable"}));
  EXPECT_EQ(member_names(doc["anova"]["error"]), (Names{"ss", "dof", "ms"}));
  EXPECT_EQ(member_names(doc["pooled_anova"]), (Names{"pooled", "factors", "error"}));
  EXPECT_EQ(member_names(doc["pooled_anova"]["factors"][0]),
            (Names{"letter", "key", "ss", "dof", "ms", "f", "p", "f_critical_95", "pure_ss",
                   "contribution_percent", "significant"}));
  EXPECT_EQ(member_names(doc["response_table_sd"][0]),
            (Names{"letter", "key", "averages", "delta", "rank"}));
  EXPECT_TRUE(doc["randomization"].is_null());  // with replicates it is not the verdict
  EXPECT_EQ(member_names(doc["anova_observations"]), (Names{"error", "factors"}));
  EXPECT_EQ(member_names(doc["anova_observations"]["error"]), (Names{"ss", "dof", "ms"}));
  EXPECT_EQ(member_names(doc["anova_observations"]["factors"][0]),
            (Names{"letter", "key", "ss", "dof", "ms", "f", "p", "p_holm", "significant"}));
  EXPECT_EQ(member_names(doc["pooled_anova"]["error"]),
            (Names{"ss", "dof", "ms", "contribution_percent"}));
  const Json& effects = doc["effects"];
  EXPECT_EQ(member_names(effects), (Names{"sn", "mean", "interaction", "roles"}));
  const Names test{"method", "error", "factors"};
  const Names row{"letter", "key", "ss", "dof", "f", "p", "p_holm", "significant"};
  // The four tables have one shape, whether they test the S/N ratio or the mean, the factors or
  // the interaction. Pointers into `doc` avoid copying the subtrees.
  for (const Json* t : {&effects["sn"], &effects["mean"], &effects["interaction"]["sn"],
                        &effects["interaction"]["mean"]}) {
    EXPECT_EQ(member_names(*t), test);
    EXPECT_EQ(member_names((*t)["error"]), (Names{"variance", "dof"}));
    EXPECT_EQ(member_names((*t)["factors"][0]), row);
  }
  EXPECT_EQ(member_names(effects["interaction"]), (Names{"letters", "sn", "mean"}));
  EXPECT_EQ(member_names(effects["roles"][0]), (Names{"letter", "key", "role"}));
  EXPECT_EQ(member_names(doc["optimum"]), (Names{"levels", "prediction", "prediction_pooled"}));
  const Names prediction{"sn",
                         "sn_ci95",
                         "sn_ci95_confirmation",
                         "factors_used",
                         "interaction_used",
                         "n_eff",
                         "error",
                         "mean",
                         "mean_ci95",
                         "mean_ci95_confirmation",
                         "mean_factors_used",
                         "mean_interaction_used",
                         "mean_n_eff",
                         "mean_error",
                         "mean_outside_observed",
                         "mean_below_zero_for_positive_data",
                         "sn_all_factors"};
  const Names pooled{"label", "sn", "sn_ci95", "sn_ci95_confirmation", "factors_used", "n_eff",
                     "mean"};
  const Names error{"variance", "dof", "source", "f_critical_95"};
  EXPECT_EQ(member_names(doc["optimum"]["prediction"]), prediction);
  EXPECT_EQ(member_names(doc["optimum"]["prediction"]["error"]), error);
  EXPECT_EQ(member_names(doc["optimum"]["prediction"]["mean_error"]), error);
  EXPECT_EQ(member_names(doc["optimum"]["prediction_pooled"]), pooled);
  // ASSERT, not EXPECT: indexing a const array beyond its end is undefined, so the test has to
  // stop here if the entry is absent.
  ASSERT_EQ(doc["settings"].size(), 1u);
  EXPECT_EQ(member_names(doc["settings"][0]),
            (Names{"kind", "levels", "prediction", "prediction_pooled"}));
  EXPECT_EQ(member_names(doc["settings"][0]["prediction"]), prediction);
  EXPECT_EQ(member_names(doc["settings"][0]["prediction_pooled"]), pooled);
}

// One observation per experiment: the randomization test is the verdict and is written, its
// interaction row beside the factors'; nothing tests the mean.
TEST(ResultsDocument, TheRandomizationTestWhenItIsTheVerdict) {
  RunState st = test::worked_run();
  // One observation leaves no spread within an experiment to estimate an error from, so the
  // randomization test takes over as the verdict. `read_back` computes the statistics after this
  // change.
  st.response.NOBS = 1;
  const Json doc = read_back(st, ResultsEnd::kNormal);
  const Json& test = doc["randomization"];
  EXPECT_EQ(member_names(test),
            (Names{"permutations", "seed", "factors", "interaction", "any_significant"}));
  const Names row{"letter", "key", "ss", "p", "p_holm", "significant"};
  EXPECT_EQ(member_names(test["factors"][0]), row);
  EXPECT_EQ(member_names(test["interaction"]), row);
  // The bytes C3 97 are the multiplication sign in UTF-8. The literal is split because B is a
  // hexadecimal digit and would otherwise be taken into the \x97 escape.
  EXPECT_EQ(test["interaction"]["key"], "A\xC3\x97" "B");
  EXPECT_EQ(test["interaction"]["letter"], "A\xC3\x97" "B");
  const Json& sn = doc["effects"]["sn"];
  EXPECT_EQ(sn["method"], "randomization");
  // The randomization method has neither an error variance nor F ratios. Both members stay in
  // place as null, so the table keeps the shape it has with the replicate method.
  EXPECT_TRUE(sn["error"].is_null());
  EXPECT_TRUE(sn["factors"][1]["f"].is_null());
  // `effects` repeats the p values of `randomization`, so the two places must agree exactly.
  EXPECT_EQ(sn["factors"][1]["p_holm"], test["factors"][1]["p_holm"]);
  EXPECT_TRUE(doc["effects"]["mean"].is_null());
  EXPECT_TRUE(doc["effects"]["interaction"]["mean"].is_null());
  EXPECT_EQ(doc["effects"]["interaction"]["sn"]["factors"][0]["p"], test["interaction"]["p"]);
  EXPECT_TRUE(doc["anova_observations"].is_null());
  // nothing tests the mean: a confirmation interval about the grand mean, none of the expected
  const Json& prediction = doc["optimum"]["prediction"];
  EXPECT_TRUE(prediction["mean_ci95"].is_null());
  EXPECT_TRUE(prediction["mean_ci95_confirmation"].is_number());
  // An empty array, not null: the prediction of the mean exists, but no factor was found to act on
  // it.
  EXPECT_EQ(prediction["mean_factors_used"], Json::array());
}

// The figures of the worked example (see the fixture), worked out by hand.
TEST(ResultsDocument, TheWorkedExample) {
  const Json doc = read_back(test::worked_run(), ResultsEnd::kNormal);
  EXPECT_EQ(doc["schema"], 3);
  EXPECT_EQ(doc["program"], "robust8");
  EXPECT_EQ(doc["module"], "QZ18X78");
  EXPECT_EQ(doc["date"], "01-02-2025");
  EXPECT_EQ(doc["time"], "13:04:05");
  EXPECT_EQ(doc["title"], "WORKED EXAMPLE");
  EXPECT_EQ(doc["base_name"], "WORK");
  EXPECT_EQ(doc["sn_type"], 1);
  EXPECT_EQ(doc["sn_type_name"], "smaller-the-better");
  EXPECT_EQ(doc["response"]["name"], "LENGTH");
  EXPECT_EQ(doc["response"]["unit"], "MM");
  EXPECT_EQ(doc["response"]["observations_per_experiment"], 3);

  // JSON arrays count from 0 and slots from 1, so index 1 is slot 2, factor B.
  const Json& b = doc["factors"][1];
  EXPECT_EQ(b["slot"], 2);
  EXPECT_EQ(b["letter"], "B");
  EXPECT_EQ(b["name"], "SETTING B");
  EXPECT_EQ(b["levels"], Json::array({"LOW", "MID", "HIGH"}));
  EXPECT_EQ(b["column"], 2);
  EXPECT_EQ(b["dof"], 2);
  // Factor 1 has two levels, so its array holds two texts and is not padded to three.
  EXPECT_EQ(doc["factors"][0]["levels"], Json::array({"LOW", "MID"}));

  // experiment 5: L18 row 1 2 2 2 3 3 1 1; mean 50 + e2(2) + e5(3) + e7(1) = 50 + 0 + 2 + 3
  const Json& e5 = doc["experiments"][4];
  EXPECT_EQ(e5["number"], 5);
  EXPECT_EQ(e5["levels"], Json::array({1, 2, 2, 2, 3, 3, 1, 1}));
  EXPECT_EQ(e5["observations"], Json::array({54.75, 55.75, 54.5}));
  // (54.75 + 55.75 + 54.5) / 3 = 165 / 3 = 55.
  EXPECT_DOUBLE_EQ(e5["mean"].get<double>(), 55);
  EXPECT_EQ(e5["sn"], 9);
  EXPECT_EQ(doc["overall_mean_sn"], 10);

  EXPECT_EQ(doc["response_table_sn"][1]["averages"], Json::array({13, 10, 7}));
  EXPECT_EQ(doc["response_table_sn"][1]["delta"], 6);
  EXPECT_EQ(doc["response_table_sn"][1]["rank"], 1);
  EXPECT_EQ(doc["response_table_sn"][2]["rank"], 2);
  // the means: factor 7 has the largest delta (53 - 48), then factors 2 and 5 tie at 4
  EXPECT_EQ(doc["response_table_mean"][6]["rank"], 1);
  // On a tie the lower factor number gets the better rank: factors 2 and 5 both have delta 4 and
  // take ranks 2 and 3.
  EXPECT_EQ(doc["response_table_mean"][1]["rank"], 2);
  EXPECT_EQ(doc["response_table_mean"][4]["rank"], 3);

  // cells of columns 1 and 2: (1, b) experiments 1-3, 4-6, 7-9; (2, b) 10-12, 13-15, 16-18
  EXPECT_EQ(doc["interaction"]["letters"], Json::array({"A", "B"}));
  // Averaged over A, the columns give B's averages: (14 + 12) / 2 = 13, (9 + 11) / 2 = 10 and 7.
  // Both rows average 10, so A shows no effect of its own on the S/N ratio and acts through the
  // interaction alone.
  EXPECT_EQ(doc["interaction"]["cells"], Json::parse("[[14, 9, 7], [12, 11, 7]]"));
  // the means of the same cells: experiments 1 to 3 55, 49, 52 ... (the fixture's rule)
  EXPECT_EQ(doc["interaction"]["mean_cells"], Json::parse("[[52, 50, 48], [52, 50, 48]]"));

  const Json& anova = doc["anova"];
  // B's averages 13, 10 and 7 lie 3, 0 and 3 from the overall 10, with six experiments at each
  // level: 6 * (9 + 0 + 9) = 108. Then ms = 108 / 2 = 54, f = 54 / 6 = 9, and 108 of 132 is 81.8
  // percent, shown as 82.
  EXPECT_EQ(anova["factors"][1]["ss"], 108);
  EXPECT_EQ(anova["factors"][1]["ms"], 54);
  EXPECT_EQ(anova["factors"][1]["contribution_percent"], 82);
  EXPECT_EQ(anova["factors"][1]["f"], 9);
  // The square root of the error mean square over the experiments at a level: sqrt(6 / 6) = 1 for
  // a three-level factor. The two-level factor 1 has nine experiments at a level, hence the 6 / 9
  // below.
  EXPECT_EQ(anova["factors"][1]["level_se"], 1);
  EXPECT_EQ(anova["factors"][1]["poolable"], false);
  // The document holds the shortest decimal of the single, which read as a double differs from the
  // single widened to double. The expected value therefore goes through `json_single` too.
  EXPECT_EQ(anova["factors"][0]["level_se"].get<double>(), json_single(std::sqrt(6.0f / 9)));
  EXPECT_EQ(anova["factors"][0]["poolable"], true);
  EXPECT_EQ(anova["error"], Json::parse(R"({"ss": 12, "dof": 2, "ms": 6})"));
  EXPECT_EQ(anova["total_ss"], 132);
  EXPECT_EQ(anova["total_factor_ss"], 120);
  // Exact equality holds because the text is 0.05 and parses to the double 0.05; the single 0.05f
  // widened to double would not match.
  EXPECT_EQ(anova["additivity_ratio"].get<double>(), 0.05);
  EXPECT_EQ(anova["verdict"], "excellent");

  const Json& pooled = doc["pooled_anova"];
  EXPECT_EQ(pooled["pooled"], Json::array({"A", "D", "E", "F", "G", "H"}));
  ASSERT_EQ(pooled["factors"].size(), 2u);
  EXPECT_EQ(pooled["factors"][0]["letter"], "B");
  // Pooling adds no sum of squares here, only degrees of freedom: 2 of the error, 1 of A and 2 for
  // each of D to H make 13. The error mean square is 12 / 13 and f = 54 / (12 / 13) = 58.5,
  // compared with a tolerance because 12 / 13 is not exact in binary.
  EXPECT_NEAR(pooled["factors"][0]["f"].get<double>(), 58.5, 1e-12);
  EXPECT_EQ(pooled["factors"][0]["significant"], true);
  EXPECT_EQ(pooled["error"]["dof"], 13);

  EXPECT_EQ(doc["optimum"]["levels"],
            Json::parse(R"({"A": 1, "B": 1, "C": 1, "D": 1, "E": 1, "F": 1, "G": 1, "H": 1})"));
  // The effects found (run_statistics_test.cpp): B and C and the interaction on the S/N
  // ratio, B, E and G on the mean.
  const Json& effects = doc["effects"];
  EXPECT_EQ(effects["sn"]["method"], "replicate");
  // 18 experiments with 3 - 1 degrees of freedom each.
  EXPECT_EQ(effects["sn"]["error"]["dof"], 36);
  EXPECT_EQ(effects["sn"]["factors"][1]["key"], "B");
  EXPECT_EQ(effects["sn"]["factors"][1]["dof"], 2);
  EXPECT_EQ(effects["sn"]["factors"][1]["significant"], true);
  EXPECT_EQ(effects["sn"]["factors"][0]["significant"], false);
  EXPECT_EQ(effects["interaction"]["letters"], Json::array({"A", "B"}));
  EXPECT_EQ(effects["interaction"]["sn"]["factors"][0]["key"], "A\xC3\x97" "B");
  EXPECT_EQ(effects["interaction"]["sn"]["factors"][0]["significant"], true);
  EXPECT_EQ(effects["interaction"]["mean"]["factors"][0]["significant"], false);
  // Experiment 5 shows the figure: deviations -0.25, 0.75 and -0.5 have squares summing to 0.875,
  // and 0.875 / 2 = 0.4375. This is exact in binary, so plain equality works.
  EXPECT_EQ(effects["mean"]["error"], Json::parse(R"({"variance": 0.4375, "dof": 36})"));
  // An effect on the S/N ratio decides for robustness, even when the factor also moves the mean,
  // as B does. A gets the role through its interaction with B although its own row is not
  // significant. E and G act on the mean alone and are the adjustment factors.
  const char* roles[] = {"robustness", "robustness", "robustness", "none",
                         "adjustment", "none",       "adjustment", "none"};
  for (int f = 0; f < 8; ++f) EXPECT_EQ(effects["roles"][f]["role"], roles[f]) << f;

  // At the optimum: the cell of A and B and C, 10 + 4 + 1; the mean 50 + 2 + 0 + 3.
  const Json& prediction = doc["optimum"]["prediction"];
  // The cell A1 B1 lies at 14, that is 4 above the mean of 10, and C at level 1 adds 1.
  EXPECT_EQ(prediction["sn"], 15);
  // 18 experiments over 1 plus the degrees of freedom used: A 1, B 2, their interaction 2, C 2, so
  // 18 / 8 = 2.25.
  EXPECT_EQ(prediction["n_eff"], 2.25);
  EXPECT_EQ(prediction["factors_used"], Json::array({"A", "B", "C"}));
  EXPECT_EQ(prediction["interaction_used"], true);
  EXPECT_EQ(prediction["error"]["source"], "replicate");
  EXPECT_EQ(prediction["error"]["dof"], 36);
  EXPECT_NEAR(prediction["mean"].get<double>(), 55, 1e-9);
  EXPECT_EQ(prediction["mean_factors_used"], Json::array({"B", "E", "G"}));
  EXPECT_EQ(prediction["mean_interaction_used"], false);
  // Adds up the factors' own effects without the interaction: 10 + 3 for B + 1 for C, the others
  // adding nothing. That is why it stays below the 15 above.
  EXPECT_EQ(prediction["sn_all_factors"], 14);
  const Json& pooled_prediction = doc["optimum"]["prediction_pooled"];
  EXPECT_EQ(pooled_prediction["label"], "optimistic");
  EXPECT_EQ(pooled_prediction["sn"], 14);
  // The pooled model uses B and C without the interaction: 18 / (1 + 2 + 2) = 3.6.
  EXPECT_EQ(pooled_prediction["n_eff"], 3.6);
  EXPECT_EQ(pooled_prediction["factors_used"], Json::array({"B", "C"}));
  // An empty array says the settings were reached but there were none; at the additivity failure
  // the member is null instead.
  EXPECT_EQ(doc["settings"], Json::array());  // no nominal entered
  EXPECT_EQ(doc["end"], "normal");
}

// At the failure verdict: what was computed up to there, the rest null.
TEST(ResultsDocument, TheAdditivityFailureWritesWhatWasComputed) {
  RunState st = test::worked_run_to_verdict();
  // The verdict in the run state and the `end` argument are separate inputs, so the test sets both
  // to the failure.
  st.anova.verdict = Verdict::kFailure;
  const Json doc = read_back(st, ResultsEnd::kAdditivityFailure);
  EXPECT_EQ(doc["end"], "additivity failure");
  EXPECT_EQ(doc["anova"]["verdict"], "failure");
  for (const Json& factor : doc["anova"]["factors"]) {
    EXPECT_TRUE(factor["contribution_percent"].is_null());
    EXPECT_TRUE(factor["f"].is_null());
    EXPECT_TRUE(factor["level_se"].is_null());
    EXPECT_TRUE(factor["poolable"].is_null());
  }
  // Sums of squares are computed before the verdict and are written even when it is a failure.
  EXPECT_EQ(doc["anova"]["factors"][1]["ss"], 108);
  // the error mean square as the console showed it, |ERRSQ| / DOFERR
  EXPECT_EQ(doc["anova"]["error"], Json::parse(R"({"ss": 12, "dof": 2, "ms": 6})"));
  EXPECT_TRUE(doc["pooled_anova"].is_null());
  EXPECT_TRUE(doc["optimum"].is_null());
  EXPECT_TRUE(doc["settings"].is_null());
  EXPECT_EQ(doc["response_table_sn"][1]["averages"], Json::array({13, 10, 7}));
  EXPECT_FALSE(doc["interaction"].is_null());
}

// `read_back` still passes the 8-factor configuration, so the null must come from the factors in
// the run state.
TEST(ResultsDocument, NoInteractionCellsWithAThreeLevelFirstFactor) {
  RunState st = test::worked_run();
  test::set_up_factors(st, 7, true);
  EXPECT_TRUE(read_back(st, ResultsEnd::kNormal)["interaction"].is_null());
}

// One row of the key test. `letters` and `keys` run in parallel from factor 1 and must have the
// same length, because the test indexes both by the factor number less one. `name` becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct KeyCase {
  const char* name;
  std::vector<std::string> letters;
  std::vector<std::string> keys;
};

// GoogleTest finds this through the namespace of `KeyCase`, so it has to stay beside the type.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class FactorKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(FactorKeys, NameEachFactorOnce) {
  const KeyCase& c = GetParam();
  FactorSet factors;
  // NF has to be set before the call, since it bounds the factors that get a key. Slots and keys
  // count from 1, the vectors of the case from 0.
  factors.NF = static_cast<int>(c.letters.size());
  for (int f = 1; f <= factors.NF; ++f) factors.factor[f].FLETTER = c.letters[f - 1];
  const auto keys = factor_keys(factors);
  for (int f = 1; f <= factors.NF; ++f) EXPECT_EQ(keys[f], c.keys[f - 1]) << f;
}

// A repeated letter is taken from both holders, not just the later one: A, B, A gives #1, B, #3.
// Upper and lower case count as different letters, and a blank and an empty letter are treated
// alike. A factor whose letter is "#" keeps it, as a slot key has a number after the sign. The
// byte C4 becomes C3 84, so keys are UTF-8 as well. The lambda names the tests after the cases
// instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Letters, FactorKeys,
    testing::Values(
        KeyCase{"Distinct", {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D", "E"}},
        KeyCase{"CaseMatters", {"a", "A", "b", "B", "c"}, {"a", "A", "b", "B", "c"}},
        KeyCase{"RepeatedLetter", {"A", "B", "A", "C", "D"}, {"#1", "B", "#3", "C", "D"}},
        KeyCase{"BlankAndEmpty", {" ", "B", "", "C", "D"}, {"#1", "B", "#3", "C", "D"}},
        KeyCase{"ALetterThatLooksLikeAKey", {"#", "B", "C", "D", "E"}, {"#", "B", "C", "D", "E"}},
        KeyCase{"Windows1252Letter",
                {"\xC4", "B", "C", "D", "E"},
                {"\xC3\x84", "B", "C", "D", "E"}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Texts of the input files in UTF-8: a Windows-1252 title, a UTF-8 name cut by the reports'
// ten characters inside its last character, a level text in UTF-8.
TEST(ResultsDocument, TextsOfTheInputFilesInUtf8) {
  RunState st = test::worked_run();
  // DC and C4 are Ü and Ä in Windows-1252 and become two bytes each in UTF-8. The literal is split
  // before FUNG because F is a hexadecimal digit.
  st.factors.TITLE = "PR\xDC" "FUNG DER W\xC4RME";
  // C3 alone is the first byte of a two-byte UTF-8 character whose second byte was cut off. It is
  // dropped, not converted as a Windows-1252 letter, and the leading blanks go too.
  st.factors.factor[2].FDESC = "  TEMPERATU\xC3";
  // Already valid UTF-8, so it must pass unchanged; converting it again would garble the degree
  // sign. LTEXT counts levels from 1, the JSON array from 0.
  st.factors.factor[3].LTEXT[1] = "20 \xC2\xB0" "C";
  const Json doc = read_back(st, ResultsEnd::kNormal);
  EXPECT_EQ(doc["title"], "PR\xC3\x9C" "FUNG DER W\xC3\x84RME");
  EXPECT_EQ(doc["factors"][1]["name"], "TEMPERATU");
  EXPECT_EQ(doc["factors"][2]["levels"][0], "20 \xC2\xB0" "C");
}

// A single shows the digits it was read from, not those of its double.
TEST(ResultsDocument, ObservationsAsTheirShortestDecimals) {
  RunState st = test::worked_run();
  st.obs.y[2][1] = 0.248f;
  const RunStatistics stats = run_statistics(st, ResultsEnd::kNormal);
  // Looks at the text itself, since parsing would turn the digits into a double and hide how they
  // were written. The search also pins the layout: a blank after the colon and the comma, and the
  // observations on the same line as their name.
  const std::string text =
      json_text(results_document(config_8factor(), st, stats, ResultsEnd::kNormal));
  EXPECT_NE(text.find("\"observations\": [0.248, "), std::string::npos);
  EXPECT_EQ(text.find("0.2479999"), std::string::npos);
}

// Gives each file test a worked run whose base name points into its own temporary folder, so that
// BASE.json is written there and `names()` shows whatever else was left behind.
class ResultsFile : public testing::Test {
 protected:
  void SetUp() override {
    st_ = test::worked_run();
    st_.factors.base_name = dir_ + "/WORK";
  }
  std::vector<std::string> names() const { return folder_.names(); }
  static std::string read(const std::string& name) { return read_file(name); }

  // Must stay declared before `dir_`: members are initialized in the order of declaration, and
  // `dir_` is taken from this folder.
  TempFolder folder_{"robust-results-file"};
  std::string dir_ = folder_.str();
  RunState st_;
};

TEST_F(ResultsFile, ReplacesAnEarlierOneWhenComplete) {
  { std::ofstream(dir_ + "/WORK.json") << "earlier"; }
  write_results_file(config_8factor(), st_, run_statistics(st_, ResultsEnd::kNormal),
                     ResultsEnd::kNormal);
  // A single name in the folder shows that the temporary file was renamed and not left beside the
  // result.
  EXPECT_EQ(names(), std::vector<std::string>{"WORK.json"});
  const Json doc = Json::parse(read(dir_ + "/WORK.json"));
  EXPECT_EQ(doc["end"], "normal");
}

TEST_F(ResultsFile, AFailureIsFatalNamingTheFileAndLeavesNothing) {
  // A directory under the target's name makes the final rename fail, whatever rights the user
  // running the tests has, because a file cannot replace a directory.
  ASSERT_EQ(::mkdir((dir_ + "/WORK.json").c_str(), 0755), 0);
  try {
    write_results_file(config_8factor(), st_, run_statistics(st_, ResultsEnd::kNormal),
                       ResultsEnd::kNormal);
    // Reached when the write returns normally. The failure is recorded without leaving the test,
    // so the folder is still checked below.
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    // The message carries the full path, since the base name includes the folder, and ends with
    // the system's text for the error.
    EXPECT_EQ(error.message, "Cannot write " + dir_ + "/WORK.json: Is a directory");
  }
  // The one entry is the directory made above; the temporary file has to be gone after the failed
  // rename.
  EXPECT_EQ(names(), std::vector<std::string>{"WORK.json"});
}

}  // namespace
}  // namespace robust
