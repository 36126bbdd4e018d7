/*
 * Checks how progress is kept as JSON text in the preferences: how it is loaded, repaired, saved
 * and migrated. Tests of loading put a text under the game data key, let the controller reload,
 * and compare the record in memory with the text stored afterwards. The rules of the record
 * itself, and the remapping of its cities, are tried on a plain record that no controller holds.
 */
#include "engine/core/DateTime.h"
#include "game/common/Game.h"
#include "game/economy/upgrades/migration/PigProgressMigrationConfig.h"
#include "game/economy/upgrades/migration/PigProgressMigrationService.h"
#include "game/saving/CityKeyRemap.h"
#include "game/saving/SaveController.h"
#include "game/saving/SaveService.h"
#include "game/saving/SimpleJsonPrefsProperty.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

class SavingTest : public EngineTest {
protected:
    // The text has to be in the preferences before the reload, which takes it from there. The
    // result refers to the controller's own record, so a test that keeps it sees what a migration
    // changes later.
    RazUvorOziz& Store(std::string_view json) {
        Preferences::SetString(SaveController::GameDataKey, json);
        saves.ReloadFromPrefs();
        return saves.GameData();
    }
    // Parses the preferences anew at each call, so it shows what was written, not what the record
    // holds in memory.
    static Json Stored() { return ParseJson(Preferences::GetString(SaveController::GameDataKey)); }

    SaveService storage;
    // Built from storage, which must stay declared above it: members are constructed in the order
    // of their declaration.
    SaveController saves{storage};
};

TEST_F(SavingTest, APropertyRewritesWhateverItFinds) {
    const char* fallback = R"({"trackId":"default","level":1})";
    // The first four texts give way to the fallback, yet only two errors are logged over the whole
    // loop. The last text is readable and is kept: level stays 3, the unknown field is dropped,
    // and the absent trackId does not take the fallback's "default".
    const std::pair<const char*, const char*> cases[] = {{"", fallback},
                                                         {"null", fallback},
                                                         {R"({"level":)", fallback},
                                                         {"7", fallback},
                                                         {R"({"level":3,"old":0})", R"({"trackId":"","level":3})"}};
    for (const auto& [found, rewritten] : cases) {
        Preferences::SetString("Key", found);
        // Construction alone reads the key and writes the result back; nothing else is called on
        // the property.
        const SimpleJsonPrefsProperty<PigTrackLevel> property("Key", {"default", 1});
        EXPECT_EQ(Preferences::GetString("Key"), rewritten) << found;
    }
    EXPECT_EQ(
        log.Count(
            "Failed to deserialize prefs for key 'Key'. Falling back to default and overwriting stored value. Error: "),
        2);
    EXPECT_EQ(PrefsHooks::ReadKeysSnapshot(), std::set<std::string>{"Key"});
}

TEST_F(SavingTest, ANewRecordIsStoredByItsFirstSaveAndAnOldOneGainsItsDate) {
    // Two readings of the clock are compared to the tick, so the test needs a clock that stands
    // still between them.
    EXPECT_EQ(saves.GameData().installDateTicks, DateTime::UtcNow().Ticks());
    EXPECT_FALSE(saves.HasSaveData());
    saves.GameData().MarkRubyCollected(3, 7);
    saves.GameData().MarkRubyCollected(3, 7);
    saves.SaveGame();
    EXPECT_EQ(DumpJson(Stored()["collectedRubies"]), R"([{"levelIndex":3,"rubyIds":[7]}])");

    EXPECT_EQ(Store(R"({"currentLevel":4})").frontierLevel, -1);
    // No SaveGame came in between: the reload itself added the missing date and wrote the record
    // back.
    EXPECT_EQ(Stored()["installDateTicks"], DateTime::UtcNow().Ticks());

    saves.ReloadFromPrefs();
    saves.SaveGame();
    EXPECT_EQ(Stored()["currentLevel"], 4);
}

TEST_F(SavingTest, UnreadableProgressIsKeptAside) {
    // Text cut short and whole JSON of the wrong kind end alike: the record starts again at level
    // 0, and the text is copied unchanged. Each pass replaces the copy that the pass before left.
    for (const char* text : {R"({"currentLevel":4,"lev)", "[]", "null", "5", "\"text\"", ""}) {
        EXPECT_EQ(Store(text).currentLevel, 0);
        EXPECT_EQ(Preferences::GetString(SaveController::UnreadableDataKey), text);
    }
    // One bad field costs the record only itself.
    Preferences::DeleteKey(SaveController::UnreadableDataKey);
    EXPECT_EQ(Store(R"({"currentLevel":4,"levels":1})").currentLevel, 4);
    // The loop above had filled this key, hence the deletion before the load: now it shows that a
    // record with one bad field is not set aside.
    EXPECT_FALSE(Preferences::HasKey(SaveController::UnreadableDataKey));
    EXPECT_TRUE(Stored()["levels"].is_array()) << "the repaired record replaces the damaged text";
}

TEST(ProgressRecord, LookupsAddWhatTheyLackAndTheDerivedCitiesFollowTheirFields) {
    RazUvorOziz data = FromJsonText<RazUvorOziz>(R"({"currentLevel":3,"economyLevelIndex":5})");
    EXPECT_EQ(std::tuple(data.legacyCity, data.cityKeys.size(), data.frontierLevel), std::tuple(-1, 0u, -1))
        << "an older record gains the fields that it lacks with their defaults";

    // Level 0 is open though the record has no entry for it; level 5 starts locked, with a
    // distance of 0.
    EXPECT_TRUE(data.GetLevelProgress(0).isUnlocked);
    EXPECT_FALSE(data.GetLevelProgress(5).isUnlocked);
    EXPECT_EQ(data.GetLevelProgress(5).bestDistance, 0);
    // Levels 0 and 5 were each added by their first lookup, and the second lookup of 5 found the
    // entry already there.
    EXPECT_EQ(data.levels.size(), 2u);

    data.SetIncomeBase(4, 0);
    EXPECT_EQ(data.GetIncomeBase(4, 9), 9) << "a base of 0 is stored, and read as none";
    EXPECT_EQ(data.incomeBases.size(), 1u);

    data.MarkRubyCollected(3, 7);
    data.MarkRubyCollected(3, 7);
    data.MarkRubyCollected(4, 1);
    data.MarkBurgerCollected(3, 2);
    EXPECT_EQ(data.collectedRubies.front().rubyIds, std::vector<int>{7});
    data.ResetCollectedItems(3);
    EXPECT_FALSE(data.IsRubyCollected(3, 7));
    EXPECT_FALSE(data.IsBurgerCollected(3, 2));
    EXPECT_TRUE(data.IsRubyCollected(4, 1)) << "other cities keep theirs";

    struct Case {
        int rubyOldPriceCity, economyLevelIndex, rubyPriceCity;
    };
    // Without an old price city (-1) there is no ruby price city either. With old city 4, economy
    // level 4 still gives -1, and level 5 gives 5.
    for (const Case& c : {Case{-1, 5, -1}, Case{4, 4, -1}, Case{4, 5, 5}}) {
        data.rubyOldPriceCity = c.rubyOldPriceCity;
        data.economyLevelIndex = c.economyLevelIndex;
        EXPECT_EQ(data.RubyPriceCity(), c.rubyPriceCity) << c.rubyOldPriceCity << " at " << c.economyLevelIndex;
    }

    // The record's currentLevel is 3 throughout. A frontierLevel of 12 takes its place as the
    // progress level, and -1 means that there is none, so the progress level falls back to 3.
    data.advanceHeldCity = 3;
    EXPECT_TRUE(data.IsAdvanceHeld());
    data.frontierLevel = 12;
    EXPECT_EQ(data.ProgressLevel(), 12);
    EXPECT_FALSE(data.IsAdvanceHeld()) << "not while an earlier city is visited";
    data.frontierLevel = -1;
    EXPECT_EQ(data.ProgressLevel(), 3);
}

TEST_F(SavingTest, TheInsertedCityShiftsLaterOnesOnce) {
    PigProgressMigrationService service(saves, nullptr, nullptr);
    RazUvorOziz& data = Store(
        R"({"currentLevel":40,"economyLevelIndex":139,"levels":[{"levelIndex":39,"progress":{"isUnlocked":true}}]})");
    service.Run();
    service.Run();
    // One run moves level 40 to 41 and the entry of 39 to 40, while the economy index goes up by
    // 2. A second shift would have given 42.
    EXPECT_EQ(Stored()["currentLevel"], 41);
    EXPECT_EQ(data.economyLevelIndex, 141);
    EXPECT_TRUE(data.GetLevelProgress(38).isUnlocked && data.GetLevelProgress(40).isUnlocked);

    // The economy index is the same 139 as above, but at level 12 it stays, so that index alone
    // does not decide the shift.
    Store(R"({"currentLevel":12,"economyLevelIndex":139})");
    service.Run();
    EXPECT_EQ(Stored()["economyLevelIndex"], 139);
}

TEST_F(SavingTest, ProgressFollowsItsCityEvenOutOfTheListAndBack) {
    RazUvorOziz data;
    // The first run takes in the city keys and reports a change; the same list again reports none.
    EXPECT_TRUE(CityKeyRemap::Run(data, {10, 11, 12}));
    EXPECT_FALSE(CityKeyRemap::Run(data, {10, 11, 12}));
    data.SetLevelProgress(1, {true, 250});
    data.MarkBurgerCollected(1, 5);

    CityKeyRemap::Run(data, {10, 12});
    // City 11 has left the list, so its progress waits under -1,000,000 - 11 = -1,000,011, which
    // no position in the list can equal.
    EXPECT_TRUE(data.IsBurgerCollected(-1'000'011, 5));
    CityKeyRemap::Run(data, {10, 12, 11});
    EXPECT_TRUE(data.IsBurgerCollected(2, 5));
    EXPECT_EQ(data.GetLevelProgress(2).bestDistance, 250);
    // Distance and burgers travel with city 11 to position 2, but unlocking stays with the
    // position: 1 is still open, now for city 12, and 2 is locked.
    EXPECT_TRUE(data.GetLevelProgress(1).isUnlocked);
    EXPECT_FALSE(data.GetLevelProgress(2).isUnlocked);
}

TEST_F(SavingTest, CardsAreCarriedToTheNewPigByCategory) {
    Content::Provide("old", ParseJson(R"({"pigName":"Old","tracks":{"a":{"category":"Pig"},"b":{"category":"Pig"}}})"));
    Content::Provide("new",
                     ParseJson(R"({"pigName":"New","tracks":{"c":{"category":"Pig"},"d":{"category":"Income"}}})"));
    auto config = FromJsonText<PigProgressMigrationConfig>(R"({"_migrations":[
        {"migrationId":"carry","fromPig":"old","toPig":"new"},
        {"migrationId":"elsewhere","fromPig":"new","toPig":"old","onlyInCity":3},
        {"migrationId":"incomplete","fromPig":"old"}]})");
    RazUvorOziz& data = Store(
        R"({"pigUpgradeProgress":[{"pigId":"Old","trackLevels":[{"trackId":"a","level":7},{"trackId":"b","level":4}]}]})");
    PigProgressMigrationService(saves, &config, nullptr).Run();

    // Track c gets the 7 of a, not the 4 of b nor their sum of 11. Track d is of a category that
    // the old pig lacks, and gets no entry.
    EXPECT_EQ(DumpJson(Stored()["pigUpgradeProgress"][1]),
              R"({"pigId":"New","trackLevels":[{"trackId":"c","level":7}]})");
    EXPECT_EQ(data.pigUpgradeProgress[0].trackLevels[1].level, 4);
    // The record is at level 0, so the migration meant for city 3 is marked as applied all the
    // same; the one without a target pig is not.
    EXPECT_EQ(data.appliedPigMigrations.back(), "elsewhere");
}

} // namespace
} // namespace Vostrelin
