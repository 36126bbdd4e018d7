/*
 * Checks the arithmetic and the decisions behind ads on plain values, without booting a game. It
 * covers reward formulas, the text of a failed load, card rewards, the multiplier bar, the
 * sections of the video settings and the pressure rules that pace interstitials. The pressure
 * cases carry one record through a series of launches, so their steps depend on order; the others
 * set up their own inputs and read the result directly.
 */
#include "game/ads/AdEvents.h"
#include "game/ads/RvCardsRewardCalculator.h"
#include "game/ads/pressure/AdPersonalizationRules.h"
#include "game/ads/rv/RewardFormulaEvaluator.h"
#include "game/ads/rv/RvMinigameBonus.h"

#include <gtest/gtest.h>

namespace Vostrelin {

TEST(AdRules, FormulasFollowPrecedenceAndRefuseMistakes) {
    const RewardFormulaEvaluator::Variables variables{{"a", 6}, {"b", 2}};
    // With a = 6 and b = 2, operators of equal rank go from the left: a/b/3 is 3/3 = 1, and a-b-.5
    // is 3.5. A division by zero inside a formula is allowed if the end result is finite, so
    // 1/(a/0) is 0 while a/0 is refused in the list below. An even number of minus signs cancels
    // out, which leaves b at 2.
    const std::map<std::string, double> good{{"-a*2", -12},
                                             {"a--b", 8},
                                             {" 2 * (3+4) ", 14},
                                             {"a/b/3", 1},
                                             {"a-b-.5", 3.5},
                                             {"1/(a/0)", 0},
                                             {"\u00A0a\u2009*\t2\u3000", 12},
                                             {"(-(2))", -2},
                                             {"--+-a", -6},
                                             // However deep, the parentheses and signs of a well-formed formula
                                             {std::string(300, '(') + "a" + std::string(300, ')'), 6},
                                             {std::string(300, '-') + "b", 2}};
    for (const auto& [formula, value] : good)
        EXPECT_EQ(RewardFormulaEvaluator::TryEvaluate(formula, variables), value) << formula;
    // Names are case sensitive, so A is unknown. An unknown name is refused even when multiplied
    // by zero, numbers take no exponent, and a space between two names does not join or multiply
    // them.
    for (const char* formula :
         {"", "2a", "()", "a+", "(a", "a)", "1.2.3", ".", "A", "a/0", "1e5", "0*x", "a\u00A0b", "\u00A0", "a\u00B7"})
        EXPECT_FALSE(RewardFormulaEvaluator::TryEvaluate(formula, variables)) << formula;
}

TEST(AdRules, AFailedLoadListsTheNetworksItAsked) {
    using Response = Sdk::NetworkResponse;
    Sdk::AdError error{.adUnitId = "rv"};
    EXPECT_EQ(AdEvents::DescribeNetworks(error), "\nNetworks: no responses reported");
    // A waterfall that is present but empty reads the same as one that is absent.
    error.waterfall.emplace();
    EXPECT_EQ(AdEvents::DescribeNetworks(error), "\nNetworks: no responses reported");
    // The entries leave out different fields: no name gives "unknown", no bidding flag gives
    // "waterfall" and no latency gives 0. A network error is printed when its code is set, even to
    // 0, as Gamma's line shows.
    error.waterfall = std::vector<Response>{
        {.networkName = "Alpha", .bidding = true, .loadState = "AdLoaded", .latencyMillis = 40},
        {.loadState = "FailedToLoad", .latencyMillis = 7, .error = Response::Error{.code = 204, .message = "No fill"}},
        {.networkName = "Beta",
         .loadState = "FailedToLoad",
         .latencyMillis = 9,
         .error = Response::Error{.code = -1, .message = "Timeout", .networkCode = 3, .networkMessage = "slow"}},
        {.networkName = "Gamma",
         .loadState = "FailedToLoad",
         .error = Response::Error{.code = -1, .message = "", .networkCode = 0, .networkMessage = "gone"}}};
    EXPECT_EQ(AdEvents::DescribeNetworks(error),
              "\nNetworks (4):"
              "\n  • Alpha [bidding] state=AdLoaded latencyMs=40"
              "\n  • unknown [waterfall] state=FailedToLoad latencyMs=7 error=204 \"No fill\""
              "\n  • Beta [waterfall] state=FailedToLoad latencyMs=9 error=-1 \"Timeout\""
              " networkError=3 \"slow\""
              "\n  • Gamma [waterfall] state=FailedToLoad latencyMs=0 error=-1 \"\""
              " networkError=0 \"gone\"");
}

TEST(AdRules, CardRewardsLookPastWhatThePlayerCanAlreadyBuy) {
    const auto reward = [](const char* formula, double balance) {
        // The three cards stand at levels 0, 1 and 2, whose next upgrades cost 30, 60 and 90. The
        // "7.9" is the fallback formula.
        return RvCardsRewardCalculator::TryCalculate(
            formula, "7.9", [](int level) { return 30.0 * (level + 1); }, {0, 1, 2}, balance);
    };
    // (30 + 60 + 90) / 3 * 2 = 120.
    EXPECT_EQ(reward("(a+b+c)/3*2", 0), 120);
    // One balance is shared by the cards: 100 pays for the 30 and the 60, and the 10 left buys
    // nothing more. The prices ahead are then 60, 90 and 90.
    EXPECT_EQ(reward("a+b+c", 100), 60 + 90 + 90);
    // The formula fails, so the fallback's 7.9 is used, rounded down.
    EXPECT_EQ(reward("a/0", 0), 7);
    EXPECT_FALSE(reward("a-a0", 0)) << "zero is an answer, so there is no fallback";
}

TEST(AdRules, TheBarMirrorsItsZonesAndBoostsAfterMisses) {
    LevelFinishRvConfig config;
    config.MultiplierZones = {{25, 1.5f}, {10, 3}};
    const MultiplierBarModel bar(config.MultiplierZones);
    // The last zone sits in the middle and is not doubled, so the widths are 25 + 10 + 25 = 60.
    // The middle runs from 25/60 to 35/60, a position exactly on 25/60 still belongs to the outer
    // zone, and positions beyond the ends are clamped.
    for (const auto& [position, value] :
         std::map<float, float>{{-1, 1.5f}, {25.0f / 60, 1.5f}, {0.42f, 3}, {0.59f, 1.5f}, {2, 1.5f}})
        EXPECT_EQ(bar.Resolve(position), value) << position;
    // With no zones the bar multiplies by 1.
    EXPECT_EQ(MultiplierBarModel().Resolve(0.5f), 1);

    config.BonusMultiplierAfterMisses = 2;
    config.BonusMultiplierValues = {1.2f};
    // The best bonus value, 1.2, is below the ordinary best of 3.
    EXPECT_FALSE(RvMinigameBonus::IsBonusRound(config, 2, 0)) << "no value is bigger";
    config.BonusMultiplierValues = {1.2f, 6};
    config.AppropriateBoostDiceValues = {1};
    EXPECT_TRUE(RvMinigameBonus::IsBonusRound(config, 2, RvMinigameBonus::NoDice));
    // One miss is too few, whatever the dice; in the next case the misses suffice but 6 is not a
    // listed dice value.
    EXPECT_FALSE(RvMinigameBonus::IsBonusRound(config, 1, 1));
    EXPECT_FALSE(RvMinigameBonus::IsBonusRound(config, 2, 6));
    // Best against best: 6 / 3 = 2.
    EXPECT_EQ(RvMinigameBonus::BoostFactor(config.MultiplierZones, RvMinigameBonus::BuildBonusZones(config)), 2);
}

// The videos' document is authored in the order its sections are declared.
TEST(AdRules, TheVideoTuningWritesItsSectionsInOrder) {
    RvConfig config;
    // These two sections are optional and have to be filled to appear in the output.
    config.UpgradeCoins.emplace();
    config.BuffChest.emplace();
    const Json written = Engine::ToJson(config);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"level_finish", "free_resources", "start_with_nitro", "upgrade_coins",
                                              "tamagochi", "buff_chest"}));
}

TEST(AdRules, QuittingAfterInterstitialsLowersThePressureForThreeLaunches) {
    using namespace AdPersonalizationRules;
    const Config config;
    Record record;
    int64_t now = 1'000'000;
    const auto launch = [&] {
        // The clock moves on before the evaluation reads it, so both calls see the same new time.
        StartSession(record, config.Rules, now += 31 * 60);
        return Evaluate(config, record, PickArm(config, 75), 75, now, 1, 4);
    };
    OnFsClosed(record, config.Rules, now, "today");
    // A single close before a launch is not enough to lower the level.
    EXPECT_EQ(launch().Level, 2);
    OnFsClosed(record, config.Rules, now, "today");
    // Set for one launch and cleared again, so that the payer reason does not affect the launches
    // after it.
    record.LastPurchaseUtc = now;
    EXPECT_EQ(launch().ReasonsText(), "fs_quit|payer");
    record.LastPurchaseUtc = 0;
    // Second of the three lowered launches; the third is at level 1 and the fourth is back at 2.
    EXPECT_EQ(BuildPressure(config, launch())->Overrides.DailyFsCap, 10);
    EXPECT_EQ(launch().Level, 1);
    EXPECT_EQ(launch().Level, 2);
}

TEST(AdRules, PlayersFallIntoArmsByAHashOfTheirIdsUnits) {
    using namespace AdPersonalizationRules;
    EXPECT_EQ(Fnv1a("\u00e9"), 1812687940u) << "one UTF-16 unit, not two bytes";
    EXPECT_EQ(Fnv1a("\U0001F600"), 3409036472u) << "a surrogate pair";
    // The hash modulo 100 gives bucket 61. The experiment's name goes into it, so a player's
    // bucket differs between these two experiments.
    EXPECT_EQ(Bucket("user", "ad_pressure_1"), 1361507561 % 100);
    EXPECT_NE(Bucket("user", "ad_pressure_1"), Bucket("user", "ad_pressure_2"));

    Config config;
    for (const auto& [bucket, arm] : std::vector<std::pair<int, std::string>>{
             {0, "control"}, {24, "control"}, {25, "l1"}, {50, "l3"}, {74, "l3"}, {75, "rules"}, {99, "rules"}})
        EXPECT_EQ(PickArm(config, bucket)->Name, arm) << bucket;
    // Arms are found whatever the case of their name.
    EXPECT_EQ(FindArm(config, "RULES"), &config.Arms.back());
    EXPECT_EQ(FindArm(config, ""), nullptr);
    // Two arms no longer reach bucket 60, so there is no arm to pick, and the evaluation has to
    // accept a null one.
    config.Arms.resize(2);
    EXPECT_EQ(PickArm(config, 60), nullptr);
    EXPECT_EQ(Evaluate(config, {}, nullptr, 60, 0, 1, 4).Arm, AdPressureDecision::NoArm);
}

TEST(AdRules, APressureFloorsTheCooldownBeforeItsMultiplierAndNeverZeroesIt) {
    struct Live final : IAdPressureLive {
        float multiplier = 2;
        std::optional<std::string> FsHeldReason() const override { return std::nullopt; }
        float CooldownMultiplier() const override { return multiplier; }
    } live;
    AdPressure pressure;
    pressure.MinInterstitialCooldownSeconds = 30;
    pressure.Live = &live;
    // The 20 is first raised to the floor of 30 and then doubled to 60; multiplying first would
    // give 40.
    EXPECT_EQ(pressure.ResolveInterstitialCooldownSeconds(20), 60);
    pressure.Overrides.InterstitialCooldownSeconds = 45;
    // The override of 45 takes the place of the 20 and is already above the floor: 45 * 2 = 90.
    EXPECT_EQ(pressure.ResolveInterstitialCooldownSeconds(20), 90);
    live.multiplier = 0;
    // A multiplier of 0 is ignored, so the cooldown stays at 45 instead of vanishing.
    EXPECT_EQ(pressure.ResolveInterstitialCooldownSeconds(20), 45);
    pressure.MinFirstEverFromAttempt = 6;
    EXPECT_EQ(pressure.ResolveFsFirstEverFromAttempt(4), 6);
    EXPECT_EQ(pressure.ResolveFsCooldownAttempt(4), 4) << "no override, no floor";
}

} // namespace Vostrelin
