// The effects found and the predictions from them, on studies drawn from a known truth:
// S/N ratios additive in dB over the factors' levels, observations drawn around them.
//
// For every S/N type, on three kinds of study:
//   noise   no factor acts: at most 10 % of the studies mark an effect on the S/N ratio, and
//           at most 10 % one on the mean;
//   strong  three factors move the S/N ratio by two standard deviations of an experiment's
//           S/N ratio per level (and, nominal-the-best, one more the mean alone): at least
//           90 % of these effects are found;
//   weak    every factor moves the S/N ratio a little, by a fifth of that;
//   interaction  three factors as strong as above and the A x B interaction of columns 1 and 2,
//           its cells moved by 1.5 such standard deviations: at least 75 % of the interactions
//           found (with two or more observations per experiment);
// a confirmation experiment drawn from the truth at the optimum levels falls inside its 95 %
// interval in at least 90 % of the noise, the strong and the interaction studies and 85 % of
// the weak ones, for the S/N ratio; for the mean in at least 90 % of the noise and 85 % of the
// weak studies. The expected S/N ratio at the optimum lies inside its interval in at least
// 90 % of the noise, the strong and the interaction studies. So do both at a nominal and at a
// compared setting, levels drawn at random in each study, which the data did not choose. On
// noise the interaction is marked, on the S/N ratio or on the mean, in at most 10 % of the
// studies. Not so with weak effects (in about 40 %): the optimum sets every factor
// at its best level in the data, the small effects that go unfound lift it above a prediction
// that counts them as none, and the page says so; the confirmation interval, wider by one
// experiment's error, still holds. The expected mean lies inside its interval in at least 90 %
// of the noise studies; with one observation per experiment, where nothing tests the mean,
// there is no such interval. (With effects on the S/N ratio the lognormal observations'
// means move by factors, which a model additive in the response's unit fits only roughly.)
//
// The verdict of three confirmation experiments at the optimum, their average S/N ratio and
// the mean of their observations measured and judged as --confirm judges them
// (confirmation_check.h): within the interval for three experiments in at least 90 % of the
// noise and the strong studies (the mean: of the noise studies), and 75 % of the weak ones.
// With more experiments the interval narrows towards that of the expected value, which the
// small effects left unfound escape more often (80 to 92 % within for the S/N ratio, the
// fewest, 79.5 %, for nominal-the-best with two observations; 82 to 99 % for the mean): there
// an average outside says rightly that the model of the effects found misses something. The three confirmations have an engine of their own too.
//
// The observations: lognormal, y = exp(m + 0.25 z), for smaller-the-better, larger-the-better
// and the fourth form, whose S/N ratios are then additive in m; normal, y = mu (1 + c z), for
// nominal-the-best, whose S/N ratio is -20 log10 c. Four observations per experiment (six for
// nominal-the-best, whose S/N ratio is the noisiest); two, the fewest that give a replicate
// error; and, for the types that allow it, one (the randomization test the verdict) with a
// single strong effect, as few factors acting is where that test has its power (with three it
// finds few, and the intervals at the optimum then hold in about 73 % of the studies). Eight
// factors, as KADO8, and six, as a plan of robust6. Each kind of study has its own
// std::mt19937_64 with a fixed seed, and the settings compared another, so the rates are the
// same on every run; the S/N ratios are the run's own (sn_ratio.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/confirmation_check.h"
#include "analysis/double_anova.h"
#include "analysis/effect_test.h"
#include "analysis/model_prediction.h"
#include "analysis/observation_anova.h"
#include "analysis/replicate_error.h"
#include "analysis/response_table.h"
#include "analysis/sn_ratio.h"
#include "plan/l18.h"

namespace robust {
namespace {

constexpr int kStudies = 200;
constexpr int kShuffles = 1999;  // the randomization test's level holds for any number
constexpr double kSpread = 0.25;  // of ln y, lognormal
constexpr double kVariation = 0.05;  // c, nominal-the-best

// Uniform in (0, 1) from the top 53 bits; normal by Box and Muller.
double uniform(std::mt19937_64& engine) {
  return (static_cast<double>(engine() >> 11) + 0.5) * 0x1p-53;
}
double normal(std::mt19937_64& engine) {
  const double r = std::sqrt(-2 * std::log(uniform(engine)));
  return r * std::cos(2 * std::acos(-1.0) * uniform(engine));
}

// The truth of a study: each factor's effect at each level on the S/N ratio (dB) and, for
// nominal-the-best, on the mean (a fraction of it).
struct Truth {
  std::array<std::array<double, 4>, kFactorSlots + 1> sn{};
  std::array<std::array<double, 4>, kFactorSlots + 1> mean{};
  std::array<std::array<double, 4>, 3> interaction{};  // on the S/N ratio, [a][b]
  std::vector<int> planted;  // the factors whose effects must be found
  bool interaction_planted = false;
};

int levels_of(int f) { return f == 1 ? 2 : 3; }

double sn_at(const Truth& truth, const FactorLevels& levels) {
  double sn = 0;
  for (int f = 1; f <= kFactorSlots; ++f) sn += truth.sn[f][levels[f]];
  if (levels[1] >= 1 && levels[1] <= 2) sn += truth.interaction[levels[1]][levels[2]];
  return sn;
}
double mean_at(const Truth& truth, const FactorLevels& levels) {
  double mean = 0;
  for (int f = 1; f <= kFactorSlots; ++f) mean += truth.mean[f][levels[f]];
  return mean;
}

// The observations of one experiment at S/N offset `sn` (dB) and mean offset `mean`.
ObservationRow draw(SnType type, int nobs, double sn, double mean, std::mt19937_64& engine) {
  const double ln10 = std::log(10.0);
  ObservationRow y{};
  for (int k = 1; k <= nobs; ++k) {
    const double z = normal(engine);
    double value = 0;
    switch (type) {
      case SnType::kSmallerTheBetter:
        value = std::exp(std::log(0.2) - sn * ln10 / 20 + kSpread * z);
        break;
      case SnType::kLargerTheBetter:
        value = std::exp(std::log(50.0) + sn * ln10 / 20 + kSpread * z);
        break;
      case SnType::kNominalTheBest:
        value = 100 * (1 + mean) * (1 + kVariation * std::pow(10.0, -sn / 20) * z);
        break;
      case SnType::kFourth: value = std::exp(std::log(20.0) + sn * ln10 / 10 + kSpread * z); break;
    }
    y[k] = static_cast<float>(value);
  }
  return y;
}

// The expected value of an observation at S/N offset `sn` and mean offset `mean`.
double expected_observation(SnType type, double sn, double mean) {
  const double ln10 = std::log(10.0);
  const double lift = std::exp(kSpread * kSpread / 2);  // the mean of exp(0.25 z)
  switch (type) {
    case SnType::kSmallerTheBetter: return std::exp(std::log(0.2) - sn * ln10 / 20) * lift;
    case SnType::kLargerTheBetter: return std::exp(std::log(50.0) + sn * ln10 / 20) * lift;
    case SnType::kNominalTheBest: return 100 * (1 + mean);
    case SnType::kFourth: return std::exp(std::log(20.0) + sn * ln10 / 10) * lift;
  }
  return 0;
}

// The experiment's S/N ratio as the run computes it, and the mean of its observations.
struct Experiment {
  float sn;
  double mean;
};
Experiment measure(SnType type, int nobs, const ObservationRow& y) {
  double sum = 0;
  for (int k = 1; k <= nobs; ++k) sum += y[k];
  return {experiment_sn(type, y, nobs).SNVAL, sum / nobs};  // the ideal value is 0
}

FactorLevels levels_of_experiment(int i, int nf) {
  FactorLevels levels{};
  for (int f = 1; f <= nf; ++f) levels[f] = static_cast<std::int16_t>(kL18[i][f]);
  return levels;
}

// One experiment's S/N ratio with no effect: its expected value (the S/N ratio of the
// observations' law, as a finite number of them measures it) and its standard deviation, from
// 20000 of them. An effect of d dB moves the whole law by d: the expected S/N ratio at a
// setting is the sum of the effects there plus `expected`.
struct SnLaw {
  double expected;
  double spread;
};

SnLaw sn_law(SnType type, int nobs) {
  std::mt19937_64 engine(7);
  double sum = 0;
  double squares = 0;
  constexpr int kDraws = 20000;
  for (int n = 0; n < kDraws; ++n) {
    const double sn = measure(type, nobs, draw(type, nobs, 0, 0, engine)).sn;
    sum += sn;
    squares += sn * sn;
  }
  return {sum / kDraws, std::sqrt((squares - sum * sum / kDraws) / (kDraws - 1))};
}

RunState study(SnType type, int nobs, int nf, const Truth& truth, std::mt19937_64& engine) {
  RunState st;
  st.factors.NF = nf;
  st.response.NOBS = nobs;
  st.sn_type = type;
  for (int f = 1; f <= nf; ++f) {
    st.factors.factor[f].NLEV = static_cast<std::int16_t>(levels_of(f));
    st.factors.factor[f].FCOL = f;  // factor f on L18 column f
    st.anova.row[f].DOF = levels_of(f) - 1;
  }
  for (int i = 1; i <= kExperiments; ++i) {
    const FactorLevels levels = levels_of_experiment(i, nf);
    for (int c = 1; c <= kColumns; ++c) st.plan.LNUM[i][c] = kL18[i][c];
    st.obs.y[i] = draw(type, nobs, sn_at(truth, levels), mean_at(truth, levels), engine);
    st.sn.SNVAL[i] = measure(type, nobs, st.obs.y[i]).sn;
  }
  return st;
}

enum class Kind { kNoise, kStrong, kWeak, kInteraction };

// A factor's levels moved by -step, 0, +step in a random order (a two-level one -step, +step).
void plant(std::array<double, 4>& effect, int f, double step, std::mt19937_64& engine) {
  std::array<double, 3> moves = {-step, 0, step};
  if (levels_of(f) == 2) moves = {-step, step, 0};
  for (int l = levels_of(f); l > 1; --l) std::swap(moves[l - 1], moves[engine() % l]);
  for (int l = 1; l <= levels_of(f); ++l) effect[l] = moves[l - 1];
}

// The A x B cells moved by +step and -step in two of B's levels, the other way round at A's
// other level: rows and columns add up to 0, so that the main effects stay as they are.
void plant_interaction(Truth& truth, double step, std::mt19937_64& engine) {
  std::array<double, 3> moves = {-step, 0, step};
  for (int l = 3; l > 1; --l) std::swap(moves[l - 1], moves[engine() % l]);
  for (int b = 1; b <= 3; ++b) {
    truth.interaction[1][b] = moves[b - 1];
    truth.interaction[2][b] = -moves[b - 1];
  }
  truth.interaction_planted = true;
}

Truth truth_of(Kind kind, SnType type, int nf, double spread, int study_number, bool single,
               std::mt19937_64& engine) {
  Truth truth;
  if (kind == Kind::kStrong) {
    const int count = single ? 1 : 3;
    for (int n = 0; n < count; ++n) {
      const int f = 2 + (study_number * 3 + n) % (nf - 1);  // three-level factors in turn
      plant(truth.sn[f], f, 2 * spread, engine);
      truth.planted.push_back(f);
    }
    if (type == SnType::kNominalTheBest) {
      const int f = 2 + (study_number * 3 + 3) % (nf - 1);
      plant(truth.mean[f], f, 0.05, engine);  // the mean alone, 5 %
    }
  } else if (kind == Kind::kWeak) {
    for (int f = 1; f <= nf; ++f) plant(truth.sn[f], f, spread / 5, engine);
    if (type == SnType::kNominalTheBest)
      for (int f = 1; f <= nf; ++f) plant(truth.mean[f], f, 0.002, engine);
  } else if (kind == Kind::kInteraction) {
    for (int n = 0; n < 3; ++n) {  // three of factors 3..nf, not those of the interaction
      const int f = 3 + (study_number + n) % (nf - 2);
      plant(truth.sn[f], f, 2 * spread, engine);
      truth.planted.push_back(f);
    }
    plant_interaction(truth, 1.5 * spread, engine);
  }
  return truth;
}

// At one setting: how often a confirmation and the expected value fell inside their intervals.
struct Coverage {
  int sn_covered = 0;
  int sn_expected_covered = 0;  // the expected S/N ratio inside its 95 % interval
  int mean_covered = 0;
  int mean_studies = 0;  // with a mean interval
  int mean_expected_covered = 0;
  int mean_expected_studies = 0;  // with an interval of the expected mean
};

// The optimum, a nominal and a compared setting.
enum Setting { kOptimum, kNominal, kCompared, kSettings };
constexpr const char* kSettingNames[kSettings] = {"optimum", "nominal", "compared"};

struct Rates {
  int studies = 0;
  int sn_marked = 0;    // any effect on the S/N ratio significant
  int mean_marked = 0;  // any effect on the mean significant
  int interaction_marked = 0;  // the A x B interaction on the S/N ratio or on the mean
  int planted = 0;
  int found = 0;
  int interaction_found = 0;  // of the studies with one planted
  std::array<Coverage, kSettings> at{};
  int sn_confirmed = 0;    // three confirmation experiments at the optimum judged within
  int mean_confirmed = 0;  // of at[kOptimum].mean_studies
};

FactorLevels best_levels(const ResponseTable& sn) {
  FactorLevels levels{};
  for (int f = 1; f <= sn.nf; ++f) {
    int best = 1;
    for (int l = 2; l <= sn.factor[f].NLEV; ++l)
      if (sn.factor[f].average[l] > sn.factor[f].average[best]) best = l;
    levels[f] = static_cast<std::int16_t>(best);
  }
  return levels;
}

// Levels drawn at random, each factor's 1..NLEV.
FactorLevels random_levels(int nf, std::mt19937_64& engine) {
  FactorLevels levels{};
  for (int f = 1; f <= nf; ++f)
    levels[f] = static_cast<std::int16_t>(1 + engine() % static_cast<unsigned>(levels_of(f)));
  return levels;
}

bool inside(double value, double centre, const std::optional<double>& half_width) {
  return half_width && std::fabs(value - centre) <= *half_width;
}

// A confirmation experiment at `levels`, drawn from the truth, and the expected values there,
// against the prediction `p`.
void confirm(SnType type, int nobs, const Truth& truth, const SnLaw& law,
             const FactorLevels& levels, const ModelPrediction& p, std::mt19937_64& engine,
             Coverage& c) {
  const Experiment confirmation =
      measure(type, nobs, draw(type, nobs, sn_at(truth, levels), mean_at(truth, levels), engine));
  if (inside(confirmation.sn, p.sn.value, p.sn.confirmation_half_width())) ++c.sn_covered;
  if (inside(sn_at(truth, levels) + law.expected, p.sn.value, p.sn.half_width()))
    ++c.sn_expected_covered;
  if (p.mean.confirmation_half_width()) {
    ++c.mean_studies;
    if (inside(confirmation.mean, p.mean.value, p.mean.confirmation_half_width()))
      ++c.mean_covered;
  }
  if (p.mean.half_width()) {
    ++c.mean_expected_studies;
    const double expected =
        expected_observation(type, sn_at(truth, levels), mean_at(truth, levels));
    if (inside(expected, p.mean.value, p.mean.half_width())) ++c.mean_expected_covered;
  }
}

constexpr int kConfirmationRuns = 3;

// Whether `runs` confirmation experiments drawn from the truth at `levels` pass the verdict of
// --confirm: their average S/N ratio and the mean of their observations within the
// intervals for `runs` experiments.
std::pair<bool, bool> confirmed(SnType type, int nobs, const Truth& truth,
                                const FactorLevels& levels, const ModelPrediction& p, int runs,
                                std::mt19937_64& engine) {
  std::vector<std::vector<float>> experiments;
  for (int r = 0; r < runs; ++r) {
    const ObservationRow y = draw(type, nobs, sn_at(truth, levels), mean_at(truth, levels), engine);
    experiments.emplace_back(y.begin() + 1, y.begin() + 1 + nobs);
  }
  const ConfirmationMeasure measure = measure_confirmation(type, 0.0f, experiments);
  if (measure.failure) return {false, false};
  const std::optional<ConfirmationInterval> sn = confirmation_interval(p.sn, runs);
  const std::optional<ConfirmationInterval> mean = confirmation_interval(p.mean, runs);
  return {sn && within(*sn, average_sn(measure.experiments)),
          mean && within(*mean, average_mean(measure.experiments))};
}

Rates run_studies(SnType type, int nobs, int nf, Kind kind, std::uint64_t seed,
                  bool single = false) {
  const SnLaw law = sn_law(type, nobs);
  const double spread = law.spread;
  std::mt19937_64 engine(seed);
  std::mt19937_64 settings_engine(seed + 1);  // the settings compared and their confirmations
  std::mt19937_64 confirmation_engine(seed + 2);  // three confirmations at the optimum
  Rates rates;
  for (int s = 0; s < kStudies; ++s) {
    const Truth truth = truth_of(kind, type, nf, spread, s, single, engine);
    const RunState st = study(type, nobs, nf, truth, engine);
    const StatisticsInput input(st);
    const DoubleAnova sums = double_anova(input);
    const SnEffects sn = sn_effects(input, sums, replicate_error(input), kShuffles);
    const std::optional<EffectTest> mean = observation_anova(input);
    const ResponseTable sn_table = response_table_sn(input);
    const ResponseTable mean_table = response_table_mean(input);
    const ResponseModel sn_model_ = sn_model(input, sn_table, sums, sn.test);
    const ResponseModel mean_model_ =
        mean_model(input, mean_table, experiment_means(input), mean);
    const FactorLevels optimum = best_levels(sn_table);
    const ModelPrediction p = *predict_from_effects(input, sn_model_, mean_model_, optimum);

    ++rates.studies;
    if (sn.test.any_significant()) ++rates.sn_marked;
    if (mean && mean->any_significant()) ++rates.mean_marked;
    if ((sn.test.interaction && sn.test.interaction->significant) ||
        (mean && mean->interaction && mean->interaction->significant))
      ++rates.interaction_marked;
    for (const int f : truth.planted) {
      ++rates.planted;
      if (sn.test.factor(f)->significant) ++rates.found;
    }
    if (truth.interaction_planted && sn.test.interaction->significant) ++rates.interaction_found;
    confirm(type, nobs, truth, law, optimum, p, engine, rates.at[kOptimum]);
    const auto [sn_confirmed, mean_confirmed] =
        confirmed(type, nobs, truth, optimum, p, kConfirmationRuns, confirmation_engine);
    rates.sn_confirmed += sn_confirmed;
    rates.mean_confirmed += mean_confirmed;
    for (const Setting setting : {kNominal, kCompared}) {
      const FactorLevels levels = random_levels(nf, settings_engine);
      confirm(type, nobs, truth, law, levels,
              *predict_from_effects(input, sn_model_, mean_model_, levels), settings_engine,
              rates.at[setting]);
    }
  }
  return rates;
}

struct Scenario {
  const char* name;
  SnType type;
  int nobs;
  int nf = kFactorSlots;
};

class PredictionCoverage : public testing::TestWithParam<Scenario> {};

std::string report(const Rates& r) {
  std::string text = "S/N marked " + std::to_string(r.sn_marked) + ", mean marked " +
                     std::to_string(r.mean_marked) + ", interaction marked " +
                     std::to_string(r.interaction_marked) + ", found " +
                     std::to_string(r.found) + " of " + std::to_string(r.planted) +
                     ", interactions found " + std::to_string(r.interaction_found);
  for (int k = 0; k < kSettings; ++k) {
    const Coverage& c = r.at[k];
    text += std::string("; at the ") + kSettingNames[k] + ": S/N covered " +
            std::to_string(c.sn_covered) + ", expected S/N covered " +
            std::to_string(c.sn_expected_covered) + ", mean covered " +
            std::to_string(c.mean_covered) + " of " + std::to_string(c.mean_studies) +
            ", expected mean covered " + std::to_string(c.mean_expected_covered) + " of " +
            std::to_string(c.mean_expected_studies);
  }
  return text + "; three confirmations within " + std::to_string(r.sn_confirmed) + " (S/N) and " +
         std::to_string(r.mean_confirmed) + " (mean), in " + std::to_string(r.studies) +
         " studies";
}

TEST_P(PredictionCoverage, OnNoise) {
  const Scenario& c = GetParam();
  const Rates r = run_studies(c.type, c.nobs, c.nf, Kind::kNoise, 101);
  SCOPED_TRACE(report(r));
  EXPECT_LE(r.sn_marked * 10, r.studies);
  EXPECT_LE(r.mean_marked * 10, r.studies);
  EXPECT_LE(r.interaction_marked * 10, r.studies);
  for (int k = 0; k < kSettings; ++k) {
    SCOPED_TRACE(kSettingNames[k]);
    const Coverage& at = r.at[k];
    EXPECT_GE(at.sn_covered * 10, r.studies * 9);
    EXPECT_GE(at.sn_expected_covered * 10, r.studies * 9);
    EXPECT_EQ(at.mean_studies, r.studies);
    EXPECT_GE(at.mean_covered * 10, at.mean_studies * 9);
    // no interval of the expected mean where nothing tested the mean
    EXPECT_EQ(at.mean_expected_studies, c.nobs == 1 ? 0 : r.studies);
    EXPECT_GE(at.mean_expected_covered * 10, at.mean_expected_studies * 9);
  }
  EXPECT_GE(r.sn_confirmed * 10, r.studies * 9);
  EXPECT_GE(r.mean_confirmed * 10, r.at[kOptimum].mean_studies * 9);
}

TEST_P(PredictionCoverage, StrongEffects) {
  const Scenario& c = GetParam();
  const Rates r = run_studies(c.type, c.nobs, c.nf, Kind::kStrong, 202, c.nobs == 1);
  SCOPED_TRACE(report(r));
  EXPECT_GE(r.found * 10, r.planted * 9);
  for (int k = 0; k < kSettings; ++k) {
    SCOPED_TRACE(kSettingNames[k]);
    EXPECT_GE(r.at[k].sn_covered * 10, r.studies * 9);
    EXPECT_GE(r.at[k].sn_expected_covered * 10, r.studies * 9);
  }
  EXPECT_GE(r.sn_confirmed * 10, r.studies * 9);
}

TEST_P(PredictionCoverage, WeakEffects) {
  const Scenario& c = GetParam();
  const Rates r = run_studies(c.type, c.nobs, c.nf, Kind::kWeak, 303);
  SCOPED_TRACE(report(r));
  for (int k = 0; k < kSettings; ++k) {
    SCOPED_TRACE(kSettingNames[k]);
    EXPECT_GE(r.at[k].sn_covered * 100, r.studies * 85);
    EXPECT_GE(r.at[k].mean_covered * 100, r.at[k].mean_studies * 85);
  }
  EXPECT_GE(r.sn_confirmed * 100, r.studies * 75);
  EXPECT_GE(r.mean_confirmed * 100, r.at[kOptimum].mean_studies * 75);
}

// With two or more observations per experiment: the randomization test, weak when several
// factors act at once, finds no interaction beside three strong effects.
class InteractionCoverage : public testing::TestWithParam<Scenario> {};

TEST_P(InteractionCoverage, AnInteractionAndStrongEffects) {
  const Scenario& c = GetParam();
  const Rates r = run_studies(c.type, c.nobs, c.nf, Kind::kInteraction, 404);
  SCOPED_TRACE(report(r));
  EXPECT_GE(r.interaction_found * 100, r.studies * 75);
  EXPECT_GE(r.found * 10, r.planted * 9);
  for (int k = 0; k < kSettings; ++k) {
    SCOPED_TRACE(kSettingNames[k]);
    EXPECT_GE(r.at[k].sn_covered * 10, r.studies * 9);
    EXPECT_GE(r.at[k].sn_expected_covered * 10, r.studies * 9);
  }
}

std::string scenario_name(const testing::TestParamInfo<Scenario>& info) {
  return info.param.name;
}

constexpr Scenario kReplicated[] = {
    {"SmallerTheBetter", SnType::kSmallerTheBetter, 4},
    {"LargerTheBetter", SnType::kLargerTheBetter, 4},
    {"NominalTheBest", SnType::kNominalTheBest, 6},
    {"FourthForm", SnType::kFourth, 4},
    {"SmallerTheBetterTwice", SnType::kSmallerTheBetter, 2},
    {"LargerTheBetterTwice", SnType::kLargerTheBetter, 2},
    {"NominalTheBestTwice", SnType::kNominalTheBest, 2},
    {"FourthFormTwice", SnType::kFourth, 2},
    {"SmallerTheBetterSixFactors", SnType::kSmallerTheBetter, 4, 6},
    {"NominalTheBestSixFactors", SnType::kNominalTheBest, 6, 6}};

constexpr Scenario kOnce[] = {{"SmallerTheBetterOnce", SnType::kSmallerTheBetter, 1},
                              {"LargerTheBetterOnce", SnType::kLargerTheBetter, 1},
                              {"FourthFormOnce", SnType::kFourth, 1},
                              {"SmallerTheBetterOnceSixFactors", SnType::kSmallerTheBetter, 1, 6}};

INSTANTIATE_TEST_SUITE_P(Replicated, PredictionCoverage, testing::ValuesIn(kReplicated),
                         scenario_name);
INSTANTIATE_TEST_SUITE_P(Once, PredictionCoverage, testing::ValuesIn(kOnce), scenario_name);
INSTANTIATE_TEST_SUITE_P(Replicated, InteractionCoverage, testing::ValuesIn(kReplicated),
                         scenario_name);

}  // namespace
}  // namespace robust
