/*
 * Exercises the upgrade cards and the physics they produce: buying levels with coins, rubies or
 * videos, the limits on those purchases, the interface lock of a heroic level, and the legacy
 * city, in which a player finishes a city on earlier cards and prices. The UpgradesTest cases run
 * a booted game and go through UpgradeController, whose levels feed the flight config of the
 * current pig and are kept in the save. The plain TEST cases feed small tracks and configs
 * straight to the code that adds up effects. Remote configuration must be in place before the
 * start, and the pig must be set again before changed circumstances, such as a race, show in its
 * levels.
 */
#include "engine/platform/Input.h"
#include "engine/ui/controls/Button.h"
#include "game/common/TournamentMode.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/LevelEffect.h"
#include "game/economy/upgrades/UpgradeCard.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/economy/upgrades/legacy/LegacyCityService.h"
#include "game/flight/SlingshotController.h"
#include "game/levels/LevelActors.h"
#include "game/levels/MultiplayerMode.h"
#include "game/saving/SaveController.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {
namespace {

using enum UpgradeCategory;

// A config source held in memory that a case can change while the service using it is alive. A key
// without a document gives an empty string. The transparent comparator lets the map be searched
// with a string_view.
struct RemoteDocuments final : IRemoteConfigProvider {
    std::map<std::string, std::string, std::less<>> documents;
    std::string GetJson(std::string_view key) const override {
        const auto found = documents.find(key);
        return found == documents.end() ? "" : found->second;
    }
};

class UpgradesTest : public GameTest {
protected:
    // Boots first, since the services exist only afterwards, then sets the coins and the pig.
    // Anything put into options, such as remote configuration, has to be there before this call.
    void Start(double coins) {
        Boot();
        Get<CurrencyService>().SetBalance(Currency::Coins, coins);
        SetPig();
    }
    // Setting the same pig again is not a no-op: it starts the ruby price over and takes up the
    // levels that apply at the moment, which several cases use on purpose.
    void SetPig() { Upgrades().SetCurrentPig(Asset<PigFlightConfig>::Load("pigs/farm")); }

    /// On a canvas of its own, in front of whatever the game shows.
    Ref<UpgradeCard> ShowPigCard() {
        const auto row = Template::FromJson(ParseJson(R"({"name": "Test", "Canvas": {"order": 2000}, "children": [
            {"name": "Card", "use": "ui/economy/upgrade_card", "UpgradeCard": {"_upgradeCategory": "Pig"}}]})"));
        const Ref<UpgradeCard> card = Game().Services().Instantiate(row)->GetInChildren<UpgradeCard>();
        // The card comes from a bare template, so it is given its controller, currency and popup
        // services by hand before it can be used.
        card->Init(Upgrades(), Get<CurrencyService>(), Get<PopupService>());
        Game().Wait(0.1);
        return card;
    }

    UpgradeController& Upgrades() { return Get<UpgradeController>(); }
    // Dereferences without a check, so the current pig must have a track of the given category.
    const UpgradeTrackConfig& Track(UpgradeCategory category) { return *Upgrades().GetTrackByCategory(category); }
};

TEST_F(UpgradesTest, ATappedCardChargesChangesTheFlightAndIsSaved) {
    Start(100);
    const auto card = ShowPigCard();
    const float launch = Upgrades().CurrentPigRuntime()->maxLaunchForce;
    Game().Tap("Card/Face/BuyButton");
    // The first level costs 59, which leaves 41 of the 100 coins.
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Coins), 41);
    EXPECT_FALSE(card->ClickButton().Interactable());
    Game().Wait(1.1);
    // The config is fetched anew here and compared with the number copied before the purchase. The
    // change is looked for after 1.1 seconds, not right at the tap.
    EXPECT_GT(Upgrades().CurrentPigRuntime()->maxLaunchForce, launch);
    // 41 + 58 = 99 coins cover the next level, and the button must come alive from the change of
    // balance alone.
    Get<CurrencyService>().Add(Currency::Coins, 58);
    EXPECT_TRUE(card->ClickButton().Interactable());

    // No save is asked for before the kill, so the purchase must have been written already. The
    // new run has no pig until it is set again.
    Game().KillAndRestart();
    Game().WaitForBoot();
    SetPig();
    EXPECT_EQ(Upgrades().GetCardLevel(Pig), 1);
    EXPECT_EQ(Upgrades().GetGlobalLevel(Track(Pig)), 1);
}

// Going from level 4 to 5 is heroic: it announces a text, unlocks the left wing and locks the
// interface. The right wing has not been reached, so its effect level is 0, while the left wing's
// is the level that brought it.
TEST_F(UpgradesTest, AHeroicLevelLocksTheInterfaceButNotForEver) {
    Start(1000);
    Upgrades().SetUpgradeLevel(Pig, 4);
    const auto card = ShowPigCard();
    std::string announced;
    card->CardUpgradedHeroic.Subscribe(this, [&](const std::string& text) { announced = text; });
    Game().Tap("Card/Face/BuyButton");
    EXPECT_EQ(announced, "Got one of two wings!");
    EXPECT_TRUE(Upgrades().HasEffect(UpgradeEffectType::WingLeft));
    EXPECT_FALSE(Upgrades().HasEffect(UpgradeEffectType::WingRight));
    EXPECT_EQ(Upgrades().GetEffectLevel(UpgradeEffectType::WingLeft), 5);
    EXPECT_EQ(Upgrades().GetEffectLevel(UpgradeEffectType::WingRight), 0);
    EXPECT_TRUE(Get<UiInteractionLock>().IsLocked());
    // The card is destroyed while it holds the lock. If the release depended on the card's own
    // animation, the whole interface would stay blocked from here on.
    card->GetNode().Destroy();
    Game().WaitUntil([&] { return !Get<UiInteractionLock>().IsLocked(); }, "the lock's release");
}

TEST_F(UpgradesTest, TapsOnTheLobbysCardWhileAHeroicBannerHoldsTheInterfaceBuyNothing) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Coins, 1e6);
    Upgrades().SetUpgradeLevel(Pig, 4);
    Game().Wait(0.5);
    const std::vector<Node*> found = Game().Find("PigCard/Face/BuyButton");
    ASSERT_EQ(found.size(), 1u);
    // The spot is remembered before the first purchase, because the later taps are sent as raw
    // pointer events to a place, whatever lies over it by then.
    const Vector2 place = found.front()->Get<Button>()->GetRect().ScreenCenter();
    Game().Tap("PigCard/Face/BuyButton");
    Game().WaitFor("\"Got one of two wings!\"", 5);
    ASSERT_TRUE(Get<UiInteractionLock>().IsLocked());
    // Read after the heroic purchase, so that its price is not mistaken for the cost of the
    // blocked taps.
    const double coins = Get<CurrencyService>().GetBalance(Currency::Coins);
    for (int tap = 0; tap < 2; ++tap) {
        Input::SendPointerDown(0, place);
        Game().Wait(0.1);
        Input::SendPointerUp(0, place);
        Game().Wait(0.1);
    }
    Game().WaitUntil([&] { return !Get<UiInteractionLock>().IsLocked(); }, "the banner's end");
    // A further half second after the release, to catch a tap that was held back and carried out
    // late.
    Game().Wait(0.5);
    EXPECT_EQ(Upgrades().GetCardLevel(Pig), 5) << "the locked interface took no tap, then or later";
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Coins), coins);
}

// The numbers turn on the lead over Income: 14 - 5 = 9 still buys, 15 - 5 = 10 locks the card for
// coins and video alike, and one Income level brings the lead back to 9 and opens it. Slingshot at
// 2 is further behind and does not lock anything.
TEST_F(UpgradesTest, ACardTenLevelsAheadLocks) {
    Start(1e6);
    Upgrades().SetPigLevels({{"Slingshot", 2}, {"Pig", 14}, {"Income", 5}});
    ShowPigCard();
    EXPECT_TRUE(Upgrades().TryUpgrade(Track(Pig)));
    EXPECT_FALSE(Upgrades().TryUpgrade(Track(Pig)));
    EXPECT_FALSE(Upgrades().ApplyRvUpgrade(Track(Pig)));
    EXPECT_TRUE(Game().IsVisible("Card/Face/Lock"));
    EXPECT_TRUE(Upgrades().TryUpgrade(Track(Income)));
    EXPECT_FALSE(Game().IsVisible("Card/Face/Lock"));
}

TEST_F(UpgradesTest, RubyPricesRiseUntilThePigIsSetAgain) {
    Start(0);
    Get<CurrencyService>().SetBalance(Currency::Rubies, 4);
    ShowPigCard();
    // Prices go 1, 2, 3. Two taps spend 3 of the 4 rubies, and the third finds 1 where 3 are
    // needed, so the level stays at 2 and the price is not raised by the failed attempt.
    for (int i = 0; i < 3; ++i)
        Game().Tap("Card/Face/RubyButton");
    EXPECT_EQ(Upgrades().GetCardLevel(Pig), 2);
    EXPECT_EQ(Upgrades().GetRubyUpgradeCost(), 3u);
    SetPig();
    EXPECT_EQ(Upgrades().GetRubyUpgradeCost(), 1u);
}

TEST_F(UpgradesTest, VideoSlotsComeBackOnePeriodAtATime) {
    Start(0);
    EXPECT_TRUE(Upgrades().ApplyRvUpgrade(Track(Pig)));
    // A second video upgrade directly after the first is refused, even though slots are left.
    EXPECT_FALSE(Upgrades().ApplyRvUpgrade(Track(Pig)));
    // The number of used slots is written straight into the save data, which spares watching that
    // many videos.
    Upgrades().GameData().rvUpgradesUsed = 5;
    Game().SkipTime(1900);
    Game().Wait(1.5);
    Upgrades().TryRestoreRvSlots();
    EXPECT_EQ(Upgrades().RvUpgradesRemaining(), 7);
    // Time already waited towards the next slot is kept when slots come back, so about 800 seconds
    // remain and not a whole new period. The tolerance of 5 takes in the 1.5 seconds waited above.
    EXPECT_NEAR(Upgrades().RvRestoreRemaining().TotalSeconds(), 800, 5);
}

// Three tracks at level 3 make 9 levels in all; the race puts them at 20, which makes 60. The
// upgrade bought during the race must be gone when the player's own levels return.
TEST_F(UpgradesTest, ARaceNeitherUsesNorSavesThePlayersLevels) {
    Start(1e6);
    Upgrades().SetAllUpgradeLevels(3);
    Get<MultiplayerMode>().Enter(0, 20, 1, {});
    // Entering or leaving the race is followed by setting the pig, so that its levels are taken
    // from the right side.
    SetPig();
    EXPECT_EQ(Upgrades().TotalPigLevels(), 60);
    Upgrades().TryUpgrade(Track(Income));
    Get<MultiplayerMode>().Exit();
    SetPig();
    EXPECT_EQ(Upgrades().TotalPigLevels(), 9);
}

TEST_F(UpgradesTest, ALegacyCityKeepsItsCardsAndPricesUntilItIsLeft) {
    options.remoteConfig["legacy_city"] =
        ParseJson(R"({"enabled": true, "cities": [0], "economy": {"levels": [{"hardparams": [7, 8]}]}})");
    Start(0);
    Content::Provide(LegacyCityService::PhysicsResource,
                     ParseJson(R"({"cities": [{"city": 0, "physics": {"liftK": 1, "propThrust": 9},
        "tracks": [{"category": 1, "blocks": [{"blocks": [{"effectType": 3, "effectValue": 0.25}]}]}]}]})"));
    // The boot has already taken the legacy decision and recorded it among the migrations.
    // Clearing the list lets DecideOnce decide again, and a flight count above 0 makes this a
    // player with a city to finish.
    RazUvorOziz& data = Upgrades().GameData();
    data.totalFlights = 1;
    data.appliedPigMigrations.clear();
    auto& legacy = Get<LegacyCityService>();
    legacy.DecideOnce();
    Upgrades().SetAllUpgradeLevels(2);
    // The base lift of 1 plus two levels of 0.25 gives 1.5. The thrust of 9 in the data is not
    // passed on; the config has 0.
    EXPECT_EQ(Upgrades().CurrentPigRuntime()->liftK, 1.5f);
    EXPECT_EQ(Upgrades().CurrentPigRuntime()->propThrust, 0);
    // The price comes from the hardparams in the remote economy, whose first entry is 7, and not
    // from the usual 59.
    EXPECT_EQ(Upgrades().GetUpgradeCostAtLevel(0), 7);

    // Moving to the next city ends the legacy one for good. No call to IsActive stands in between,
    // so asking for a price is enough to notice it, and going back and deciding again changes
    // nothing.
    data.currentLevel = 1;
    EXPECT_EQ(Get<EconomyService>().GetUpgradeCost(0, 0), 59);
    data.currentLevel = 0;
    legacy.DecideOnce();
    EXPECT_FALSE(legacy.IsActive());
}

// A revisit of a passed city keeps the legacy city for the player's return; moving on past it ends it for good.
TEST_F(UpgradesTest, ALegacyCityWaitsThroughARevisitAndEndsOnceLeft) {
    options.remoteConfig["legacy_city"] =
        ParseJson(R"({"enabled": true, "cities": [2], "economy": {"levels": [{"hardparams": [7, 8]}]}})");
    Start(0);
    // The physics has to be provided before DecideOnce, which needs the city's entry to accept it.
    Content::Provide(LegacyCityService::PhysicsResource,
                     ParseJson(R"({"cities": [{"city": 2, "levelConfig": "LevelFarmConfig", "physics": {}}]})"));
    RazUvorOziz& data = Upgrades().GameData();
    data.totalFlights = 3;
    data.currentLevel = 2;
    data.appliedPigMigrations.clear();
    auto& legacy = Get<LegacyCityService>();
    legacy.DecideOnce();
    EXPECT_TRUE(
        GameLog().Has("[LegacyCity] Updated mid-city: city 2 (LevelFarmConfig) is finished on the 700303.9 physics "
                      "and economy."));
    EXPECT_TRUE(legacy.IsActive());

    // A current city behind the frontier is a revisit. The legacy rules pause, but the saved city
    // stays 2, so the player finds them again on returning.
    data.currentLevel = 1;
    data.frontierLevel = 2;
    EXPECT_FALSE(legacy.IsActive());
    EXPECT_EQ(data.legacyCity, 2);
    data.currentLevel = 2;
    data.frontierLevel = -1;
    EXPECT_TRUE(legacy.IsActive());

    // The city is past the legacy one and no frontier marks a revisit, so this query itself ends
    // the legacy city. The second query shows that the log line is written once.
    data.currentLevel = 3;
    EXPECT_FALSE(legacy.IsActive());
    EXPECT_FALSE(legacy.IsActive());
    EXPECT_EQ(GameLog().Count("[LegacyCity] Left city 2 for 3: the new physics and economy from here on."), 1);
    EXPECT_EQ(data.legacyCity, -1);
    data.currentLevel = 2;
    EXPECT_FALSE(legacy.IsActive()) << "the decision is not taken again";
}

// A fresh install decides at its first start, with no flight yet: nothing to finish, and never again.
TEST_F(UpgradesTest, AFreshInstallNeverGetsALegacyCity) {
    options.remoteConfig["legacy_city"] =
        ParseJson(R"({"enabled": true, "cities": [0], "economy": {"levels": [{"hardparams": [7, 8]}]}})");
    Launch();
    const std::string_view nothing = "[LegacyCity] Nothing to finish the old way (flights 0, city 0, enabled true).";
    Game().WaitUntil([&] { return GameLog().Has(nothing); }, "the start's decision", 60);
    EXPECT_EQ(GameLog().Count(nothing), 1);
    RazUvorOziz& data = Upgrades().GameData();
    // The decision is recorded even when there was nothing to finish. That record is what blocks
    // the attempt below, where flights, city, config and cards would all allow a legacy city.
    EXPECT_EQ(std::ranges::count(data.appliedPigMigrations, LegacyCityService::MigrationId), 1);
    Content::Provide(LegacyCityService::PhysicsResource,
                     ParseJson(R"({"cities": [{"city": 0, "levelConfig": "LevelFarmConfig", "physics": {}}]})"));
    data.totalFlights = 4;
    auto& legacy = Get<LegacyCityService>();
    legacy.DecideOnce();
    EXPECT_EQ(data.legacyCity, -1);
    EXPECT_FALSE(legacy.IsActive());
}

// During a race the legacy city rests, and the same city afterwards is finished the old way again. A fetched config
// that drops the city or its economy suspends it without forgetting it; until a fetch, the config read stands.
TEST_F(UpgradesTest, ALegacyCityRestsDuringARaceAndWhileTheConfigLeavesItOut) {
    Start(0);
    Content::Provide(LegacyCityService::PhysicsResource,
                     ParseJson(R"({"cities": [{"city": 0, "levelConfig": "LevelFarmConfig", "physics": {}}]})"));
    RemoteDocuments remote;
    const std::string enabled = R"({"enabled": true, "cities": [0], "economy": {"levels": [{"hardparams": [7]}]}})";
    remote.documents["legacy_city"] = enabled;
    RazUvorOziz& data = Upgrades().GameData();
    data.totalFlights = 2;
    data.appliedPigMigrations.clear();
    auto& race = Get<MultiplayerMode>();
    // Built here instead of taken from the game, so that it reads its config from remote. The
    // service keeps using remote, which is therefore declared first and destroyed last.
    LegacyCityService legacy(Get<SaveController>(), remote, race, Lazy<TournamentMode>(Game().Services()));
    legacy.DecideOnce();
    ASSERT_TRUE(legacy.IsActive());

    race.Enter(0, 20, 1, std::nullopt);
    EXPECT_FALSE(legacy.IsActive());
    race.Exit();
    EXPECT_TRUE(legacy.IsActive());

    // Each config leaves out one of the three parts that are needed: the economy, the cities, or
    // the enabled flag.
    for (const char* config : {R"({"enabled": true, "cities": [0]})", R"({"enabled": true, "economy": {}})",
                               R"({"cities": [0], "economy": {}})"}) {
        remote.documents["legacy_city"] = config;
        EXPECT_TRUE(legacy.IsActive()) << "not fetched yet: " << config;
        // The service keeps the config it has read until this event. Changing the document alone
        // has no effect, as the check just above shows.
        RemoteConfigLoader::ConfigsFetched().Raise();
        EXPECT_FALSE(legacy.IsActive()) << config;
        // The saved city survives the suspension, which is how the restored config below can bring
        // it back with no new decision.
        EXPECT_EQ(data.legacyCity, 0) << config;
        remote.documents["legacy_city"] = enabled;
        RemoteConfigLoader::ConfigsFetched().Raise();
        EXPECT_TRUE(legacy.IsActive()) << "after " << config;
    }
    // The service was made by this case, so the case also has to dispose of it, before the locals
    // it refers to go away.
    legacy.Dispose();
}

// Card data that cannot be read is reported, and no city is then finished the old way.
TEST_F(UpgradesTest, UnreadableLegacyCardsLetNobodyFinishTheOldWay) {
    options.remoteConfig["legacy_city"] = ParseJson(R"({"enabled": true, "cities": [0], "economy": {}})");
    Start(0);
    // The cities are a string where a list is expected, so parsing fails as a whole. The data then
    // counts as missing, and lookups give nothing instead of throwing.
    Content::Provide(LegacyCityService::PhysicsResource, ParseJson(R"({"cities": "all of them"})"));
    RazUvorOziz& data = Upgrades().GameData();
    data.totalFlights = 2;
    data.appliedPigMigrations.clear();
    auto& legacy = Get<LegacyCityService>();
    legacy.DecideOnce();
    EXPECT_EQ(GameLog().Count("[LegacyCity] Cannot parse Resources/LegacyCityPhysics: "), 1);
    EXPECT_EQ(GameLog().Count("[LegacyCity] Resources/LegacyCityPhysics is missing: nobody finishes a city the old "
                              "way."),
              1);
    EXPECT_EQ(data.legacyCity, -1);
    EXPECT_FALSE(legacy.FindPhysics("LevelFarmConfig"));
    EXPECT_TRUE(legacy.Physics().cities.empty());
    // Both lookups above ran into the missing data again and must not have repeated the message.
    EXPECT_EQ(GameLog().Count("[LegacyCity] Resources/LegacyCityPhysics is missing"), 1) << "once a run";
}

// A remote override that names what the game does not have says so, and patches the rest.
TEST_F(UpgradesTest, ARemoteOverrideReportsWhatItNamesInVain) {
    options.remoteConfig["flight_presets"] = ParseJson(R"({"enabled": true, "presets": {"NoSuchPreset": {}},
        "slingshot_presets": {"NoSuchSlingshot": {}}, "physics_by_cities": ["LevelNowhereConfig"]})");
    Start(0);
    EXPECT_EQ(
        GameLog().Count("[FlightPresets] Remote override: no preset named 'NoSuchPreset' in the database, nothing "
                        "patched."),
        1);
    EXPECT_EQ(GameLog().Count("[FlightPresets] Remote override: no slingshot preset named 'NoSuchSlingshot' in the "
                              "database, nothing patched."),
              1);
    EXPECT_EQ(GameLog().Count("[FlightPresets] Remote override: physics_by_cities has 'LevelNowhereConfig', but there "
                              "are no 700303.9 cards for that level config — it flies its presets."),
              1);
    // The three vain names do not stop the patching or the start: the pig still gets its flight
    // config.
    EXPECT_TRUE(Upgrades().CurrentPigRuntime());
}

// Each level reached adds its block group, then the milestones up to it; money effects never touch the physics,
// not even through the limits that every grant applies.
TEST(LegacyCityPhysics, TheCardsAddEveryLevelReachedAndLeaveMoneyAlone) {
    using enum UpgradeEffectType;
    // Effect 3 raises liftK and effect 26 is money. Both stand in the block and among the
    // milestones, so that each way of adding them is covered.
    const auto entry = FromJsonText<LegacyCityPhysicsData::Pig>(R"({"city": 4, "physics": {"liftK": 1,
        "oneWingMaxAngVel": 0, "dragMinK": 0},
        "tracks": [{"category": 1, "blocks": [{"blocks": [{"effectType": 3, "effectValue": 0.25},
                                                          {"effectType": 26, "effectValue": 5}]}],
                    "milestones": [{"level": 0, "effectType": 3, "effectValue": 10},
                                   {"level": 2, "effectType": 3, "effectValue": 100},
                                   {"level": 0, "effectType": 26, "effectValue": 2}]}]})");
    ASSERT_EQ(entry.tracks[0].blocks[0].blocks[1].effectType, MoneyMultiplier);
    const auto at = [&](int level) {
        return LegacyCityPhysics::BuildRuntime(entry, [level](UpgradeCategory) { return level; });
    };
    // The sums are 1 + 10 = 11 at level 0, another 0.25 at level 1, and 1 + 10 + 2 x 0.25 + 100 =
    // 111.5 at level 2, where the second milestone is reached.
    EXPECT_FLOAT_EQ(at(0)->liftK, 11) << "only the level-0 milestone";
    EXPECT_FLOAT_EQ(at(1)->liftK, 11.25f);
    EXPECT_FLOAT_EQ(at(2)->liftK, 111.5f);
    EXPECT_FLOAT_EQ(at(-1)->liftK, 1) << "a track below level 0 adds nothing";
    // This entry has money effects and nothing else, with a limit of 0 that an ordinary grant
    // would raise. That it stays 0 shows that money is skipped before any limits are applied.
    const auto none = FromJsonText<LegacyCityPhysicsData::Pig>(R"({"city": 4, "tracks": [{"category": 1,
        "blocks": [{"blocks": [{"effectType": 26, "effectValue": 5}]}],
        "milestones": [{"level": 0, "effectType": 26, "effectValue": 2}]}], "physics": {"oneWingMaxAngVel": 0}})");
    const auto money = LegacyCityPhysics::BuildRuntime(none, [](UpgradeCategory) { return 3; });
    EXPECT_EQ(money->oneWingMaxAngVel, 0) << "a money grant would have raised it to its floor";
    EXPECT_TRUE(money->legacyPhysics);
    EXPECT_TRUE(money->legacySpeedCap);
    EXPECT_FALSE(LegacyCityPhysics::BuildRuntime(LegacyCityPhysicsData::Pig{}, [](UpgradeCategory) { return 1; }))
        << "no physics, no config";

    // As city physics: with the cap, a fall limit of its own, held to 0.1; without it, drag that bounds a dive.
    const auto level = [](UpgradeCategory) { return 1; };
    // A fall limit of 0 is raised to 0.1, 45 is taken as it is, and a missing one leaves the
    // default of 60.
    EXPECT_EQ(LegacyCityPhysics::BuildCityRuntime(entry, level, true, 0)->legacyMaxFallSpeed, 0.1f);
    EXPECT_EQ(LegacyCityPhysics::BuildCityRuntime(entry, level, true, 45)->legacyMaxFallSpeed, 45);
    EXPECT_EQ(LegacyCityPhysics::BuildCityRuntime(entry, level, true, {})->legacyMaxFallSpeed, 60);
    // Without the cap the given 45 is not used and the fall limit keeps its default. The minimum
    // drag is lifted from 0 to 0.001 instead, so that drag can still slow a fall.
    const auto uncapped = LegacyCityPhysics::BuildCityRuntime(entry, level, false, 45);
    EXPECT_FALSE(uncapped->legacySpeedCap);
    EXPECT_TRUE(uncapped->legacyPhysics);
    EXPECT_EQ(uncapped->dragMinK, 0.001f);
    EXPECT_EQ(uncapped->legacyMaxFallSpeed, 60);

    PigFlightRuntimeConfig propeller;
    propeller.launchForceMultiplier = 2;
    propeller.propThrust = 7;
    // With a propeller the launch multiplier goes from 2 to 2.2 and the thrust is kept; without
    // one the thrust is set to 0.
    LegacyCityPhysics::ApplyPropeller(propeller, true);
    EXPECT_FLOAT_EQ(propeller.launchForceMultiplier, 2.2f);
    EXPECT_EQ(propeller.propThrust, 7);
    LegacyCityPhysics::ApplyPropeller(propeller, false);
    EXPECT_EQ(propeller.propThrust, 0);
}

// Level speed and fall are limited apart. In the first row x and z have length 150, so a cap of
// 100 scales them by two thirds to 60 and 80, while the fall stops at 60. A rise, as in the second
// row, is left alone. Limits of 0 and -1 both count as 0.1: a level speed of 5 shrinks to 0.06 and
// 0.08.
TEST(LegacyCityPhysics, TheCapLimitsTheLevelSpeedAndTheFall) {
    const struct {
        Vector3 velocity;
        float maxFlight, maxFall;
        Vector3 capped;
    } cases[] = {{{90, -80, 120}, 100, 60, {60, -60, 80}},
                 {{30, 10, 40}, 100, 60, {30, 10, 40}},
                 {{3, -5, 4}, 0, -1, {0.06f, -0.1f, 0.08f}}};
    for (const auto& c : cases)
        EXPECT_TRUE(Near(LegacyCityPhysics::CapVelocity(c.velocity, c.maxFlight, c.maxFall), c.capped)) << c.maxFlight;
}

TEST(UpgradeTrack, BlockPairsServeFiveLevelsAndTheLastPairRepeats) {
    const struct {
        // Groups go in pairs: the first of a pair serves four levels, the second every fifth. With
        // 6 groups, level 11 is in the third pair and gives 4; level 16 would need a fourth pair
        // and reuses the third. An odd group left over at the end is ignored, so 5 groups act as 2
        // pairs, and a single group serves every level.
        int groups, level, index;
    } cases[] = {{6, 4, 0}, {6, 5, 1}, {6, 11, 4}, {6, 16, 4}, {6, 20, 5}, {5, 11, 2}, {3, 10, 1}, {1, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UpgradeTrackConfig::BlockIndexForLevelInc(c.groups, c.level), c.index) << c.groups << ", " << c.level;
}

TEST(UpgradeTrack, BonusesLowerDragAndGravityDownToTheirFloors) {
    auto config = PigFlightRuntimeConfig::FromPhysics({});
    // A positive bonus lowers these two values. 99 would take gravity far below zero and stops at
    // 0.1; 12.5 percent leaves 0.875 of the drag's 1.1. The text still shows the bonus with a
    // plus, as a gain for the player.
    LevelEffect{UpgradeEffectType::GravityScale, EffectValueType::Additional, 99}.ApplyBonusTo(config);
    const LevelEffect drag{UpgradeEffectType::FlightDragMax, EffectValueType::Percent, 12.5f};
    drag.ApplyBonusTo(config);
    EXPECT_EQ(config.gravityScale, 0.1f);
    EXPECT_FLOAT_EQ(config.dragMaxK, 1.1f * 0.875f);
    EXPECT_EQ(drag.FormatShort(), "Drag <color=#42FB38>+12.5%</color>");
}

TEST(UpgradeTrack, TotalsCountBlocksAndMilestonesAndUnlocksOnce) {
    using enum UpgradeEffectType;
    UpgradeTrackConfig track;
    track.blocks = {{{{BaseLift, 0.5f}, {WingLeft, 1}}}, {{{BaseLift, 2}}}};
    track.milestones = {{0, Hat, 1}, {3, BaseLift, 10}, {4, WingLeft, 1}, {7, Hat, 1}, {7, Hat, 1}};
    EXPECT_EQ(track.GetTotalEffect(BaseLift, 0), 0);
    // A total and HasEffect treat a milestone at level 0 differently: the hat counts as owned from
    // the start but adds nothing to the total.
    EXPECT_FALSE(track.HasEffect(BaseLift, 0));
    EXPECT_TRUE(track.HasEffect(Hat, 0));
    // Levels 1-4 and 6-9 give 0.5 each, 5 and 10 give 2, the milestone at 3 gives 10.
    EXPECT_FLOAT_EQ(track.GetTotalEffect(BaseLift, 10), 8 * 0.5f + 2 * 2 + 10);
    // The block grants the wing on eight levels and a milestone grants it once more, yet the total
    // is 1, because an unlock is either there or not.
    EXPECT_EQ(track.GetTotalEffect(WingLeft, 10), 1);
    // The level-0 milestone is not counted, the two at level 7 count once.
    EXPECT_EQ(track.GetTotalEffect(Hat, 6), 0);
    EXPECT_EQ(track.GetTotalEffect(Hat, 10), 1);

    track.trackName = "Wings";
    track.category = Pig;
    EXPECT_EQ(track.GetTrackSummary(), "[Wings]\nCategory: Pig\nBlocks: 2\n\nCycle:\n1.\n2.\n");
}

TEST(UpgradeTrack, BlocksAndMilestonesAreHeldToTheirFloorsAndOnlyBlocksTouchNitro) {
    using enum UpgradeEffectType;
    PigFlightRuntimeConfig config;
    config.nitroDrainPerSec = 0.5f;
    // Each block pushes a value past its limit: the speed is held at 0.1 and the nitro drain at
    // 0.01, and a visual level of 1.9 counts as 1.
    UpgradeBlock{MaxFlightSpeed, -5}.ApplyTo(config);
    UpgradeBlock{BoostDrainReduction, 0.5f}.ApplyTo(config);
    UpgradeBlock{WingVisualLevel, 1.9f}.ApplyTo(config);
    UpgradeBlock{YawTorque, 5}.ApplyTo(config);
    EXPECT_EQ(config.maxFlightSpeed, 0.1f);
    EXPECT_EQ(config.nitroDrainPerSec, 0.01f);
    EXPECT_EQ(config.wingVisualLevel, 1);
    EXPECT_EQ(config.maxRollDeg, 60) << "a yaw block turns the roll limit; a yaw bonus the yaw speed";
    EXPECT_EQ(config.yawSpeed, 0);
    // No block named this value. Applying a block also brings the other limited fields up to their
    // minimum.
    EXPECT_EQ(config.oneWingMaxAngVel, 1);

    // A milestone leaves nitro power at 0 where it would have added 3. It can also take gravity
    // down to 0, whereas the bonus in BonusesLowerDragAndGravityDownToTheirFloors stops at 0.1.
    UpgradeMilestone{1, BoostPower, 3}.ApplyTo(config);
    UpgradeMilestone{1, WingVisualLevel, -1.5f}.ApplyTo(config);
    UpgradeMilestone{1, GravityScale, -1}.ApplyTo(config);
    EXPECT_EQ(config.nitroPower, 0);
    EXPECT_EQ(config.wingVisualLevel, 0);
    EXPECT_EQ(config.gravityScale, 0);
    EXPECT_EQ((LevelEffect{LaunchForceMax, EffectValueType::Additional, -2.5f}.FormatShort()),
              "Launch <color=#42FB38>-2.5</color>");
}

// The text is picked by level / 5 - 1, so 5, 10 and 15 take the first, second and third. Level 20
// would need a fourth and falls back to the general line, unless only the first text is to be
// used. With neither a vehicle name nor texts the result is empty.
TEST(UpgradeTrack, HeroicTextsFollowTheMilestonesUntilTheyRunOut) {
    UpgradeTrackConfig track;
    EXPECT_EQ(track.GetHeroicText(5), "");
    track.vehicleName = "Pig";
    EXPECT_EQ(track.GetHeroicText(5), "Got Pig");
    track.heroicTexts = {"wings", "a hat", "boots"};
    EXPECT_EQ(track.GetHeroicText(5), "Got wings Pig");
    EXPECT_EQ(track.GetHeroicText(10), "Got a hat Pig");
    EXPECT_EQ(track.GetHeroicText(15), "Got boots Pig");
    EXPECT_EQ(track.GetHeroicText(20), "Got a flight upgrade!");
    track.useFirstTextOnly = true;
    EXPECT_EQ(track.GetHeroicText(20), "Got wings Pig");
}

TEST(UpgradeTrack, ACopyForABotKeepsItsOwnStallAngleAndParts) {
    auto pig = PigFlightRuntimeConfig::FromPhysics({});
    EXPECT_EQ(pig.stallDragK, 2) << "a runtime config's own values beside the physics'";
    EXPECT_EQ(pig.buffForceMultiplier, 1);
    EXPECT_EQ(pig.maxVisualRoll, 30);
    EXPECT_EQ(pig.legacyMaxFallSpeed, 60);
    pig.liftK = 7;
    pig.stallAngleRad = 0.5f;
    pig.wingVisualLevel = 3;
    PigFlightRuntimeConfig bot;
    // The copy takes the flight values over, but the stall angle stays at 0.3 and the wing level
    // at 0 whatever the source has.
    bot.CopyFrom(&pig);
    EXPECT_EQ(bot.liftK, 7);
    EXPECT_EQ(bot.maxFlightSpeed, pig.maxFlightSpeed);
    EXPECT_EQ(bot.stallAngleRad, 0.3f);
    EXPECT_EQ(bot.wingVisualLevel, 0);
    // A null source changes nothing, so the lift of 7 copied before must still be there.
    bot.CopyFrom(nullptr);
    EXPECT_EQ(bot.liftK, 7);
}

// A level without a slingshot still takes its slingshot card: only the launch camera backs off.
TEST_F(UpgradesTest, ASlingshotCardIsBoughtOnALevelWithoutASlingshot) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Coins, 1e9);
    // Destroyed at once and not at a later update, so that the purchase on the next line already
    // finds no slingshot.
    Get<LevelActors>().Slingshot()->GetNode().DestroyImmediate();
    EXPECT_TRUE(Upgrades().TryUpgrade(Track(Slingshot)));
    EXPECT_EQ(Upgrades().GetCardLevel(Slingshot), 1);
}

} // namespace
} // namespace Vostrelin
