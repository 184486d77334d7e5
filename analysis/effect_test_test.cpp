#include "analysis/effect_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/factor_roles.h"
#include "analysis/observation_anova.h"
#include "analysis/statistics_test_fixture.h"

namespace robust {
namespace {

// The worked example against a replicate variance of 2 on 36 degrees of freedom: factor 2
// SS 108, F = 54 / 2 = 27; factor 3 SS 12, F = 3; the interaction SS 12 (interaction_test.cpp),
// F = 3; every other factor 0. P(F(2, 36) > x) = (1 + 2x / 36)^-18: 2.5^-18 = 6.8719e-8 and
// (7 / 6)^-18 = 0.062323; factor 1's F(1, 36) of 0 has p 1. Holm over the nine: factor 2
// 9 * 6.8719e-8, significant; factor 3 and the interaction 8 * 0.062323 = 0.49858 (the later
// raised to it); the rest 1.
TEST(SnEffects, AgainstTheReplicateErrorWorkedByHand) {
  const RunState st = test::worked_example();
  const StatisticsInput input(st);
  const SnEffects effects = sn_effects(input, double_anova(input), ReplicateError{2, 36});
  EXPECT_FALSE(effects.randomization);
  const EffectTest& test = effects.test;
  EXPECT_EQ(test.method, EffectMethod::kReplicate);
  ASSERT_TRUE(test.error);
  EXPECT_EQ(test.error->variance, 2);
  EXPECT_EQ(test.error->dof, 36);
  EXPECT_EQ(test.error->ss, 72);
  ASSERT_EQ(test.factors.size(), 8u);
  const double p2 = std::pow(2.5, -18);
  const double p3 = std::pow(7.0 / 6, -18);
  for (const EffectRow& row : test.factors) {
    SCOPED_TRACE("factor " + std::to_string(row.slot));
    const double f = row.slot == 2 ? 27 : row.slot == 3 ? 3 : 0;
    ASSERT_TRUE(row.f && row.p && row.p_holm);
    EXPECT_NEAR(*row.f, f, 1e-9);
    EXPECT_NEAR(*row.p, row.slot == 2 ? p2 : row.slot == 3 ? p3 : 1, 1e-9);
    EXPECT_NEAR(*row.p_holm, row.slot == 2 ? 9 * p2 : row.slot == 3 ? 8 * p3 : 1, 1e-9);
    EXPECT_EQ(row.significant, row.slot == 2);
  }
  ASSERT_TRUE(test.interaction);
  EXPECT_EQ(test.interaction->slot, 0);
  EXPECT_NEAR(test.interaction->ss, 12, 1e-9);
  EXPECT_EQ(test.interaction->dof, 2);
  EXPECT_NEAR(*test.interaction->f, 3, 1e-9);
  EXPECT_NEAR(*test.interaction->p_holm, 8 * p3, 1e-9);
  EXPECT_FALSE(test.interaction->significant);
  EXPECT_TRUE(test.any_significant());
}

// Without a replicate error the randomization test is the verdict: its p-values, no F, no
// error; factor 2, by far the largest, found.
TEST(SnEffects, WithoutAReplicateErrorTheRandomizationTest) {
  const RunState st = test::worked_example();
  const StatisticsInput input(st);
  const SnEffects effects = sn_effects(input, double_anova(input), std::nullopt, 1999);
  ASSERT_TRUE(effects.randomization);
  EXPECT_EQ(effects.test.method, EffectMethod::kRandomization);
  EXPECT_FALSE(effects.test.error);
  ASSERT_EQ(effects.test.factors.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    const EffectRow& row = effects.test.factors[k];
    EXPECT_FALSE(row.f);
    EXPECT_EQ(*row.p, effects.randomization->factors[k].p);
    EXPECT_EQ(*row.p_holm, effects.randomization->factors[k].p_holm);
    EXPECT_EQ(row.dof, k == 0 ? 1 : 2);
  }
  ASSERT_TRUE(effects.test.interaction && effects.randomization->interaction);
  EXPECT_NEAR(effects.test.interaction->ss, 12, 1e-9);
  EXPECT_EQ(*effects.test.interaction->p_holm, effects.randomization->interaction->p_holm);
  EXPECT_TRUE(effects.test.factor(2)->significant);
}

// A test whose listed effects are significant.
EffectTest marked(std::vector<int> slots, bool interaction) {
  EffectTest test;
  for (int f = 1; f <= 8; ++f) {
    test.factors.push_back(effect_row(f, 0, 2));
    for (const int s : slots) test.factors.back().significant |= s == f;
  }
  test.interaction = effect_row(0, 0, 2);
  test.interaction->significant = interaction;
  return test;
}

struct RolesCase {
  const char* name;
  EffectTest sn;
  std::optional<EffectTest> mean;
  std::string roles;  // factors 1..8: R robustness, A adjustment, - none
};

class FactorRoles : public testing::TestWithParam<RolesCase> {};

TEST_P(FactorRoles, AsTheTwoStepsSetThem) {
  const RolesCase& c = GetParam();
  const robust::FactorRoles roles = factor_roles(8, c.sn, c.mean);
  std::string got;
  for (int f = 1; f <= 8; ++f)
    got += roles[f] == Role::kRobustness ? 'R' : roles[f] == Role::kAdjustment ? 'A' : '-';
  EXPECT_EQ(got, c.roles);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FactorRoles,
    testing::Values(
        // a factor that moves both is a robustness factor
        RolesCase{"SnFirst", marked({2, 5}, false), marked({5, 7}, false), "-R--R-A-"},
        RolesCase{"NoMeanTest", marked({3}, false), std::nullopt, "--R-----"},
        RolesCase{"NothingFound", marked({}, false), marked({}, false), "--------"},
        // the interaction makes both its factors robustness (or adjustment) factors
        RolesCase{"InteractionOnTheSn", marked({4}, true), marked({1}, false), "RR-R----"},
        RolesCase{"InteractionOnTheMean", marked({2}, false), marked({}, true), "AR------"}),
    [](const testing::TestParamInfo<RolesCase>& info) { return std::string(info.param.name); });

TEST(FactorRoles, Names) {
  EXPECT_STREQ(role_name(Role::kRobustness), "robustness");
  EXPECT_STREQ(role_name(Role::kAdjustment), "adjustment");
  EXPECT_STREQ(role_name(Role::kNone), "none");
}

}  // namespace
}  // namespace robust
