/*
 * Checks how the multiplayer service reads the per-city race config and draws pig levels and wings
 * from it. The first case boots with the shipped config, the others replace it before the boot and
 * then ask the service. Missing or unusable data gives the default pig level and the wing index
 * -1.
 */
#include "engine/core/RandomGenerator.h"
#include "game/race/MultiplayerService.h"
#include "game/rules/MultiplayerSettings.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

/// The race cities' pig levels and wings, as a race's host draws from them.
class RaceLevelsConfigTest : public GameTest {
protected:
    MultiplayerService& Races() { return Get<MultiplayerService>(); }
    /// Boots with this in place of the shipped file.
    void BootWith(std::string_view text) {
        // The replacement has to be in place before the boot goes on, and it is provided once this
        // game's runtime is the current one.
        Launch().GetRuntime().MakeCurrent();
        Content::Provide(MultiplayerSettings::RaceLevelsResource, ParseJson(text, "race levels"));
        Game().WaitForBoot();
    }

    // A fixed seed keeps the draws the same from run to run.
    RandomGenerator random{7};
};

TEST_F(RaceLevelsConfigTest, EveryRaceCityDrawsItsOwnPigLevelsAndWings) {
    Boot();
    for (const int city : Races().RaceCities()) {
        const RaceLevelConfig* level = Races().RaceLevel(city);
        ASSERT_TRUE(level) << city;
        EXPECT_EQ(level->City(), city);
        for (int draw = 0; draw < 8; ++draw) {
            // A count of 1 says two things: the level drawn is from the city's own list, and it
            // stands there once.
            EXPECT_EQ(std::ranges::count(level->PigLevels(), Races().PickPigLevel(city, random)), 1) << city;
            const int wings = Races().PickRaceWings(city, random);
            ASSERT_GE(wings, 0) << city;
            EXPECT_TRUE(Races().RaceWingsAt(city, wings)->wings) << city;
        }
        EXPECT_FALSE(Races().RaceWingsAt(city, static_cast<int>(level->Wings().size())))
            << "an index from a newer list";
    }
}

TEST_F(RaceLevelsConfigTest, TheFirstEntryOfACityCountsAndUnusableChoicesFallBack) {
    BootWith(R"({"_levels": [
        {"_city": 4, "_pigLevels": [1001, -3]}, {"_city": 4, "_pigLevels": [7]},
        {"_city": 5, "_pigLevels": [], "_wings": [{"variant": 2}, {"wings": "actors/wings/farm", "variant": 2}]}]})");
    // Both 1001 and -3 are unusable, and the 7 of the city's second entry is not used to fill in.
    EXPECT_EQ(Races().PickPigLevel(4, random), MultiplayerConfig::DefaultPigLevel) << "the first entry, out of range";
    EXPECT_EQ(Races().PickPigLevel(5, random), MultiplayerConfig::DefaultPigLevel) << "no levels at all";
    // The index drawn is the place in the whole list, with the unusable entry 0 counted, so
    // RaceWingsAt takes it as it is.
    for (int draw = 0; draw < 6; ++draw)
        EXPECT_EQ(Races().PickRaceWings(5, random), 1) << "an entry without wings is never drawn";
    EXPECT_EQ(Races().RaceWingsAt(5, 1)->variant, 2);
    EXPECT_FALSE(Races().RaceLevel(9)) << "no default";
    EXPECT_EQ(Races().PickRaceWings(9, random), -1);
}

TEST_F(RaceLevelsConfigTest, AFileThatCannotBeReadRacesAsIfThereWereNone) {
    BootWith(R"({"_levels": [{"_city": "farm"}]})");
    EXPECT_FALSE(Races().RaceLevel(0));
    EXPECT_TRUE(GameLog().Has("config/MP_RaceLevelsConfig cannot be read"));
    EXPECT_EQ(Races().PickPigLevel(0, random), MultiplayerConfig::DefaultPigLevel);
    EXPECT_EQ(Races().PickRaceWings(0, random), -1);
}

} // namespace
} // namespace Vostrelin
