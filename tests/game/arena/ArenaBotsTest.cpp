/*
 * Pins down the arena's league rewards, countdown text, simulated bots and weekly event windows
 * with small cases whose answers are written out by hand. Settings come from JSON text or
 * designated initialisers inside each test, so no case depends on shipped data. The bot cases
 * follow one path: shares are split into counts per strategy, the counts become a list, the
 * generator makes a bot for each seat, and a bot turns the passed hours into coins along its
 * progress curve. Randomness comes from fixed seeds, so a change in the number or order of draws
 * can alter the expected results.
 */
#include "engine/core/SeededRandom.h"
#include "engine/json/Fields.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/arena/bots/BotSimulation.h"
#include "game/arena/leagues/ArenaEventActivity.h"
#include "game/economy/rewards/Rewards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Vostrelin {
namespace {

// Adds up every entry of the strategy, so one listed twice is counted whole and one that is absent
// gives 0. The sum is signed because a split can hold a negative count, as the overshoot test
// below expects.
int CountOf(const std::vector<std::pair<BotStrategy, int>>& distribution, BotStrategy strategy) {
    int count = 0;
    for (const auto& [kind, n] : distribution)
        if (kind == strategy) count += n;
    return count;
}

// Only the two largest units are shown and the rest is dropped. A negative span reads the same as
// zero, so a clock that has run past the end shows no minus sign.
TEST(ArenaTimes, TheTimeLeftIsDaysAndHoursOrHoursAndMinutesOrMinutesAndSeconds) {
    // Under an hour, minutes and two-digit seconds, the last minute too.
    for (const auto [seconds, shown] : {std::pair<int64_t, const char*>{3 * 86400 + 14 * 3600, "3d 14h"},
                                        {3600 + 5 * 60, "1h 05m"},
                                        {4 * 60 + 7, "4m 07s"},
                                        {60, "1m 00s"},
                                        {59, "0m 59s"},
                                        {5, "0m 05s"},
                                        {0, "0m 00s"},
                                        {-3, "0m 00s"}})
        EXPECT_EQ(ArenaTimeFormatter::Format(TimeSpan::FromSeconds(static_cast<double>(seconds))), shown) << seconds;
}

// A place takes the first range of its league's list that holds it, even one that pays nothing; the rewards keep
// the entries above 0 whose names, without spaces or case, are currencies.
TEST(ArenaRewards, APlaceTakesItsFirstRangeAndOnlyCurrenciesArePaid) {
    // "gold" leads the tier order but has no entry in LeagueData, which is why the first tier is
    // null instead of falling through to "mud". The empty DisplayName leaves room for the name
    // that the league config brings.
    auto settings = FromJsonText<ArenaLeagueSettings>(
        R"({"_tierIdsOrder": ["gold", "mud"], "LeagueData": [{"LeagueId": "mud", "DisplayName": ""}]})");
    // The second league has no Id, so the load has to cope with an entry that matches no tier.
    settings.LoadArenaLeagueConfig(FromJsonText<ArenaLeaguesConfig>(R"({"Leagues": [
        {"Id": {"id": "mud", "name": "Mud Puddle"}}, {"ParticipantsCount": 30}]})")
                                       .Leagues);
    // The ranges overlap on purpose. Place 3 fits both 1-3 and 2-5 and must get the 100 coins of
    // the first. Place 7 fits 6-10, which pays nothing, and must not go on to the 5 coins of 6-30.
    // The entry without a PlaceRange must not catch place 1, or it would be paid 1 coin instead of
    // 100.
    settings.LoadArenaLeagueRewardsConfig(FromJsonText<ArenaLeagueRewardsConfig>(R"({"LeagueRewards": [
        {"LeagueId": "mud", "RewardRanges": [
            {"Rewards": [{"Name": "Coins", "Amount": 1}]},
            {"PlaceRange": {"Min": 1, "Max": 3}, "Rewards": [{"Name": "Coins", "Amount": 100}]},
            {"PlaceRange": {"Min": 2, "Max": 5}, "Rewards": [{"Name": "Rubies", "Amount": 9}]},
            {"PlaceRange": {"Min": 6, "Max": 10}},
            {"PlaceRange": {"Min": 6, "Max": 30}, "Rewards": [{"Name": "Coins", "Amount": 5}]}]}]})"));

    EXPECT_EQ(settings.GetFirstTier(), nullptr) << "the first tier names no league";
    EXPECT_EQ(settings.GetLeagueName("mud"), "Mud Puddle");
    EXPECT_EQ(settings.GetLeagueName("hay"), "");
    const ArenaLeagueRewardProvider rewards(settings);
    // The second number is a code as well as an amount: above 0 is the coins paid, 0 means the
    // place is paid in rubies, and -1 means it is paid nothing. Place 31 lies past the last range.
    for (const auto& [place, coins] : {std::pair{1, 100}, {3, 100}, {5, 0}, {7, -1}, {30, 5}, {31, -1}}) {
        const std::vector<LeagueReward> paid = rewards.GetRewardsForLeague("mud", place);
        if (coins < 0) {
            EXPECT_TRUE(paid.empty()) << place;
        } else if (coins == 0) {
            // ASSERT and not EXPECT, because the next line indexes the list and must not run on an
            // empty one.
            ASSERT_EQ(paid.size(), 1u) << place;
            EXPECT_EQ(paid[0].Name, "Rubies");
        } else {
            ASSERT_EQ(paid.size(), 1u) << place;
            EXPECT_EQ(paid[0].Amount, static_cast<uint32_t>(coins)) << place;
        }
    }
    EXPECT_TRUE(rewards.GetRewardsForLeague("hay", 1).empty());
    // The raw list keeps all five ranges, including the one without places and the one without
    // rewards. Only the lookup by place passes over them.
    EXPECT_EQ(rewards.GetRewardRangesForLeague("mud").size(), 5u);

    // Each entry tries one rule: a trailing space, a space inside the name, a known currency with
    // amount 0, a name that is no currency, and the singular "skipit", which must still find
    // Skipits.
    const RewardList converted = ArenaLeagueRewardConverter::Convert(
        {{"Coins ", 5}, {"Ru bies", 2}, {"TICKETS", 0}, {"gems", 3}, {"skipit", 1}, {"nitro", 4}});
    std::vector<std::pair<Currency, double>> currencies;
    for (const RewardPtr& reward : converted)
        if (const auto* currency = dynamic_cast<const CurrencyReward*>(reward.get()))
            currencies.emplace_back(currency->Currency, currency->Amount);
    EXPECT_EQ(currencies,
              (std::vector<std::pair<Currency, double>>{
                  {Currency::Coins, 5}, {Currency::Rubies, 2}, {Currency::Skipits, 1}, {Currency::Nitro, 4}}));
    // The loop above passes over rewards that are not currencies, so equal sizes are what prove
    // that the converter added none of another kind.
    EXPECT_EQ(converted.size(), currencies.size());
}

TEST(ArenaBots, TheDefaultSharesSplitTheBotsAsWritten) {
    using enum BotStrategy;
    // Each row adds up to its number of bots. Halves round to the even number: 0.15 gives 4
    // challengers of thirty (4.5) but 2 of ten (1.5). Losers and BelowAverage share what the
    // others leave: 10 of thirty makes 5 and 5, and a single bot left over is a Loser.
    const struct {
        int bots;
        int performers, challengers, aboveAverage, average, dummy, clueless, hopeless, losers, belowAverage;
    } cases[] = {
        // 0.15 x 30 is exactly 4.5 in single precision, which rounds to 4.
        {30, 9, 4, 2, 2, 1, 1, 1, 5, 5},
        {10, 3, 2, 0, 0, 1, 0, 0, 2, 2},
        {5, 2, 1, 0, 0, 0, 0, 0, 1, 1},
        {1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const auto split = BotStrategyDistributor::CalculateStrategyDistribution(c.bots, {});
        EXPECT_EQ(CountOf(split, Performer), c.performers) << c.bots;
        EXPECT_EQ(CountOf(split, Challenger), c.challengers) << c.bots;
        EXPECT_EQ(CountOf(split, AboveAverage), c.aboveAverage) << c.bots;
        EXPECT_EQ(CountOf(split, Average), c.average) << c.bots;
        EXPECT_EQ(CountOf(split, Dummy), c.dummy) << c.bots;
        EXPECT_EQ(CountOf(split, Clueless), c.clueless) << c.bots;
        EXPECT_EQ(CountOf(split, Hopeless), c.hopeless) << c.bots;
        EXPECT_EQ(CountOf(split, Loser), c.losers) << c.bots;
        EXPECT_EQ(CountOf(split, BelowAverage), c.belowAverage) << c.bots;
    }
    // No bots is refused with an exception, so a caller has to check for an empty table before
    // asking for a split.
    EXPECT_THROW(BotStrategyDistributor::CalculateStrategyDistribution(0, {}), std::invalid_argument);

    // The expected list fixes the order in which strategies are laid out, with Loser and
    // BelowAverage first. Changing that order would hand other strategies to the seats of a seeded
    // table.
    const auto list = BotStrategyDistributor::CreateDeterministicStrategyList(
        BotStrategyDistributor::CalculateStrategyDistribution(10, {}), 0);
    EXPECT_EQ(list, (std::vector<BotStrategy>{Loser, Loser, BelowAverage, BelowAverage, Performer, Performer, Performer,
                                              Challenger, Challenger, Dummy}))
        << "seed 0 keeps the order";
}

TEST(ArenaBots, SharesThatOvershootListMoreThanTheBotsAndTheFirstAreUsed) {
    // A share of 0.9 makes 9 performers of ten. The default shares still add 2 challengers and 1
    // dummy, as in the row for ten bots above, which comes to 12. The remainder is then -2, so
    // Loser falls to -1, and the list must skip negative counts instead of trying to add them.
    const BotSimulationConfig greedy{.PerformersPercentage = 0.9f};
    const auto split = BotStrategyDistributor::CalculateStrategyDistribution(10, greedy);
    EXPECT_EQ(CountOf(split, BotStrategy::Loser), -1);
    EXPECT_EQ(BotStrategyDistributor::CreateDeterministicStrategyList(split, 7).size(), 12u);
    const BotSimulationGenerator generator(nullptr);
    // The list of 12 is longer than the table, but the table still gets exactly the ten bots asked
    // for.
    EXPECT_EQ(generator.GenerateBots(1000, 0, 10, 7, 10, greedy, 1, nullptr, nullptr).size(), 10u);
}

TEST(ArenaBots, ASeedGivesTheSameBotsAndOnlyTheHourMovesTheirCoins) {
    ArenaLeagueSettings settings;
    const BotSimulationGenerator generator(nullptr);
    BotGenerationBuilder builder = generator.CreateBuilder();
    // The With calls change the builder itself, as their results are dropped here. That is why a
    // and b are both built before the hours move from 10 to 60: c then differs from them in the
    // passed time alone.
    builder.WithMaxCoins(20000).WithPassedTimeHours(10).WithTotalTimeHours(72).WithSeed(12345).WithBotsCount(30);
    builder.WithUserLevel(3).WithSettings(&settings);
    const std::vector<ArenaBotData> a = builder.Build(generator);
    const std::vector<ArenaBotData> b = builder.Build(generator);
    const std::vector<ArenaBotData> c = builder.WithPassedTimeHours(60).Build(generator);
    ASSERT_EQ(a.size(), 30u);
    // The early and late coins are compared as totals, since a single bot may stand still between
    // the two hours. A Dummy, for one, can have nothing at either.
    uint64_t earlyTotal = 0, lateTotal = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Coins, b[i].Coins);
        EXPECT_EQ(a[i].Nickname, b[i].Nickname);
        EXPECT_EQ(a[i].Strategy, c[i].Strategy);
        EXPECT_EQ(a[i].TotalExperience, c[i].TotalExperience);
        EXPECT_GE(a[i].TotalExperience, 1u);
        earlyTotal += a[i].Coins;
        lateTotal += c[i].Coins;
    }
    EXPECT_LT(earlyTotal, lateTotal);
    for (const ArenaBotData& bot : a) {
        EXPECT_EQ(bot.GetCoinsAtTime(72, 0), 0u);
        // At the last hour the coins are the bot's own maximum times its target, rounded with
        // nearbyint as the product is a double. Comparing with a plain cast would fail by one coin
        // whenever the fraction rounds up.
        EXPECT_EQ(bot.GetCoinsAtTime(72, 72),
                  static_cast<uint64_t>(std::nearbyint(static_cast<double>(bot.MaxCoins()) * bot.TargetMultiplier())));
        if (bot.Strategy == BotStrategy::Dummy) EXPECT_EQ(bot.GetCoinsAtTime(72, 100), 0u);
        // A bot's maximum is spread a little around the 20000 asked for. The tolerance allows 420
        // coins either way, so 19580 to 20420 passes.
        EXPECT_NEAR(static_cast<double>(bot.MaxCoins()), 20000, 20000 * 0.021);
    }
}

TEST(ArenaBots, NoNameSitsTwiceAtOneTable) {
    // Thirty bots drawing from forty names met again and again: a table held four Hambones. A list shorter than the
    // table runs out of names, and the rest sit as guests, each once.
    for (const auto& [names, bots] : {std::pair<const char*, int>{R"(["Snorty", "Oinkster", "Mudpie", "Hambone",
        "Porkins", "Sir_Squeal", "Trufflehunter", "Bacon_Bae", "Hoofy", "Piglord", "Rooter", "Grunty", "Sloppy_Joe",
        "Pinky_Pie", "Muddles", "Chopsy", "Wallow", "Snuffles", "Hogwart", "Babe_Ruth", "Piggy_Smalls", "Curly_Q",
        "Swinetastic", "Oink_Oink", "Porkbelly", "Hamster", "Sowlo", "Boarish", "Crackling", "Ham_Solo", "Hogsmeade",
        "Pigasus", "Spamalot", "Trotters", "Sausage_Roll", "Lardy", "Sir_Hamalot", "Piglantis", "Mud_Bath",
        "Oinky_Boy"])",
                                                                  30},
                                      {R"(["Mudlark", " Porkins ", "Porkins", "  "])", 12}}) {
        // The second list has four entries for twelve bots, among them a padded copy of a name and
        // a blank one. At least eight bots must therefore get names from elsewhere, and those must
        // differ from each other too.
        const auto settings = FromJsonText<ArenaLeagueSettings>(
            std::string(R"({"_guestNicknameChance": 0.3, "_botNicknames": )") + names + "}");
        const BotSimulationGenerator generator(nullptr);
        for (const int seed : {1704639506, 910557919, 7, 12345}) {
            const std::vector<ArenaBotData> table =
                generator.GenerateBots(20000, 0, 72, seed, bots, std::nullopt, 1, nullptr, &settings);
            // The set starts afresh for each table, since a name may come back under another seed.
            // Insert reports a repeat at once, and the size check afterwards also catches a table
            // with too few bots.
            std::set<std::string> seen;
            for (const ArenaBotData& bot : table) {
                EXPECT_FALSE(bot.Nickname.empty()) << seed;
                EXPECT_TRUE(seen.insert(bot.Nickname).second) << bot.Nickname << " twice, seed " << seed;
            }
            EXPECT_EQ(seen.size(), static_cast<size_t>(bots)) << seed;
        }
    }
}

TEST(ArenaBots, ACorrectionOfOneOrMoreStaysFinite) {
    // A factor of 1 divides by zero in the late season; the bots' coins must stay counts, not garbage.
    for (const float factor : {1.0f, 5.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        const BotCorrectionConfig correction{.CorrectionThreshold = 0.25f, .CorrectionFactor = factor};
        const ArenaBotData bot(10000, 3, BotStrategy::Challenger, 99, 1, nullptr, 0, nullptr, &correction);
        // Hours 1 and 5 of 72 lie in the early part of the season and 60 and 70 in the late part,
        // so both branches of the correction meet each factor.
        for (const int hour : {1, 5, 60, 70}) {
            const uint64_t coins = bot.GetCoinsAtTime(72, hour);
            // The bound is twice the 10000 given to the bot: loose enough for any sensible curve,
            // yet far below what a broken conversion from NaN or infinity tends to leave in an
            // unsigned count.
            EXPECT_LE(coins, 20000u) << factor << " at hour " << hour;
        }
    }
    // Early in the season the pull toward the middle is the whole factor up to 1, which lands on the middle itself.
    const ArenaBotData bot(10000, 3, BotStrategy::Challenger, 99, 1, nullptr, 0, nullptr, nullptr);
    // The middle belongs to the bot and is not known here, so it is read back by a call with
    // factor 1, which moves the value all the way there.
    const float value = 0.05f, mid = bot.ApplyDayMultiplier(value, 0.1f, 0.25f, 1);
    // If the value already stood on the middle, the checks below would pass without any pull at
    // all.
    ASSERT_NE(mid, value);
    for (const float factor : {0.25f, 0.95f})
        EXPECT_NEAR(bot.ApplyDayMultiplier(value, 0.1f, 0.25f, factor), value + factor * (mid - value), 1e-6f)
            << factor;
    // A factor above 1 acts as 1, so the value stops at the middle and does not swing past it.
    EXPECT_EQ(bot.ApplyDayMultiplier(value, 0.1f, 0.25f, 3), mid);
}

TEST(ArenaBots, CoinScalesThatAreNoFiniteCountBecomeNoneAndTheHugeTheLargest) {
    constexpr uint64_t most = std::numeric_limits<uint64_t>::max();
    // Halves go to the even count, so 2.5 gives 2 and 3.5 gives 4. 1e30 is finite but beyond 64
    // bits and is held at the largest count, while infinity counts as no number and gives 0. These
    // checks have to come before the cast, because converting a double that does not fit an
    // integer is undefined in C++.
    const struct {
        double value;
        uint64_t coins;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-7, 0},
                 {std::nan(""), 0},
                 {-std::numeric_limits<double>::infinity(), 0},
                 {1e30, most},
                 {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CoinCount(c.value), c.coins) << c.value;
}

TEST(ArenaBots, ADummyStaircaseHoldsEachStepAndEndsAtItsTarget) {
    SeededRandom random(5);
    const Engine::Curve curve = ArenaBotData::GenerateProgressCurve(0.6f, random, BotStrategy::Dummy);
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    EXPECT_NEAR(curve.Evaluate(1), 0.6f, 1e-5f);
    float previous = 0;
    // Twenty-one evenly spaced samples, each at least as high as the one before: a dip would make
    // a bot lose coins as the hours pass.
    for (int i = 0; i <= 20; ++i) {
        const float value = curve.Evaluate(static_cast<float>(i) / 20);
        EXPECT_GE(value, previous);
        previous = value;
    }
    SeededRandom none(5);
    EXPECT_FLOAT_EQ(ArenaBotData::GenerateProgressCurve(0, none, BotStrategy::Hopeless).Evaluate(1), 0);
}

TEST(ArenaBots, TheSeasonStreamIsTheSubtractiveOneOfItsSeed) {
    // The table of 55 seeded from 0 first gives 1559595546; a season's rivals hang on every draw of it.
    SeededRandom zero(0);
    // A draw is an integer divided by 2147483647, the largest int, which puts this one at about
    // 0.726.
    EXPECT_DOUBLE_EQ(zero.NextDouble(), 1559595546.0 / 2147483647.0);
    // The seeds include the ends of the int range. The smallest int has no positive counterpart,
    // so seeding cannot simply negate it.
    for (const int seed : {0, 1, -1, 12345, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SeededRandom a(seed), b(seed);
        // Both streams must make the same calls in the same order, because each call moves the
        // state on. Two draws a round make 400 in all, enough to go round the table of 55 several
        // times.
        for (int i = 0; i < 200; ++i) {
            const int value = a.NextInt(3, 9);
            EXPECT_EQ(value, b.NextInt(3, 9)) << seed;
            EXPECT_GE(value, 3);
            EXPECT_LT(value, 9);
            const double share = a.NextDouble();
            EXPECT_EQ(share, b.NextDouble());
            EXPECT_GE(share, 0);
            EXPECT_LT(share, 1);
        }
    }
    // A new stream is needed, as the first one has already spent its opening draw. 0.726 x 100 is
    // 72.6, and the fraction is cut off.
    SeededRandom again(0);
    EXPECT_EQ(again.NextInt(100), 72) << "0.726 of a hundred";
    // An empty range gives back its lower bound.
    EXPECT_EQ(SeededRandom(1).NextInt(5, 5), 5);
}

TEST(ArenaBots, ABotStandsAtItsStrategysAdvantageUnlessOneIsGiven) {
    BotStrategies strategies;
    strategies.VeryStrongArenaBotStrategy.CityLevelAdvantage = 5;
    strategies.VeryWeakArenaBotStrategy.CityLevelAdvantage = -40;
    BotSimulationGenerator generator(nullptr);
    // Must come before GenerateBots below, whose bots take their advantages from these records.
    // The simulation that follows is handed its own table and does not go through the generator.
    generator.Configure(BotsConfig{.Strategies = strategies});
    const std::map<BotStrategy, int> table{{BotStrategy::Performer, 5}};
    const BotSimulation simulation(nullptr, 77, nullptr, table, nullptr);
    // The player stands at level 10, and a bot may land on the lowest value or one above it. An
    // override of 0 means none is given, so Performer uses the table's 5 and lands on 14 or 15.
    // With -3 it ignores the table and lands on 6 or 7. Challenger has no row and gets no
    // advantage. A Loser at 10 - 40 is lifted to 1.
    const struct {
        BotStrategy strategy;
        int overridden;
        int lowest;
    } cases[] = {{BotStrategy::Performer, 0, 10 + 5 - 1},
                 {BotStrategy::Performer, -3, 10 - 3 - 1},
                 {BotStrategy::Challenger, 0, 10 - 1},
                 {BotStrategy::Loser, -40, 1}};
    for (const auto& c : cases) {
        const ArenaBotData bot = simulation.GenerateBot(4, 1000, 10, c.strategy, c.overridden);
        EXPECT_GE(bot.TotalExperience, static_cast<uint64_t>(c.lowest)) << c.overridden;
        EXPECT_LE(bot.TotalExperience, static_cast<uint64_t>(c.lowest + 1)) << c.overridden;
        EXPECT_EQ(bot.BotIndex, 4);
    }
    // The generator's table comes from the difficulty records: a weak bot far below the player still stands at 1.
    for (const ArenaBotData& bot : generator.GenerateBots(1000, 1, 10, 3, 30, std::nullopt, 2, nullptr, nullptr)) {
        if (BotDifficultyConverter::AsDifficulty(bot.Strategy) == BotDifficulty::VeryWeak)
            EXPECT_LE(bot.TotalExperience, 2u);
        // The player is at level 2 here, so the 5 of the very strong record gives at least 2 + 5 -
        // 1 = 6.
        if (bot.Strategy == BotStrategy::Performer) EXPECT_GE(bot.TotalExperience, 6u);
    }
}

TEST(ArenaBots, TheLateSeasonPushIsTheWholeFactorOverWhatIsLeft) {
    const ArenaBotData bot(10000, 3, BotStrategy::Challenger, 99, 1, nullptr, 0, nullptr, nullptr);
    const float mid = bot.ApplyDayMultiplier(0.05f, 0.1f, 0.25f, 1);
    // Values far outside on either side, pushed further out late in the season, come back as the
    // limits of the range. The expected results below are clamped to them.
    const float lo = bot.ApplyDayMultiplier(-5, 0.9f, 0.25f, 0.5f), hi = bot.ApplyDayMultiplier(5, 0.9f, 0.25f, 0.5f);
    // The push multiplies the distance from the middle by factor / (1 - factor): a third for 0.25,
    // one for 0.5 and 19 for 0.95. A distance of 0.01 thus grows by 0.19 in the last case, unless
    // the upper limit stops it.
    for (const float factor : {0.25f, 0.5f, 0.95f}) {
        const float value = mid + 0.01f;
        EXPECT_NEAR(bot.ApplyDayMultiplier(value, 0.9f, 0.25f, factor),
                    std::clamp(value + factor / (1 - factor) * (value - mid), lo, hi), 1e-5f)
            << factor;
    }
    // With factor 1 the divisor is zero, so the side of the middle decides: above goes to the
    // upper limit, below to the lower. Exactly on the middle there is no side, and the value has
    // to stay put instead of turning into NaN.
    EXPECT_EQ(bot.ApplyDayMultiplier(mid + 0.01f, 0.9f, 0.25f, 1), hi);
    EXPECT_EQ(bot.ApplyDayMultiplier(mid - 0.01f, 0.9f, 0.25f, 1), lo);
    EXPECT_EQ(bot.ApplyDayMultiplier(mid, 0.9f, 0.25f, 1), mid);
    EXPECT_EQ(bot.ApplyDayMultiplier(0.3f, 0.5f, 0.25f, 0.9f), 0.3f) << "the middle of the season is left alone";
}

TEST(ArenaBots, PreparedCurvesEndNearTheirOwnShareAndBotsPickThem) {
    auto curves = FromJsonText<BotStrategyCurves>(R"({"_curvesPerStrategy": 4, "_keyframesPerCurve": 6})");
    SeededRandom none(1);
    // Has to be asked before GenerateAllCurves fills the table. A caller must be ready for an
    // empty result and make a curve in another way.
    EXPECT_FALSE(curves.GetCertainCurveType(BotStrategy::Loser, none)) << "an empty table gives nothing";
    curves.GenerateAllCurves();
    for (const BotStrategy strategy : EnumValues<BotStrategy>()) {
        SeededRandom random(9);
        const std::optional<Engine::Curve> curve = curves.GetCertainCurveType(strategy, random);
        ASSERT_TRUE(curve) << EnumName(strategy);
        // The lookup with at throws for a strategy without a fallback entry, so a strategy added
        // to the enum needs a target there as well.
        const BotStrategyTargetLimit limit = BotStrategyTargetConfig::FallbackBotStrategyEntries().at(strategy);
        if (strategy == BotStrategy::Dummy)
            EXPECT_EQ(curve->Evaluate(1), 0);
        else if (BotDifficultyConverter::AsDifficulty(strategy) != BotDifficulty::VeryWeak)
            EXPECT_LE(curve->Evaluate(1), limit.To + 0.2f) << EnumName(strategy);
        // The comparison leans on the order of the enum: strategies declared before Loser are not
        // held to six keys. Moving an enumerator changes which ones are checked.
        if (strategy >= BotStrategy::Loser) EXPECT_EQ(curve->Keys().size(), 6u) << EnumName(strategy);
    }
    SeededRandom random(3);
    EXPECT_EQ(curves.Generate(BotStrategy::Average, random, BotStrategyTargetConfig::Fallback()).Keys().size(), 6u);
    // A bot of a strategy with prepared curves takes one of them, not a curve of its own of ten keys.
    const ArenaBotData bot(1000, 0, BotStrategy::Loser, 5, 1, &curves, 0, nullptr, nullptr);
    EXPECT_EQ(bot.ProgressCurve().Keys().size(), 6u);
}

TEST(ArenaSchedule, WindowsAreWholeHoursOfTheWeekAndMayWrapRoundIt) {
    using enum DayOfWeek;
    // From Friday 18:00 to Monday 06:00 is 6 + 24 + 24 + 6 = 60 hours, and the window passes from
    // the end of the week into its start.
    const WeeklyEventEntry weekend{.StartDay = Friday, .EndDay = Monday, .StartHour = 18, .EndHour = 6};
    // 2026-01-04 is a Sunday.
    const DateTime sunday = *DateTime::TryParse("2026-01-04");
    EXPECT_TRUE(ArenaEventActivity::IsWithinEventPeriod(weekend, sunday.AddHours(12)));
    // Monday 05:59 is still inside and Monday 06:00 is not: the end hour itself is excluded.
    EXPECT_TRUE(ArenaEventActivity::IsWithinEventPeriod(weekend, sunday.AddHours(24 + 5).AddMinutes(59)));
    EXPECT_FALSE(ArenaEventActivity::IsWithinEventPeriod(weekend, sunday.AddHours(24 + 6)));
    EXPECT_EQ(weekend.GetDuration(), TimeSpan::FromHours(60));
    // An EndHour of 24 means the end of that day, so Monday 0 to Sunday 24 covers all seven days,
    // 168 hours.
    const WeeklyEventEntry week{.StartDay = Monday, .EndDay = Sunday, .StartHour = 0, .EndHour = 24};
    EXPECT_TRUE(ArenaEventActivity::IsWithinEventPeriod(week, sunday.AddHours(10.5)));
    EXPECT_EQ(week.GetDuration(), TimeSpan::FromHours(168));
    // On a single day, an end at or before the start gives no length at all. It is not taken as a
    // window that runs round to the next week.
    for (const int end : {4, 10})
        EXPECT_EQ(
            (WeeklyEventEntry{.StartDay = Monday, .EndDay = Monday, .StartHour = 10, .EndHour = end}.GetDuration()),
            TimeSpan::Zero())
            << end;
    EXPECT_TRUE(week.EndsAtMidnight());
    EXPECT_FALSE(weekend.EndsAtMidnight());
    // Being valid and being active are separate questions: this same window was found active
    // above. Code that must refuse wrapped windows has to ask IsValid itself.
    EXPECT_FALSE(weekend.IsValid()) << "a window that ends on an earlier weekday is not valid";
    EXPECT_FALSE(week.IsValid()) << "Sunday comes first in the week";
    // The end hour may be smaller than the start hour when the end day is later. Only within one
    // day must the end come after the start, as the next cases show.
    EXPECT_TRUE((WeeklyEventEntry{.StartDay = Monday, .EndDay = Tuesday, .StartHour = 20, .EndHour = 2}.IsValid()));
    for (const auto& [start, end, valid] : {std::tuple{10, 11, true}, {10, 10, false}, {10, 4, false}, {10, 24, true}})
        EXPECT_EQ(
            (WeeklyEventEntry{.StartDay = Monday, .EndDay = Monday, .StartHour = start, .EndHour = end}.IsValid()),
            valid)
            << start << ".." << end;

    const DateTime monday10 = sunday.AddHours(24 + 10);
    // The answer is the next such moment, not the one in the current week. On Monday at 10:00,
    // hour 0 has passed, so it moves on to the following Monday, eight days after the Sunday. Hour
    // 12 is still ahead and stays on the same day, and Thursday falls in the same week.
    EXPECT_EQ(ArenaDateTimeUtility::GetDateTimeForWeekday(monday10, Monday, 0), sunday.AddDays(8));
    EXPECT_EQ(ArenaDateTimeUtility::GetDateTimeForWeekday(monday10, Monday, 12), monday10.AddHours(2));
    EXPECT_EQ(ArenaDateTimeUtility::GetDateTimeForWeekday(monday10, Thursday, 0), sunday.AddDays(4));
}

} // namespace
} // namespace Vostrelin
