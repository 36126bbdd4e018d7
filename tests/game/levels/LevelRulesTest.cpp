/*
 * Checks the rules behind cities and rewards by calling them directly, mostly on small data built
 * in each test. The first tests cover the level database and the keys that tie progress to a city
 * when the list is edited. The next ones cover how a flight is turned into coins, what balance a
 * city starts with, and how the economy index moves on a visit or a teleport. Many expected
 * numbers are chosen at a rounding tie or at the edge of a range, so changing one can empty a test
 * of its meaning.
 */
#include "game/config/IRemoteConfigProvider.h"
#include "game/levels/FlightRewarder.h"
#include "game/levels/LevelConfig.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/progress/CityEntry.h"
#include "game/levels/progress/OldCircleTeleportService.h"
#include "game/saving/RazUvorOziz.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

using LevelRules = EngineTest;
using Keys = std::vector<int>;

/// A list of numbers is a chapter, and each number the key of a city.
LevelsDatabase DatabaseOf(const std::vector<Keys>& chapters) {
    Json json;
    for (const Keys& keys : chapters) {
        Json levels = Json::array();
        for (const int key : keys)
            levels.push_back({{"_key", key}, {"_displayName", fmt::format("city {}", key)}});
        // A chapter without keys still adds an empty list, so the chapters after it keep their
        // numbers.
        json["_chapters"].push_back({{"_levels", levels}});
    }
    return FromJson<LevelsDatabase>(json);
}

TEST_F(LevelRules, ChaptersFlattenIntoThePlayOrder) {
    const LevelsDatabase database = DatabaseOf({{7, 3}, {}, {9}});
    // The cities lie at 0, 1 and 2 with keys 7, 3 and 9. Chapter 1 is empty, so its first level is
    // the place where the next chapter begins.
    EXPECT_EQ(database.FirstLevelOfChapter(1), 2);
    EXPECT_EQ(database.ChapterOfLevel(2), 2);
    EXPECT_EQ(database.DisplayNameOf(2), "city 9");
    // An index before the first or after the last city gives an empty name and no error.
    EXPECT_EQ(database.DisplayNameOf(-1) + database.DisplayNameOf(3), "");
    EXPECT_EQ(database.LevelIndexOfKey(3), 1);
    EXPECT_EQ(database.ChapterRewardKey(5), 5) << "the last chapter, on the second pass";

    // One missing or repeated key makes the whole set unusable, and the positions are used as keys
    // instead. The valid 7 and 9 are dropped too.
    EXPECT_EQ(DatabaseOf({{7, -1, 9}}).Keys(), (Keys{0, 1, 2}));
    EXPECT_EQ(DatabaseOf({{7}, {7}}).Keys(), (Keys{0, 1}));
}

TEST_F(LevelRules, TheShippedCitiesExistAndTheirKeysAreInSync) {
    const auto database = Content::Load<LevelsDatabase>("config/levels");
    for (const std::string& level : database->Levels())
        EXPECT_TRUE(Content::Exists(level)) << level;
    // Works out what the keys and the registry ought to be. If the config differs, the failure
    // text gives the error or the registry to put there.
    const LevelKeys::Result synced = database->SyncKeys();
    EXPECT_TRUE(LevelKeys::SameAs(database->Keys(), database->KeyRegistry(), synced))
        << synced.Error.value_or("_keyRegistry should be " + DumpJson(ToJson(synced.Registry)));
}

TEST_F(LevelRules, KeysFollowTheirLevelsThroughEdits) {
    using LevelKeys::Sync;
    const LevelKeys::Entry a{0, "a", "A"}, b{1, "b", "B"}, c{2, "c", "C"}, keylessB{-1, "b", "B"};
    // Three entries without keys and an empty registry get 0, 1 and 2 in order. The cases below
    // start from this registry.
    const auto registry = Sync({{-1, "a", "A"}, keylessB, {-1, "c", "C"}}, {}).Registry;

    EXPECT_EQ(Sync({b, a, c}, registry).Keys, (Keys{1, 0, 2}));
    // Of two equal neighbours the first keeps key 1 and the second gets 3, the next one not in
    // use.
    EXPECT_EQ(Sync({a, b, b, c}, registry).Keys, (Keys{0, 1, 3, 2}));
    EXPECT_EQ(Sync({a, keylessB, c}, registry).Keys, (Keys{0, 1, 2}));
    // B is missing from the list for one pass, yet its key stays reserved. The new D therefore
    // gets 3, and B finds its 1 again on return.
    EXPECT_EQ(Sync({a, c, {-1, "d", "D"}, keylessB}, Sync({a, c}, registry).Registry).Keys, (Keys{0, 2, 3, 1}));

    const auto fails = [](const LevelKeys::Result& result, std::string_view start) {
        // A result without an error becomes an empty text, which does not start with the expected
        // words and so fails the check.
        return result.Error.value_or("").starts_with(start);
    };
    // The two copies of B stand apart here, so nothing tells which one is the original, and the
    // sync reports an error instead of choosing.
    EXPECT_TRUE(fails(Sync({b, a, b}, registry), "Positions 0, 2 (B) carry the same key 1"));
    EXPECT_TRUE(fails(Sync({keylessB, keylessB}, registry), "2 slot(s) of B"));
    // Key 599 is already taken by another level, and no higher one is given out.
    EXPECT_TRUE(fails(Sync({keylessB}, {{599, "z", 0, true, "Z"}}), "No level keys left"));
}

TEST_F(LevelRules, AConfigWithoutADisplayNameShowsItsOwn) {
    // A name of blanks counts as no name. The config's own name then loses Level and Config and is
    // split at its capitals.
    EXPECT_EQ(FromJson<LevelConfig>({{"name", "LevelSeaPortConfig"}, {"_displayName", " "}}).DisplayName(), "Sea Port");
}

TEST_F(LevelRules, TheRewardRoundsToEvenAndTheDiceMultiplyOnlyTheDistance) {
    // Both parts end in a half: 101 * 1.5 = 151.5 goes up to 152, while 3 * 1.5 = 4.5 goes down to
    // 4. The last factor then doubles their sum to 312.
    const FlightResult plain = FlightRewarder::Calculate(101, 0, 1.5f, {.nearCrash = 3}, 2);
    EXPECT_EQ(plain.bonuses, 4);
    EXPECT_EQ(plain.reward, (152 + 4) * 2);

    const FlightResult rolled = FlightRewarder::Calculate(100.5f, 3, 2, {.wind = 10}, 1);
    // The distance part is 100.5 * 3 * 2 = 603, worked out before the fraction is cut off for the
    // shown 301. The wind's 10 coins are doubled by income but not tripled by the dice.
    EXPECT_EQ(rolled.reward, 603 + 20);
    EXPECT_EQ(rolled.distance, 301u);
    EXPECT_EQ(rolled.plainDistance, 100u);
}

TEST_F(LevelRules, EachBonusRowShowsItsSourceAndTheRowsAddUpToTheBonusesPaid) {
    const struct {
        float income;
        FlightBonusCoins coins;
        double nearCrash, wind, pet;
    } cases[] = {
        {1.5f, {.nearCrash = 3, .wind = 3, .pet = 1}, 4, 5, 1}, // 10.5 paid as 10: the rows do not round apart
        {2, {.wind = 10, .pet = 5}, 0, 20, 10},
        {1, {.nearCrash = 7}, 7, 0, 0},
        {2.5f, {.nearCrash = 1, .wind = 1, .pet = 1}, 2, 3, 3}, // running totals 2.5, 5 and 7.5 round to 2, 5, 8
    };
    for (const auto& c : cases) {
        // A row is the difference between two rounded running totals. In the first case 4.5, 9 and
        // 10.5 round to 4, 9 and 10, so the rows are 4, 5 and 1.
        const FlightResult result = FlightRewarder::Calculate(100, 1, c.income, c.coins, 1);
        EXPECT_EQ(result.nearCrashBonus, c.nearCrash) << c.income;
        EXPECT_EQ(result.windBonus, c.wind) << c.income;
        EXPECT_EQ(result.petBonus, c.pet) << c.income;
        EXPECT_EQ(result.nearCrashBonus + result.windBonus + result.petBonus, result.bonuses) << c.income;
    }
}

TEST_F(LevelRules, StartBalance) {
    using enum CityEntryAction;
    using enum CityStartBalance;
    // A grant index of -1 means none was recorded, and the city is just marked. An index equal to
    // the economy's means the grant was paid, unless the player switches to a city entered for the
    // first time.
    const struct {
        int economy, granted;
        bool isSwitch;
        std::optional<CityEntryAction> entry;
        CityStartBalance expected;
    } cases[] = {
        {3, -1, false, FirstEntry, MarkGranted},
        {3, 2, true, RestoreSave, Untouched},
        {0, 0, false, {}, FirstCity},
        {3, 3, false, {}, Untouched},
        {3, 2, false, FirstEntry, Grant},
        {3, 3, true, FirstEntry, Grant},
        {3, 3, true, {}, Untouched},
        {0, 3, true, FirstEntryStarter, StarterCoins},
    };
    for (const auto& c : cases) {
        RazUvorOziz data;
        data.economyLevelIndex = c.economy;
        data.cityStartGrantIndex = c.granted;
        data.cityEntryIsSwitch = c.isSwitch;
        // Subtracting the start of the array gives the number of the case. This needs c to be a
        // reference to the element and not a copy.
        EXPECT_EQ(CityEntry::StartBalance(data, c.entry), c.expected) << "case " << &c - cases;
    }
}

TEST_F(LevelRules, AVisitWindsTheEconomyBackAndTheReturnRestoresIt) {
    RazUvorOziz data;
    data.currentLevel = 12;
    data.economyLevelIndex = 30;
    // The steps back are counted round the list of 20 from city 12 at index 30. City 10 is 2 steps
    // back, which gives 28; city 15 is 17 steps back, which gives 13. Going from one visit to
    // another still counts from city 12.
    for (const auto& [city, economy] : {std::pair{10, 28}, {15, 13}, {12, 30}}) {
        CityEntry::SwitchTo(data, city, 20);
        EXPECT_EQ(data.economyLevelIndex, economy);
        EXPECT_EQ(data.ProgressLevel(), 12);
        EXPECT_EQ(data.IsVisitingCity(), city != 12);
    }
}

TEST_F(LevelRules, OnlyAPlayerCirclingTheOldListIsTeleported) {
    RazUvorOziz data;
    data.economyLevelIndex = 10;
    EXPECT_FALSE(OldCircleTeleport::ShouldTeleport(data, 10, 27, 60));
    // Index 40 at city 10 means the player has been through the list before, while index 10 at
    // city 10 is a first pass.
    data.economyLevelIndex = 40;
    EXPECT_TRUE(OldCircleTeleport::ShouldTeleport(data, 10, 27, 60));
    EXPECT_FALSE(OldCircleTeleport::ShouldTeleport(data, 10, 27, 27));
    // A record in the first new city shows that the player has already been there, so there is no
    // teleport.
    data.GetLevelProgress(27).bestDistance = 1;
    EXPECT_FALSE(OldCircleTeleport::ShouldTeleport(data, 10, 27, 60));
    // 87 is 60 + 27, the first index above 40 that falls on city 27 in a list of 60. With an empty
    // list the index just goes up by one.
    EXPECT_EQ(OldCircleTeleport::AlignEconomyIndex(40, 27, 60), 87);
    EXPECT_EQ(OldCircleTeleport::AlignEconomyIndex(40, 27, 0), 41);

    RazUvorOziz replaying; // An old city replayed while one well beyond it is open.
    replaying.GetLevelProgress(12).isUnlocked = true;
    EXPECT_TRUE(OldCircleTeleport::ShouldTeleport(replaying, 10, 27, 60));
    // After city 11 the open city 12 is simply the next one, so it does not show that an old city
    // is being replayed.
    EXPECT_FALSE(OldCircleTeleport::ShouldTeleport(replaying, 11, 27, 60));
    EXPECT_FALSE(OldCircleTeleport::ShouldTeleport(replaying, 27, 28, 60)) << "the city 27 itself is new";
}

struct RemoteDocuments final : IRemoteConfigProvider {
    // The comparison type std::less<> lets a string_view be looked up without first building a
    // string from it.
    std::map<std::string, std::string, std::less<>> documents;
    std::string GetJson(std::string_view key) const override {
        const auto found = documents.find(key);
        return found == documents.end() ? "" : found->second;
    }
};

// The developer's tool sets a save on the second circle of the old list, from which the next city done teleports;
// a record of a city beyond the present list must not count as having reached the new cities.
TEST_F(LevelRules, TheOldCircleToolLeadsToATeleportUnlessTheRemoteSwitchIsOff) {
    std::vector<Keys> chapters(12);
    for (int key = 0; key < 60; ++key)
        chapters[key / 5].push_back(key);
    LevelsDatabase database = DatabaseOf(chapters);
    RemoteDocuments remote;
    const OldCircleTeleportService teleport(remote, database);
    RazUvorOziz data;
    data.currentLevel = 26;
    // City 30 is one of the new cities, and a record there would forbid the teleport. The tool has
    // to clear it for the target below to be found.
    data.GetLevelProgress(30).bestDistance = 500;
    data.GetLevelProgress(75).isUnlocked = true;
    ASSERT_TRUE(teleport.MakeOldCircleSaveCheat(data));
    // City 26 on the second circle of a list of 27 cities: 27 + 26 = 53.
    EXPECT_EQ(data.economyLevelIndex, 53);
    EXPECT_TRUE(data.GetLevelProgress(5).isUnlocked);
    EXPECT_EQ(teleport.TargetAfter(data, 26), 27);
    EXPECT_TRUE(log.Has("[OldCircle] Cheat: city 26 on the second circle of the old list, economy index 53."));

    // The service was built before this change and still follows it, so the remote document is
    // read when the target is asked for.
    remote.documents["old_circle_teleport"] = R"({"Enabled": false})";
    EXPECT_EQ(teleport.TargetAfter(data, 26), std::nullopt);
    remote.documents["old_circle_teleport"] = R"({"FirstNewCity": 60})";
    EXPECT_EQ(teleport.TargetAfter(data, 26), std::nullopt) << "no such city in the list";

    data.currentLevel = 27;
    remote.documents.clear();
    // City 27 does not belong to the old list, so the tool refuses and leaves the economy index as
    // it was.
    EXPECT_FALSE(teleport.MakeOldCircleSaveCheat(data));
    EXPECT_EQ(data.economyLevelIndex, 53);
}

} // namespace
} // namespace Vostrelin
