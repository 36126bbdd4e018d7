/*
 * Checks how card levels and remote settings turn into flight numbers: a pig's curves become
 * presets by milestone, the evaluator blends them by level, overrides patch them, and launch trims
 * are chosen by city. The first two tests launch the game before they read pig content, while the
 * rest build their configs in memory or from JSON. Cases stand in small tables of input and
 * expected value, and the message streamed after a check tells which one failed.
 */
#include "game/flight/PigFlightConfig.h"
#include "game/flight/presets/FlightPresetEvaluator.h"
#include "game/flight/presets/FlightPresetOverrides.h"
#include "game/flight/presets/LaunchAssistConfigs.h"
#include "tests/support/GameTest.h"

#include <set>

namespace Vostrelin {
namespace {

using FlightPresetsTest = GameTest;

// Curve values are doubled by the scale, so level 2 lies halfway from 1 to 3 and gives 2 * 2 = 4.
// Where the curve has no key just before a milestone, the jump holds back its share of the step:
// at level 14 a jump of 0.5 gives 40 + 20 * 0.5 = 50, while -1 acts as 0 and gives 60. Levels
// outside the curve hold its end values.
TEST_F(FlightPresetsTest, APigsCurvesBecomePresetsThatJumpAtMilestones) {
    Launch();
    const auto pig = FromJsonText<PigFlightConfig>(R"({"extends": "pigs/base", "scale": {"liftK": 2},
        "flight": {"liftK": [[0, 1], [4, 3], [5, 10], [9, 14], [10, 20], [15, 30]]}})",
                                                   JsonForm::Content);
    const auto picks = std::span(pig.FindTrack(UpgradeCategory::Pig)->physicsByMilestone).first(4);
    const struct {
        int level;
        float jump, lift;
    } cases[] = {{-3, 0.2f, 2},  {2, 0.2f, 4}, {9, 0.2f, 28},  {11, 0.2f, 44},
                 {14, 0.5f, 50}, {14, -1, 60}, {19, 0.2f, 60}, {99, 0.2f, 60}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FlightPresetEvaluator::Evaluate(picks, c.level, c.jump)->liftK, c.lift) << c.level;
    // Level 12 lies past both presets that are left, so it stays at the end of the second, 14
    // doubled.
    EXPECT_EQ(FlightPresetEvaluator::Evaluate(picks.first(2), 12, 0.2f)->liftK, 28);
    EXPECT_FALSE(FlightPresetEvaluator::Evaluate({}, 0, 0.2f));
    EXPECT_THROW(FromJsonText<PigFlightConfig>(R"({"flight": {"lift": 1}})", JsonForm::Content), JsonError);
}

TEST_F(FlightPresetsTest, EveryPigHasItsOwnSaveIdAndThreeCardsThatDoSomething) {
    Launch();
    std::set<std::string> names;
    for (const std::string& path : Content::List("pigs")) {
        const auto pig = Content::Load<PigFlightConfig>(path);
        // The insert reports false for a name already seen, which is how two pigs with one pigName
        // are caught.
        EXPECT_TRUE(names.insert(pig->pigName).second) << path;
        EXPECT_TRUE(pig->UsesFlightPresets()) << path;
        EXPECT_TRUE(pig->FindTrack(UpgradeCategory::Slingshot)->UsesSlingshotPresets()) << path;
        EXPECT_TRUE(pig->FindTrack(UpgradeCategory::Income)) << path;
    }
}

TEST(PigFlightConfigs, UseFlightPresetsWhenAnyPigCardHasThemAndSkipEmptySlots) {
    const auto track = [](UpgradeCategory category, bool presets) {
        auto config = std::make_shared<UpgradeTrackConfig>();
        config->category = category;
        if (presets) config->physicsByMilestone.push_back({"A", FlightPresetKind::TwoWings, {}, {}});
        return Asset<UpgradeTrackConfig>(config);
    };
    // An empty slot is stepped over, a second pig track counts even when the first has no presets,
    // and presets on the slingshot's track do not count for the pig.
    const struct {
        std::vector<Asset<UpgradeTrackConfig>> tracks;
        bool uses;
    } cases[] = {
        {{}, false},
        {{Asset<UpgradeTrackConfig>{}, track(UpgradeCategory::Pig, true)}, true},
        {{track(UpgradeCategory::Pig, false), track(UpgradeCategory::Pig, true)}, true},
        {{track(UpgradeCategory::Slingshot, true), track(UpgradeCategory::Pig, false)}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PigFlightConfig pig{.tracks = cases[i].tracks};
        EXPECT_EQ(pig.UsesFlightPresets(), cases[i].uses) << i;
        EXPECT_EQ(pig.HasNoFlightPresets(), !cases[i].uses) << i;
    }
    EXPECT_FALSE(PigFlightConfig{.tracks = {Asset<UpgradeTrackConfig>{}}}.FindTrack(UpgradeCategory::Pig));
}

TEST(FlightPresetPatches, MistakesAreSkippedAndTheRestApplies) {
    const FlightPresetOverrides overrides(FromJsonText<FlightPresetsRemoteConfig>(R"({"enabled": true, "presets": {
        "A": {"physics": {"dragMinK": 0, "liftK": "high", "wings": 3, "aeroK": 2}}, "B": {}}})"));
    // Applying twice must neither change the result nor report a mistake again. The zero drag is
    // raised to 0.001, the text and the unknown wings are dropped, and aeroK still lands.
    const auto patched =
        overrides.Apply(overrides.Apply(std::vector<FlightPreset>{{"A", FlightPresetKind::TwoWings, {}, {}}}));
    EXPECT_EQ(patched[0].physics, (FlightPhysics{.dragMinK = 0.001f, .aeroK = 2}));
    EXPECT_EQ(overrides.Issues().size(), 3u);
    EXPECT_EQ(overrides.UnknownPresetNames(patched), std::vector<std::string>{"B"});
}

TEST(LaunchTrimSettings, ACityOwnsItsTrimElseItsKindOfPhysicsDoesWithTheDefaultsWhereNoneIsGiven) {
    const auto trim =
        FromJsonText<LaunchTrimRemoteConfig>(R"({"legacy": {"start_speed": 1}, "presets": {"start_speed": 2},
        "cities": {"Farm": {"start_speed": 3}, "": {"start_speed": 4}}})");
    // An entry under an empty city name is not used: asking for no city gives 1 or 2 by the kind
    // of physics, not 4.
    const struct {
        const char* city;
        bool legacy;
        float startSpeed;
    } cases[] = {{"Farm", true, 3}, {"Beach", true, 1}, {"Beach", false, 2}, {"", true, 1}, {"", false, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(trim.For(c.city, c.legacy).StartSpeed, c.startSpeed) << c.city << c.legacy;

    // Fields left out of the JSON keep their defaults, so a city that is not listed gets complete
    // settings even with no block for its kind of physics.
    const auto citiesOnly = FromJsonText<LaunchTrimRemoteConfig>(R"({"cities": {"Farm": {"turn_sec": 3}}})");
    const LaunchTrimRemoteConfig::Settings& beach = citiesOnly.For("Beach", true);
    EXPECT_TRUE(citiesOnly.Enabled);
    EXPECT_EQ(beach.DelaySec, 1);
    EXPECT_EQ(beach.StartSpeed, 85);
    EXPECT_EQ(beach.TurnSec, 1.5f);
    EXPECT_EQ(beach.PitchAboveGlideDeg, 1);
    EXPECT_EQ(citiesOnly.For("Farm", false).TurnSec, 3);
}

} // namespace
} // namespace Vostrelin
