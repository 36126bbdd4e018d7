/*
 * Checks the reward rules on plain values, with no game booted. Configs are built in code or read
 * from JSON text, and a small progress record is walked along them where the order of steps
 * matters. The later tests call static helpers for the bar's gain, coin amounts, texts and timing,
 * and compare them with numbers worked out from the same rules. No state passes from one test to
 * another.
 */
#include "engine/json/Json.h"
#include "game/ads/RvCardsRewardCalculator.h"
#include "game/economy/rewards/Rewards.h"
#include "game/liveops/flight/FlightRewardPopups.h"
#include "game/liveops/flight/FlightRewardsFragment.h"
#include "game/liveops/flight/FlightRewardsService.h"

#include <gtest/gtest.h>

namespace Vostrelin {

namespace {

using State = FlightRewardsData::FirstStepsState;

FlightRewardsRemoteConfig Read(std::string_view json) {
    return FromJsonText<FlightRewardsRemoteConfig>(std::string(json), JsonForm::General, "flight_rewards");
}

/// A document of `loop` steps and `first` first steps, each paying its own number of rubies.
FlightRewardsRemoteConfig Steps(int loop, int first, int loopFrom) {
    FlightRewardsRemoteConfig config;
    config.LoopFrom = loopFrom;
    // A step's ruby amount doubles as its mark: 0, 1, 2 for the loop and 100, 101 for the first
    // steps, so one number tells both the list and the index.
    for (int i = 0; i < loop; ++i)
        config.Steps.push_back({.Claim = {MakeReward(Currency::Rubies, i)}});
    for (int i = 0; i < first; ++i)
        config.FirstSteps.push_back({.Claim = {MakeReward(Currency::Rubies, 100 + i)}});
    return config;
}

// The current step must exist and have a free reward, as both are read unchecked.
double StepMark(const FlightRewardsRemoteConfig& config, const FlightRewardsData& data) {
    return config.CurrentStep(data)->Claim.front()->GetAmount();
}

} // namespace

TEST(FlightRewardsRulesTest, StepsPlayTheFirstOnesOnceAndThenLoopFromTheirStart) {
    struct Case {
        int loop, first, loopFrom;
        std::vector<double> order;
    };
    // With three steps looping from 1, the walk goes 0, 1, 2 and then back to 1. A loop start
    // outside the list, 5 or -1 here, falls back to step 0. In the last case 100 and 101 play once
    // and never return.
    for (const Case& c : {Case{3, 0, 1, {0, 1, 2, 1, 2, 1}}, Case{3, 0, 5, {0, 1, 2, 0, 1, 2}},
                          Case{3, 0, -1, {0, 1, 2, 0, 1, 2}}, Case{2, 2, 0, {100, 101, 0, 1, 0}}}) {
        const FlightRewardsRemoteConfig config = Steps(c.loop, c.first, c.loopFrom);
        FlightRewardsData data{.FirstSteps = c.first > 0 ? State::Playing : State::Unknown};
        std::vector<double> order;
        for (size_t i = 0; i < c.order.size(); ++i) {
            order.push_back(StepMark(config, data));
            config.AdvanceStep(data);
        }
        EXPECT_EQ(order, c.order) << c.loop << " steps from " << c.loopFrom << ", " << c.first << " first";
        // Moving past the last first step is what marks them done, and the walk is long enough to
        // get there.
        if (c.first > 0) EXPECT_EQ(data.FirstSteps, State::Done);
    }
    const FlightRewardsRemoteConfig config = Steps(2, 1, 0);
    // Addresses are compared, so the config's own element has to come back. An index outside the
    // loop still finds a step, while one outside the first steps gives null.
    EXPECT_EQ(config.GetStep(-1), &config.Steps[0]);
    EXPECT_EQ(config.GetStep(2), &config.Steps[0]);
    EXPECT_EQ(config.GetFirstStep(-1), nullptr);
    EXPECT_EQ(config.GetFirstStep(1), nullptr);
    EXPECT_EQ(FlightRewardsRemoteConfig{}.CurrentStep({}), nullptr) << "no step: the feature is off";
}

// What the tools write back reads as it was, their own lists included, and an absent delay stays absent.
TEST(FlightRewardsRulesTest, TheDocumentWritesItselfBackAsItReads) {
    // The first step names no coins formula and the second has a video part only, so defaults and
    // missing lists go through the round trip too.
    const FlightRewardsRemoteConfig config = Read(R"({"loop_from": 1, "available_currencies": ["Coins"],
        "available_rewards": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 3}],
        "steps": [{"claim": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 2}]}, {"rv": [{"SkuId": "NoAds"}]}]})");
    const std::string json = config.ToJson();
    EXPECT_NE(json.find("\n  \"available_currencies\""), std::string::npos) << "indented";
    EXPECT_EQ(json.find("tap_to_miss_delay_sec"), std::string::npos) << json;
    const FlightRewardsRemoteConfig again = Read(json);
    EXPECT_EQ(again.LoopFrom, 1);
    EXPECT_EQ(again.AvailableCurrencies, std::vector<std::string>{"Coins"});
    ASSERT_EQ(again.AvailableRewards.size(), 1u);
    EXPECT_DOUBLE_EQ(again.AvailableRewards[0]->GetAmount(), 3);
    ASSERT_EQ(again.StepCount(), 2);
    EXPECT_EQ(again.Steps[0].CoinsFormula, FlightRewardStep::DefaultCoinsFormula);
    EXPECT_EQ(again.Steps[1].Rv.size(), 1u);
}

TEST(FlightRewardsRulesTest, OnlyAPlayerWhoNeverHadTheRecordBeginsWithTheFirstSteps) {
    // For a blank record the flag alone decides. Any trace of earlier play, such as a coin base or
    // some progress, means done even without the flag, and a state already stored as playing is
    // kept whatever the flag says.
    EXPECT_EQ(FlightRewardsRemoteConfig::ResolveFirstSteps({}, false), State::Playing);
    EXPECT_EQ(FlightRewardsRemoteConfig::ResolveFirstSteps({}, true), State::Done);
    EXPECT_EQ(FlightRewardsRemoteConfig::ResolveFirstSteps({.CoinsBase = 5}, false), State::Done);
    EXPECT_EQ(FlightRewardsRemoteConfig::ResolveFirstSteps({.Progress = 3}, false), State::Done);
    EXPECT_EQ(FlightRewardsRemoteConfig::ResolveFirstSteps({.StepIndex = 2, .FirstSteps = State::Playing}, true),
              State::Playing);
}

TEST(FlightRewardsRulesTest, TheFillCurveGivesAFifthOfTheBarForATargetFlightOnTheDefaults) {
    FlightRewardsRemoteConfig config;
    // The curve flattens: a flight of a fifth of the target still earns about two thirds of the
    // target's gain, 14.1 against 21.3.
    EXPECT_NEAR(FlightRewardsService::CalculateGain(config, nullptr, 1), 21.3f, 0.1f);
    EXPECT_NEAR(FlightRewardsService::CalculateGain(config, nullptr, 0.2f), 14.1f, 0.1f);
    EXPECT_EQ(FlightRewardsService::CalculateGain(config, nullptr, 0), 0);
    EXPECT_EQ(FlightRewardsService::CalculateGain({.AvgFlightsPerLevel = 1}, nullptr, 1), 100)
        << "capped at a full bar";

    // The weights average (1 + 3) / 2 = 2, so the step of weight 3 costs 5.75 * 3 / 2 = 8.625
    // flights. Without a step the plain 5.75 applies.
    config.Steps = {{.FlightsForFill = 1}, {.FlightsForFill = 3}};
    EXPECT_FLOAT_EQ(config.FlightsForFill(&config.Steps[1]), 5.75f * 3 / 2) << "weighted by the mean of the loop";
    EXPECT_FLOAT_EQ(config.FlightsForFill(nullptr), 5.75f);
    config.FillsPerLevel = 0;
    EXPECT_FLOAT_EQ(config.FlightsForFill(nullptr), 23) << "no fills counts as one";
    // The cost has a floor of 0.01, so it stays above zero even with no flights per level.
    config.AvgFlightsPerLevel = 0;
    EXPECT_FLOAT_EQ(config.FlightsForFill(nullptr), 0.01f);
}

TEST(FlightRewardsRulesTest, UnknownRewardsAreDroppedWithTheStepsTheyEmptyAndTheLoopStartFollows) {
    FlightRewardsRemoteConfig config = Read(R"({"loop_from": 2, "steps": [
        {"claim": [{"SkuId": "Nonsense"}]},
        {"claim": [{"SkuId": "Nonsense"}, {"SkuId": "Currency", "Currency": "Rubies", "Amount": 1}]},
        {"claim": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 2}]}]})");
    // The count is of rewards, not steps: two are unknown, but only the first step ends up empty
    // and goes. The second keeps its ruby.
    EXPECT_EQ(config.DropUnknownRewards(), 2);
    ASSERT_EQ(config.StepCount(), 2);
    EXPECT_EQ(config.Steps[0].Claim.size(), 1u);
    // One step was removed ahead of the loop start, so the index moves from 2 to 1.
    EXPECT_EQ(config.LoopFrom, 1) << "still the step that paid two rubies";
}

TEST(FlightRewardsRulesTest, CoinRewardsAreMultiplesOfTheBase) {
    const RewardList rewards = {MakeReward(Currency::Coins, 1.5), MakeReward(Currency::Coins, 0.0001),
                                MakeReward(Currency::Rubies, 7)};
    // 1.5 * 1001 = 1501.5 is cut to 1501, and 0.0001 * 1001 = 0.1001 is raised to 1. Rubies are
    // not multiplied. With a base of 0 both coin rewards vanish and the rubies remain.
    const RewardList resolved = RvCardsRewardCalculator::ResolveCoins(rewards, 1001);
    ASSERT_EQ(resolved.size(), 3u);
    EXPECT_EQ(resolved[0]->GetAmount(), 1501);
    EXPECT_EQ(resolved[1]->GetAmount(), 1) << "at least one coin";
    EXPECT_EQ(resolved[2]->GetAmount(), 7);
    EXPECT_EQ(RvCardsRewardCalculator::ResolveCoins(rewards, 0).size(), 1u) << "no base, no coins";
    EXPECT_EQ(FlightRewardsService::DescribeRewards(resolved), "Coinsx1501,Coinsx1,Rubiesx7");
    // The large amount must be printed in full, without an exponent, and a null entry must still
    // give a word.
    EXPECT_EQ(FlightRewardsService::DescribeRewards(
                  {MakeReward(Currency::Rubies, 2.5), MakeReward(Currency::Coins, 1e16), nullptr}),
              "Rubiesx3,Coinsx10000000000000000,unknown")
        << "whole amounts, halves away from zero";
}

TEST(FlightRewardsRulesTest, TheBadgeShowsHowManyTimesTheVideoGivesOneCurrency) {
    using Popup = FlightRewardRevealPopupController;
    const auto coins = [](double amount) { return RewardList{MakeReward(Currency::Coins, amount)}; };
    EXPECT_EQ(Popup::RvMultiplier(coins(1), coins(3)), 3.0f);
    EXPECT_EQ(Popup::RvMultiplier(coins(2), coins(1)), std::nullopt) << "the video gives less";
    // Amounts of different currencies have no ratio, so there is no badge.
    EXPECT_EQ(Popup::RvMultiplier(coins(1), {MakeReward(Currency::Rubies, 3)}), std::nullopt);
    EXPECT_EQ(Popup::FormatMultiplier(2), "x2");
    EXPECT_EQ(Popup::FormatMultiplier(1.5f), "x1.5");
    // 2.25 is exact in binary, so this is a true tie and the even digit wins.
    EXPECT_EQ(Popup::FormatMultiplier(2.25f), "x2.2") << "half to even";
}

TEST(FlightRewardsRulesTest, AFullBarsChainIsCompressedIntoItsLead) {
    const float chain = FlightRewardsFragment::ReadyChainSeconds(0.7f, 0.3f, 0.5f, 0.7f, 2);
    EXPECT_NEAR(chain, 5.88f, 1e-4f);
    // The pace is the lead over the chain's length, 1 / 5.88 = 0.17. A lead longer than the chain
    // does not slow it down, and no lead at all leaves it at normal speed.
    EXPECT_NEAR(FlightRewardsFragment::ReadyPace(1, chain), 0.17f, 0.01f);
    EXPECT_EQ(FlightRewardsFragment::ReadyPace(10, chain), 1);
    EXPECT_EQ(FlightRewardsFragment::ReadyPace(0, chain), 1);
}

} // namespace Vostrelin
