/*
 * Checks the confirmation from its computation to its two outputs. The fixture's tests run
 * confirmation_of on a worked run and take the interval bounds from a first call, so that no bound
 * is written down here. The console and JSON tests start from by_hand, whose fixed figures let the
 * whole text be compared. They then empty its optionals to reach the wording and the nulls for a
 * figure that is not judged.
 */
#include "results/confirmation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/confirmation_json.h"
#include "results/confirmation_lines.h"
#include "results/json_text.h"
#include "results/results_test_fixture.h"
#include "results/run_statistics.h"

namespace robust {
namespace {

using Json = nlohmann::ordered_json;

// Entry 0 is only a filler, since the factors' slots count from 1.
const SettingLevels kAllOne = {0, 1, 1, 1, 1, 1, 1, 1, 1};

// Experiments whose S/N ratios and means are given, as measure_confirmation leaves them.
std::vector<ConfirmationExperiment> experiments(const std::vector<std::pair<float, double>>& values) {
  std::vector<ConfirmationExperiment> out;
  // Each experiment gets the same three observations, which are not meant to yield the given ratio
  // and mean; the figures under test are the ones passed in.
  for (const auto& [sn, mean] : values) out.push_back({{1.0f, 2.0f, 3.0f}, sn, mean});
  return out;
}

// Keeps one worked run with its statistics and the two intervals that the tests step across. The
// constructor measures zeros on purpose: the tests rely on the bounds coming from the prediction
// and the number of experiments, not from what was measured.
class ConfirmationOf : public testing::Test {
 protected:
  ConfirmationOf() : stats_(run_statistics(st_, ResultsEnd::kNormal)) {
    // the bounds of the worked run's intervals for two experiments at the optimum
    const std::optional<Confirmation> probe =
        confirmation_of(stats_, "W.CNF", kAllOne, experiments({{0, 0}, {0, 0}}), std::nullopt);
    // value() throws when there is no interval, so a worked run that gave none would stop here and
    // not compare against unset bounds.
    sn_ = probe->sn.interval.value();
    mean_ = probe->mean.interval.value();
  }

  std::optional<Confirmation> at(float sn, double mean,
                                 const std::optional<SettingLevels>& nominal = std::nullopt) {
    // Two equal experiments average to the given figure itself, which puts the measured value
    // exactly where a test wants it. Two is also the number that the fixture's bounds were made
    // for.
    return confirmation_of(stats_, "W.CNF", kAllOne, experiments({{sn, mean}, {sn, mean}}),
                           nominal);
  }

  // Must stay declared before stats_: members are initialised in the order of declaration, and
  // stats_ is computed from this one.
  RunState st_ = test::worked_run();
  RunStatistics stats_;
  ConfirmationInterval sn_;
  ConfirmationInterval mean_;
};

// The verdict on either side of a bound, for the S/N ratio and for the mean: the average of
// the experiments within both intervals holds the model; outside either, not.
TEST_F(ConfirmationOf, TheVerdictOnEitherSideOfABound) {
  // The cast to float may round the bound up or down, so the test steps one float further to each
  // side; the large second argument gives only the direction.
  const float sn_in = std::nextafter(static_cast<float>(sn_.high), -1e9f);
  const float sn_out = std::nextafter(static_cast<float>(sn_.high), 1e9f);
  // The mean is put on the bound itself, so the test also fixes that a bound belongs to its
  // interval; mean_out is the next double below it.
  const double mean_in = mean_.low;
  const double mean_out = std::nextafter(mean_.low, -1e9);
  const std::optional<Confirmation> holds = at(sn_in, mean_in);
  ASSERT_TRUE(holds);
  // Comparing the optional with true fails for an empty one as well as for false, so no separate
  // check for a value is needed.
  EXPECT_EQ(holds->sn.within, true);
  EXPECT_EQ(holds->mean.within, true);
  EXPECT_EQ(holds->holds, true);
  EXPECT_EQ(verdict_text(*holds), kModelHolds);
  const std::optional<Confirmation> sn_outside = at(sn_out, mean_in);
  EXPECT_EQ(sn_outside->sn.within, false);
  // One figure outside is enough to lose the model, though the mean is still within; the third
  // case shows the same with the roles exchanged.
  EXPECT_EQ(sn_outside->holds, false);
  EXPECT_EQ(verdict_text(*sn_outside), kLookBeforeAdopting);
  const std::optional<Confirmation> mean_outside = at(sn_in, mean_out);
  EXPECT_EQ(mean_outside->mean.within, false);
  EXPECT_EQ(mean_outside->holds, false);
  EXPECT_EQ(holds->runs(), 2);
  EXPECT_DOUBLE_EQ(holds->sn.measured, sn_in);
  EXPECT_DOUBLE_EQ(holds->mean.measured, mean_in);
}

// The gain: against a nominal setting that sets a factor, none for all zeros or none at all.
TEST_F(ConfirmationOf, TheGainNeedsANominalSetting) {
  EXPECT_FALSE(at(10.0f, 5.0)->nominal_sn);
  EXPECT_FALSE(at(10.0f, 5.0, SettingLevels{})->nominal_sn);
  const SettingLevels nominal = {0, 2, 2, 2, 2, 2, 2, 2, 2};
  const std::optional<Confirmation> c = at(10.0f, 5.0, nominal);
  // An ASSERT, because the value is dereferenced below and the test must stop if it is missing.
  ASSERT_TRUE(c->nominal_sn);
  EXPECT_EQ(c->nominal, nominal);
  // the prediction at all-2 levels lies below that at the optimum, all 1
  EXPECT_LT(*c->nominal_sn, c->sn.predicted);
}

// At the additivity failure no model exists to confirm against.
TEST(ConfirmationOfAFailedRun, IsNone) {
  // A plain TEST and not the fixture, whose constructor works with a normal end and reads
  // intervals that a failed run does not have.
  const RunState st = test::worked_run_to_verdict();
  const RunStatistics stats = run_statistics(st, ResultsEnd::kAdditivityFailure);
  EXPECT_FALSE(confirmation_of(stats, "W.CNF", kAllOne, experiments({{1, 1}}), std::nullopt));
}

// A confirmation made by hand, for the console lines and the results file.
Confirmation by_hand() {
  // The figures agree with each other, though nothing here computes them: 12.5 and 11.25 average
  // to 11.875, inside 10.5 to 13.5; 0.375 and 0.3125 average to 0.34375, below the bound 0.4.
  // Hence true, false and, for both together, false. mean_flags keeps its default.
  Confirmation c;
  c.file = "W.CNF";
  c.levels = kAllOne;
  c.experiments = {{{0.5f, 0.25f}, 12.5f, 0.375}, {{0.125f, 0.5f}, 11.25f, 0.3125}};
  c.sn = {11.875, 12.0, ConfirmationInterval{10.5, 13.5}, true};
  c.mean = {0.34375, 0.5, ConfirmationInterval{0.4, 0.6}, false};
  c.holds = false;
  c.nominal = SettingLevels{0, 2, 2, 2, 2, 2, 2, 2, 2};
  c.nominal_sn = 7.5;
  return c;
}

TEST(ConfirmationLines, AsTheConsoleShowsThem) {
  RunState st = test::worked_run();
  const std::vector<std::string> expected = {
      "",
      " CONFIRMATION EXPERIMENTS OF W.CNF AT A1 B1 C1 D1 E1 F1 G1 H1",
      "    EXPERIMENT    S/N RATIO, dB            MEAN, MM",
      "             1            12.50              0.3750",
      "             2            11.25              0.3125",
      "       AVERAGE            11.88              0.3438",
      " ",
      "                      MEASURED   PREDICTED   95 % INTERVAL FOR 2 EXPERIMENTS",
      " S/N RATIO, dB           11.88       12.00   10.50 TO 13.50",
      " MEAN, MM               0.3438      0.5000   0.4000 TO 0.6000",
      " ",
      " S/N RATIO: WITHIN ITS INTERVAL",
      "  the additive model holds at this setting",
      " MEAN: OUTSIDE ITS INTERVAL",
      "  an interaction or an uncontrolled cause acts at this setting:",
      "  look before adopting it",
      " ",
      " NOMINAL SETTING A2 B2 C2 D2 E2 F2 G2 H2: PREDICTED S/N RATIO 7.50 dB",
      " GAIN OVER IT: MEASURED 4.38 dB, PREDICTED 4.50 dB"};
  EXPECT_EQ(confirmation_lines(by_hand(), st.factors, st.response), expected);
  // size() counts bytes, which equal columns here because the expected lines are plain ASCII.
  for (const std::string& line : expected) EXPECT_LE(line.size(), 79u) << line;

  // one experiment, no interval, a mean predicted below 0, no unit, no nominal setting
  Confirmation c = by_hand();
  // Changes the rows and the number in the summary's heading only; the averages stay those of two
  // experiments, as the lines take them from the confirmation.
  c.experiments.resize(1);
  c.sn.interval.reset();
  c.sn.within.reset();
  // The mean loses its verdict but keeps its interval, so the summary still shows 0.4000 TO 0.6000
  // above a line that says it is not judged.
  c.mean.within.reset();
  c.mean_flags.mean_below_zero_for_positive_data = true;
  c.nominal.reset();
  c.nominal_sn.reset();
  // A field of blanks, not an empty string, so the trimming is tested too.
  st.response.YUNIT = std::string(12, ' ');
  const std::vector<std::string> lines = confirmation_lines(c, st.factors, st.response);
  // Skips the empty line, the title, the heading, the one experiment and the average.
  const std::vector<std::string> tail(lines.begin() + 5, lines.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{
                " ",
                "                      MEASURED   PREDICTED   95 % INTERVAL FOR 1 EXPERIMENT",
                " S/N RATIO, dB           11.88       12.00   NONE",
                " MEAN                   0.3438      0.5000   0.4000 TO 0.6000",
                " ",
                " S/N RATIO: NOT JUDGED: NO ERROR TO MAKE AN INTERVAL OF",
                " MEAN: NOT JUDGED: PREDICTED BELOW 0, WHERE NO OBSERVATION OF THE STUDY IS",
                " ",
                " GAIN: NOT MEASURED, NO NOMINAL SETTINGS WERE ENTERED"}));
  EXPECT_EQ(lines[2], "    EXPERIMENT    S/N RATIO, dB                MEAN");
}

TEST(ConfirmationJson, EveryMemberAndItsNulls) {
  const std::array<std::string, kFactorSlots + 1> keys = {"", "A", "B", "C", "D",
                                                          "E", "F", "G", "#8"};
  // The text is parsed and printed again, which proves it valid JSON; ordered_json keeps the
  // members in their written order, so the comparison below covers the order as well.
  const Json doc = Json::parse(json_text(confirmation_json(by_hand(), keys, 8)));
  EXPECT_EQ(json_text(doc), R"({
  "levels": {"A": 1, "B": 1, "C": 1, "D": 1, "E": 1, "F": 1, "G": 1, "#8": 1},
  "experiments": [
    {
      "observations": [0.5, 0.25],
      "sn": 12.5,
      "mean": 0.375
    },
    {
      "observations": [0.125, 0.5],
      "sn": 11.25,
      "mean": 0.3125
    }
  ],
  "sn": 11.875,
  "sn_predicted": 12,
  "sn_interval": [10.5, 13.5],
  "sn_within": true,
  "mean": 0.34375,
  "mean_predicted": 0.5,
  "mean_interval": [0.4, 0.6],
  "mean_within": false,
  "verdict": "outside"
}
)");
  Confirmation none = by_hand();
  none.sn.interval.reset();
  none.sn.within.reset();
  none.mean.within.reset();
  none.holds.reset();
  // Const matters: on a const object [] does not insert a missing member, so the nulls found below
  // were written by the function.
  const Json unjudged = confirmation_json(none, keys, 8);
  EXPECT_TRUE(unjudged["sn_interval"].is_null());
  EXPECT_TRUE(unjudged["sn_within"].is_null());
  EXPECT_TRUE(unjudged["mean_within"].is_null());
  EXPECT_TRUE(unjudged["verdict"].is_null());
  // The two figures are still without verdicts, yet "within" comes out: the member follows `holds`
  // alone.
  none.holds = true;
  EXPECT_EQ(confirmation_json(none, keys, 8)["verdict"], "within");
  EXPECT_TRUE(confirmation_json(std::nullopt, keys, 8).is_null());
}

}  // namespace
}  // namespace robust
