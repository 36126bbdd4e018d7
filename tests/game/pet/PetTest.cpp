#include "engine/content/OnDemandContent.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/cameras/intro/IntroMusic.h"
#include "game/common/GameEvents.h"
#include "game/device/quality/QualityService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/hazards/destruction/DestroyableObject.h"
#include "game/levels/food/FoodController.h"
#include "game/levels/food/HouseFoodIndicator.h"
#include "game/pet/FoodExplosion.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/TamagochiNextPigFragment.h"
#include "game/pet/TamagochiPigsPopup.h"
#include "game/pet/battles/MogBattleFragment.h"
#include "game/pet/food/TamagochiFreeResourceFragment.h"
#include "game/pet/room/TamagochiRoom.h"
#include "game/pet/room/TamagochiRoomFactory.h"
#include "game/pet/room/TamagochiScreen.h"
#include "game/saving/SaveController.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsDatabase.h"
#include "game/swag/skins/SkinsService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {
namespace {

constexpr double Minute = 60;
constexpr double Hour = 60 * Minute;

TamagochiRemoteConfig ReadConfig(std::string_view json) {
    return FromJsonText<TamagochiRemoteConfig>(std::string(json), JsonForm::General, "tamagochi");
}

TEST(TamagochiRemoteConfigTest, TheBuiltInTablePricesEveryLevelAndADocumentReplacesOrAppends) {
    const TamagochiRemoteConfig defaults = ReadConfig("{}");
    ASSERT_EQ(defaults.Levels.size(), 18u);
    EXPECT_EQ(defaults.EatingBonuses.size(), 3u);
    EXPECT_EQ(defaults.MaxLevel, 150);
    const struct {
        int level;
        int fromLevel;
        uint64_t cost;
        float minutes;
    } rows[] = {{0, 0, 10, 120},    {1, 1, 10, 300},    {2, 2, 10, 720},       {9, 3, 10, 1440},
                {10, 10, 20, 1440}, {29, 20, 30, 1440}, {149, 140, 150, 1440}, {500, 140, 150, 1440}};
    for (const auto& row : rows) {
        const TamagochiLevel* level = defaults.GetLevel(row.level);
        ASSERT_NE(level, nullptr) << row.level;
        EXPECT_EQ(level->fromLevel, row.fromLevel) << row.level;
        EXPECT_EQ(level->foodCost, row.cost) << row.level;
        EXPECT_EQ(level->growDurationMinutes, row.minutes) << row.level;
    }
    EXPECT_EQ(defaults.GetLevel(-1), nullptr);

    PigFlightRuntimeConfig config;
    defaults.ApplyLevelTo(config, 0);
    EXPECT_EQ(config.nitroCapacity, 0);
    defaults.ApplyLevelTo(config, 1);
    EXPECT_NEAR(config.nitroCapacity, 5.35f, 1e-4);
    EXPECT_NEAR(config.nitroPower, 22, 1e-4);
    EXPECT_NEAR(config.maxFlightSpeed, 156, 1e-4);
    EXPECT_NEAR(defaults.GetTotalStatValue(UpgradeEffectType::BoostPower, 12), 12, 1e-4);

    const TamagochiRemoteConfig edited = ReadConfig(R"({"Levels": [{"fromLevel": 1, "foodCost": 5}],
        "EatingBonuses": [{"effectType": "AdditionalMoney", "value": 50}], "SkinUnlockLevels": {"cowboy": 7}})");
    ASSERT_EQ(edited.Levels.size(), 1u);
    EXPECT_EQ(edited.GetLevel(0), nullptr); // level 0 has no row: it cannot grow
    EXPECT_EQ(edited.GetLevel(40)->foodCost, 5u);
    ASSERT_EQ(edited.EatingBonuses.size(), 4u);
    EXPECT_EQ(edited.EatingBonuses.back().effectType, UpgradeEffectType::AdditionalMoney);
    EXPECT_EQ(edited.SkinUnlockLevels.at("cowboy"), 7);
}

TEST(TamagochiScreenTest, TheCountdownAndTheFoodBarReadAsThePlayerExpects) {
    const std::pair<double, const char*> countdowns[] = {{3900, "1h 05m"}, {249, "4m 09s"}, {59, "59s"}, {-3, "0s"}};
    for (const auto& [seconds, text] : countdowns)
        EXPECT_EQ(TamagochiScreen::FormatGrowCountdown(TimeSpan::FromSeconds(seconds)), text) << seconds;
    EXPECT_EQ(TamagochiScreen::FoodBarSegments(8, 8), 8u);
    EXPECT_EQ(TamagochiScreen::FoodBarSegments(9, 8), 0u); // too many to cut: none rather than eight
    EXPECT_EQ(TamagochiFreeResourceFragment::FormatTimer(TimeSpan::FromSeconds(3909)), "1:05:09");
    EXPECT_EQ(TamagochiFreeResourceFragment::FormatTimer(TimeSpan::FromSeconds(3599)), "59:59");
}

TEST(TamagochiScreenTest, TheHungryTextFadesInThenBreathesOrFadesOut) {
    using Look = TamagochiScreen::HungryLook;
    const Look from{.alpha = 0.5f, .scale = 1};
    struct Case {
        bool breathes;
        float seconds;
        bool instant;
        Look look;
    };
    const Case cases[] = {
        {true, 0.25f, false, {0.5f, 1.025f}}, // halfway through the fade-in
        {true, 0.5f, false, {1, 1.05f}},      // fully in, at its largest
        {true, 1.5f, false, {0.8f, 0.95f}},   // a second into the breath: smallest and dimmest
        {true, 2.5f, false, {1, 1.05f}},      // and back
        {true, 0, true, {1, 1.05f}},          // shown at once on entering
        {false, 0.5f, false, {0.25f, 1}},     // fading out
        {false, 3, false, {0, 1}},
        {false, 0, true, {0, 1}},
    };
    for (const Case& c : cases) {
        const Look look = TamagochiScreen::HungryTextLook(c.breathes, c.seconds, from, c.instant);
        EXPECT_NEAR(look.alpha, c.look.alpha, 1e-4) << c.breathes << " " << c.seconds;
        EXPECT_NEAR(look.scale, c.look.scale, 1e-4) << c.breathes << " " << c.seconds;
    }
}

TEST(FoodConfigTest, TheLadderStopsAtTheFirstLevelNotReached) {
    FoodConfig config;
    config._levels = {{0}, {10}, {30}};
    const std::pair<uint64_t, int> cases[] = {{5, 0}, {10, 1}, {29, 1}, {30, 2}, {900, 2}};
    for (const auto& [points, index] : cases)
        EXPECT_EQ(config.GetLevelIndex(points), index) << points;
    config._levels = {{5}, {10}};
    EXPECT_EQ(config.GetLevelIndex(3), 0);
    EXPECT_EQ(config.GetPointsForNextLevel(0), 10u);
    EXPECT_EQ(config.GetPointsForNextLevel(1), std::nullopt);
    EXPECT_EQ(FoodConfig().GetLevelIndex(40), 0);
}

class PetTest : public GameTest {
protected:
    TamagochiController& Pet() { return Get<TamagochiController>(); }
    FoodController& Food() { return Get<FoodController>(); }
    void SetFood(double points) { Get<CurrencyService>().SetBalance(Currency::Food, points); }
    double FoodBalance() { return Get<CurrencyService>().GetBalance(Currency::Food); }
    void Restart() {
        Game().KillAndRestart();
        Game().WaitForBoot();
    }
    const TamagotchiSaveData& Saved() { return Get<SaveController>().GameData().tamagotchi; }
    /// In the lobby of a returning player with the pet open, and then the list of looks from its widget.
    void OpenLooksList() {
        LaunchAsReturningPlayer();
        PlaySteps("lobby");
        Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
        Game().WaitFor("TamagochiNextPigFragment");
        Game().Wait(0.5);
        TapLooksList();
    }
    void TapLooksList() {
        Game().Tap("TamagochiNextPigFragment");
        Game().WaitFor("\"PET LOOKS\"", 10);
        Game().Wait(1);
    }
};

TEST_F(PetTest, FoodIsCollectedInPiecesOfSizedPointsAndRaisesTheLadderInOrder) {
    Boot();
    SetFood(0);
    Food().ResetScore();
    std::vector<std::string> events;
    Food().OnScoreChanged.Subscribe(this, [&](uint64_t total) { events.push_back("score " + std::to_string(total)); });
    Food().OnLevelUp.Subscribe(this, [&](int level) { events.push_back("level " + std::to_string(level)); });
    Food().OnFoodCollected.Subscribe(
        this, [&](FoodType, uint64_t points) { events.push_back("food " + std::to_string(points)); });
    EXPECT_EQ(Food().CollectFood(FoodType::Pepperoni, FoodSize::Big), 44u); // crosses 10 and 30 on the ladder
    EXPECT_EQ(events, (std::vector<std::string>{"score 44", "level 1", "level 2", "food 44"}));
    EXPECT_EQ(Food().CollectFood(FoodType::CheeseBurger, FoodSize::Empty), 0u);
    EXPECT_EQ(Food().CollectFoodFromChest(FoodType::Lobster), 5u);
    EXPECT_EQ(Food().GetCollectedCount(FoodType::CheeseBurger), 1u);
    EXPECT_EQ(FoodBalance(), 49);

    EXPECT_FALSE(Food().TrySpendFood(50));
    EXPECT_TRUE(Food().TrySpendFood(40));
    EXPECT_EQ(Food().LevelIndex(), 2); // spending never lowers the ladder
    Food().ResetScore();
    EXPECT_EQ(FoodBalance(), 0);
    EXPECT_EQ(Food().LevelIndex(), 0);
    EXPECT_EQ(Food().GetCollectedCount(FoodType::Lobster), 0u);
}

TEST_F(PetTest, BurgersAreDigestedOneAfterTheOtherAndThenThePetGoesHungry) {
    Boot();
    SetFood(5);
    int eatingStarted = 0;
    int hungerStarted = 0;
    std::vector<std::pair<int, int>> consumed;
    Pet().OnEatingStarted.Subscribe(this, [&] { ++eatingStarted; });
    Pet().OnHungerStarted.Subscribe(this, [&] { ++hungerStarted; });
    Pet().OnBurgerConsumed.Subscribe(this, [&](int left, int total) { consumed.emplace_back(left, total); });

    EXPECT_FALSE(Pet().HasEverEaten());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Pet().AddProgress());
    EXPECT_EQ(FoodBalance(), 2);
    EXPECT_EQ(Pet().FoodProgress(), 3u);
    EXPECT_EQ(eatingStarted, 1);
    EXPECT_EQ(Pet().BurgersRemaining(), 3);
    EXPECT_TRUE(Pet().IsSatiated());
    const int64_t firstEnd = Saved().currentBurgerEndTimeTicks;

    Game().SkipTime(120 * Minute + 1);
    EXPECT_EQ(consumed, (std::vector<std::pair<int, int>>{{2, 3}}));
    Game().SkipTime(240 * Minute);
    EXPECT_EQ(consumed.size(), 2u);
    EXPECT_EQ(hungerStarted, 1);
    EXPECT_TRUE(Pet().IsHungry());
    // The chain loses no time between burgers, and hunger starts when the last one ended.
    EXPECT_EQ(Saved().hungerStartTimeTicks, firstEnd + 2 * TimeSpan::FromMinutes(120).Ticks());

    SetFood(0);
    std::vector<UpgradeFailReason> refused;
    Pet().OnUpgradeFailed.Subscribe(this, [&](UpgradeFailReason reason) { refused.push_back(reason); });
    EXPECT_FALSE(Pet().AddProgress(FoodType::Lobster));
    EXPECT_EQ(refused, std::vector{UpgradeFailReason::NotEnoughFood});
    EXPECT_TRUE(Pet().IsHungry());
}

TEST_F(PetTest, HungerTakesFedFoodOnceAcrossRestartsAndAWeekAway) {
    Boot();
    SetFood(10);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(Pet().AddProgress());
    Game().SkipTime(8 * 120 * Minute); // all eight burgers digested: hungry from here on
    ASSERT_TRUE(Pet().IsHungry());
    const uint64_t fed = Pet().FoodProgress();
    ASSERT_EQ(fed, 8u);

    // At level 0 a level costs 10 and hunger takes it in 24 hours: one point in 2.4 hours.
    Restart();
    Game().SkipTime(5 * Hour);
    Restart();
    EXPECT_EQ(Pet().FoodProgress(), fed - 2);
    Restart();
    Restart();
    EXPECT_EQ(Pet().FoodProgress(), fed - 2); // restarts alone take nothing more
    Game().SkipTime(2.5 * Hour);              // 7.5 hours: the fraction left over is not lost
    Restart();
    EXPECT_EQ(Pet().FoodProgress(), fed - 3);

    Game().SkipTime(7 * 24 * Hour);
    Restart();
    EXPECT_EQ(Pet().FoodProgress(), 0u);
    EXPECT_EQ(FoodBalance(), 2); // the food not fed is untouched
}

TEST_F(PetTest, HungerOnLaunchIsReckonedWithTheSessionsConfigNotTheBuiltInOne) {
    options.remoteConfig["tamagochi"] = ParseJson(R"({"FullHungerDurationHours": 240})");
    Boot();
    SetFood(10);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(Pet().AddProgress());
    Game().SkipTime(8 * 120 * Minute);
    ASSERT_TRUE(Pet().IsHungry());
    // Ten times slower than built in: five hours owe nothing yet, where the built-in numbers would take two points.
    Restart();
    Game().SkipTime(5 * Hour);
    Restart();
    EXPECT_EQ(Pet().FoodProgress(), 8u);
    Game().SkipTime(20 * Hour); // 25 hours: one point in 24
    Restart();
    EXPECT_EQ(Pet().FoodProgress(), 7u);
}

TEST_F(PetTest, AFullPetGrowsOnTheClockOrAtOnceAndLosesTheFoodBeyondTheCost) {
    Boot();
    SetFood(30);
    Pet().SetFeatureUnlocked(true);
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(Pet().AddProgress());
    EXPECT_FLOAT_EQ(Pet().GetCurrentProgress(), 1);
    EXPECT_EQ(Pet().GetFoodNeededToLevelUp(), 0u);
    EXPECT_FLOAT_EQ(Pet().GetAdditionalMoney(), 100 * 1.0f);

    std::vector<UpgradeFailReason> refused;
    Pet().OnUpgradeFailed.Subscribe(this, [&](UpgradeFailReason reason) { refused.push_back(reason); });
    std::vector<int> levels;
    Pet().OnLevelUp.Subscribe(this, [&](int level) { levels.push_back(level); });
    ASSERT_TRUE(Pet().TryUpgrade());
    EXPECT_TRUE(Pet().IsGrowing());
    EXPECT_NEAR(Pet().GetGrowTimeRemaining().TotalMinutes(), 120, 0.1);
    EXPECT_FALSE(Pet().TryUpgrade());
    EXPECT_EQ(refused, std::vector{UpgradeFailReason::GrowCooldownActive});

    Restart(); // the grow runs on while the game is closed
    Pet().SetFeatureUnlocked(true);
    Game().SkipTime(121 * Minute);
    EXPECT_FALSE(Pet().IsGrowing());
    EXPECT_EQ(Pet().CurrentLevel(), 1);
    EXPECT_EQ(Pet().FoodProgress(), 0u);
    EXPECT_TRUE(Pet().PendingGrowReveal());
    EXPECT_TRUE(Pet().ConsumePendingGrowReveal());
    EXPECT_FALSE(Pet().ConsumePendingGrowReveal());

    Pet().CheatSetLevel(3);
    SetFood(10);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Pet().AddProgress());
    ASSERT_TRUE(Pet().TryUpgrade());
    Pet().OnLevelUp.Subscribe(this, [&](int level) { levels.push_back(level); });
    Pet().SkipGrow();
    EXPECT_EQ(Pet().CurrentLevel(), 4);
    EXPECT_FLOAT_EQ(Pet().GetAdditionalMoney(), 180);

    Pet().CheatSetLevel(500);
    EXPECT_EQ(Pet().CurrentLevel(), 150);
    EXPECT_FALSE(Pet().TryUpgrade());
    Pet().CheatSetLevel(-3);
    EXPECT_EQ(Pet().CurrentLevel(), 0);
}

TEST_F(PetTest, AGrownPetFliesFartherAndAWellFedOneFartherStill) {
    Boot();
    Pet().SetFeatureUnlocked(true);
    PigFlightRuntimeConfig base;
    base.maxFlightSpeed = 100;
    base.nitroPower = 10;
    PigFlightRuntimeConfig config = base;
    Pet().ApplyToRuntimeConfig(config); // level 0 gives nothing
    EXPECT_EQ(config.maxFlightSpeed, 100);

    Pet().CheatSetLevel(3);
    config = base;
    Pet().ApplyToRuntimeConfig(config);
    EXPECT_NEAR(config.maxFlightSpeed, 100 + 150 + 6 * 3, 1e-3);
    EXPECT_FLOAT_EQ(Pet().GetAdditionalMoney(), 160);

    SetFood(1);
    ASSERT_TRUE(Pet().AddProgress());
    config = base;
    Pet().ApplyToRuntimeConfig(config);
    EXPECT_NEAR(config.maxFlightSpeed, (100 + 150 + 6 * 3) * 1.02f, 1e-2);
    EXPECT_NEAR(config.nitroPower, (10 + 20 + 2 * 3) * 1.05f, 1e-3);

    Pet().SetFeatureUnlocked(false);
    EXPECT_EQ(Pet().GetAdditionalMoney(), 0);
    config = base;
    Pet().ApplyToRuntimeConfig(config);
    EXPECT_EQ(config.maxFlightSpeed, 100);
}

TEST_F(PetTest, FedFromTheLobbyThePetSleepsInItsStyAndWakesUpGrown) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    SetFood(12);
    Game().WaitFor("TamagochiFragment");
    Game().Tap("TamagochiFragment");
    Game().WaitForState("TamagochiState");
    Game().WaitFor("FeedButton");
    EXPECT_TRUE(Game().IsVisible("\"EAT 10 MORE TO GROW\""));
    for (int fed = 1; fed <= 10; ++fed) {
        Game().Tap("FeedButton");
        Game().WaitUntil([&] { return Pet().FoodProgress() == static_cast<uint64_t>(fed); }, "a feed");
        Game().Wait(1.6);
    }
    EXPECT_FALSE(Pet().IsGrowing()); // growing waits for the player
    Game().WaitFor("\"READY TO GROW!\"");
    Game().Tap("GrowButton");
    Game().WaitUntil([&] { return Pet().IsGrowing(); }, "the grow");
    EXPECT_EQ(FoodBalance(), 2);
    Game().WaitFor("\"GROWS IN 1h 59m\"", 10);
    ASSERT_TRUE(Game().IsVisible("FeedButton")); // locked while the pet grows
    EXPECT_FALSE(Game().Find("FeedButton").at(0)->Require<Button>().IsInteractable());
    EXPECT_FALSE(Game().IsVisible("BackButton")); // not while the pet walks to its sty
    Game().WaitFor("\"will level up and get stronger!\"", 10);
    // The video that skips the sleep pops in first; the way back follows a second later.
    EXPECT_TRUE(Game().IsVisible("SkipSleep"));
    EXPECT_FALSE(Game().IsVisible("BackButton"));
    Game().WaitFor("BackButton", 2);

    Game().Tap("BackButton");
    PlaySteps("lobby");
    Game().SkipTime(121 * Minute);
    EXPECT_EQ(Pet().CurrentLevel(), 1);
    Game().WaitFor("TamagochiFragment");
    Game().Tap("TamagochiFragment");
    Game().WaitForState("TamagochiState");
    Game().WaitFor("FeedButton", 10);
    EXPECT_FALSE(Pet().PendingGrowReveal()); // the room played it
    EXPECT_TRUE(Game().IsVisible("\"LV 1\""));
    EXPECT_TRUE(Game().IsVisible("\"EAT 10 MORE TO GROW\""));
}

// Out of food, the free claim stands where the feed button comes back: a quick finger's second tap feeds nothing.
TEST_F(PetTest, ADoubleTapOnTheFreeFoodClaimsItAndFeedsNothing) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    SetFood(0);
    Game().WaitFor("TamagochiFragment");
    Game().Tap("TamagochiFragment");
    Game().WaitForState("TamagochiState");
    Game().WaitFor("FreeButton", 10);
    Game().DoubleTap("FreeButton");
    Game().Wait(2);
    EXPECT_EQ(FoodBalance(), 10);
    EXPECT_EQ(Pet().FoodProgress(), 0u) << "the second tap fed the pet";
    Game().WaitFor("FeedButton", 5);
    Game().Tap("FeedButton");
    Game().WaitUntil([&] { return Pet().FoodProgress() == 1; }, "a deliberate feed");
}

TEST_F(PetTest, TheRoomIsDownloadedForAVisitAndGoesASecondAfterIt) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    auto& rooms = Get<TamagochiRoomFactory>();
    EXPECT_THROW(rooms.Spawn({}), std::logic_error);                          // nothing preloaded
    EXPECT_FALSE(OnDemandContent::Current().BundleNames("pet/room").empty()); // the host offers it

    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    Game().WaitFor("TamagochiFragment");
    Game().Tap("TamagochiFragment");
    Game().WaitForState("TamagochiState");
    Game().WaitFor("BackButton");
    const Ref<TamagochiRoom> visited = rooms.CurrentRoom;
    ASSERT_TRUE(visited);
    EXPECT_TRUE(OnDemandContent::Current().IsInUse("pet/room"));

    Game().Tap("BackButton");
    Game().WaitForState("LobbyState");
    Game().WaitUntil([&] { return !visited; }, "the room's delayed end", 5);
    EXPECT_FALSE(OnDemandContent::Current().IsInUse("pet/room")); // released with the room
}

// The room brings the shadows close for its visit and gives them back their distance after it; a visit cut short
// before it got that far leaves them as they were.
TEST_F(PetTest, TheRoomGivesTheShadowsBackOnlyTheDistanceItTookFromThem) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    const QualityService& quality = Get<QualityService>();
    const float before = quality.GetCurrentDistance();
    ASSERT_NE(before, 50);

    Get<GameEvents>().RequestTamagochi();
    Game().WaitForState("TamagochiState");
    Get<GameEvents>().RequestReturnToLobby();
    Game().WaitForState("LobbyState");
    Game().Wait(0.5);
    EXPECT_EQ(quality.GetCurrentDistance(), before);

    Game().WaitFor("TamagochiFragment");
    Game().Tap("TamagochiFragment");
    Game().WaitForState("TamagochiState");
    Game().WaitFor("BackButton");
    EXPECT_EQ(quality.GetCurrentDistance(), 50);
    Game().Tap("BackButton");
    Game().WaitForState("LobbyState");
    Game().Wait(0.5);
    EXPECT_EQ(quality.GetCurrentDistance(), before);
}

// The music that a city's intro leaves playing for the first flight stops when the player goes to the pet room
// instead; back in the lobby it may play on.
TEST_F(PetTest, ThePetRoomStopsTheMusicThatACitysIntroLeftForTheFlight) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    auto& intro = GetSystem<IntroMusic>();
    const auto leaveMusic = [&] {
        intro.Start({"PigFlyMusic2"}, 1);
        intro.Keep(0.5f);
    };

    leaveMusic();
    Get<GameEvents>().RequestTamagochi();
    Game().WaitForState("TamagochiState");
    EXPECT_FALSE(intro.TryClaimMusicForLaunch());

    leaveMusic();
    Get<GameEvents>().RequestReturnToLobby();
    Game().WaitForState("LobbyState");
    EXPECT_TRUE(intro.TryClaimMusicForLaunch());
}

TEST_F(PetTest, ALevelUpGivesTheSkinsOfItsLevelAndPutsOnTheWornCharactersOne) {
    Boot();
    auto& skins = Get<SkinsService>();
    ASSERT_FALSE(skins.IsUnlocked("spotty"));
    SetFood(10);
    for (int fed = 0; fed < 10; ++fed)
        ASSERT_TRUE(Pet().AddProgress());
    ASSERT_TRUE(Pet().TryUpgrade());
    Pet().SkipGrow();
    EXPECT_TRUE(skins.IsUnlocked("spotty"));
    EXPECT_EQ(skins.SelectedSkinId(), "spotty");
    EXPECT_FALSE(skins.IsUnlocked("boar")); // its level is still to come
    Game().Wait(0.1);
    const Json levelUp = JournalEvents("tamagochi_levelup").at(0)["params"];
    EXPECT_EQ(levelUp["newLevel"], 1);
    EXPECT_EQ(levelUp["newSkin"], "spotty");
    EXPECT_EQ(levelUp["unlockedSkins"], "spotty");

    skins.Select("pig");
    Pet().CheatSetLevel(6);
    Restart(); // a saved pet past a skin's level has it at the next start, without putting it on
    EXPECT_TRUE(Get<SkinsService>().IsUnlocked("boar"));
    EXPECT_EQ(Get<SkinsService>().SelectedSkinId(), "pig");
}

// The Skipit that wakes the pet, its new level and the skin of that level land in one write: a kill before it finds the
// pet asleep with the Skipit to spend again, and a kill after it finds all three.
TEST_F(PetTest, ASkipitWakesThePetInTheWriteOfItsLevelAndSkin) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    SetFood(10);
    for (int fed = 0; fed < 10; ++fed)
        ASSERT_TRUE(Pet().AddProgress());
    ASSERT_TRUE(Pet().TryUpgrade());
    Get<CurrencyService>().SetBalance(Currency::Skipits, 1);
    for (const int taken : {0, 1}) {
        SCOPED_TRACE(taken);
        Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
        Game().WaitFor("TamagochiFragment");
        Game().Tap("TamagochiFragment");
        Game().WaitForState("TamagochiState");
        Game().WaitFor("SkipSleep", 30);
        // The disk takes so many writes from the tap on, and nothing after them: a kill at that moment.
        int writes = 0;
        Preferences::SetWriteGate([&] { return writes++ < taken; });
        Game().Tap("SkipSleep");
        Game().Wait(0.5);
        Game().KillAndRestart();
        Game().WaitForBoot();
        PlaySteps("lobby");
        const bool woken = taken > 0;
        EXPECT_EQ(Pet().CurrentLevel(), woken ? 1 : 0);
        EXPECT_EQ(Pet().IsGrowing(), !woken);
        EXPECT_EQ(Get<SkinsService>().IsUnlocked("spotty"), woken);
        EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Skipits), woken ? 0 : 1);
    }
}

TEST_F(PetTest, TheLobbyCountsTowardsTheNextSkinAndTheListShowsThoseThePetBrings) {
    Boot();
    const auto& database = Get<SkinsDatabase>();
    const SkinsDatabase::SkinList pigs = database.SkinsOf(SkinCharacter::Pig);
    const std::pair<int, int> next[] = {{0, 1}, {1, 4}, {3, 4}, {4, 0}, {40, 0}}; // Spotty at 1, Tusker at 4
    for (const auto& [level, unlock] : next)
        EXPECT_EQ(TamagochiNextPigFragment::NextUnlockLevel(pigs, level), unlock) << level;

    std::vector<std::string> listed;
    for (const TamagochiSkinDisplayInfo& info : TamagochiPigsPopup::BuildSkinInfos(database, Get<SkinsService>()))
        listed.push_back(fmt::format("{}{}{}", info.Skin->skinId, info.Unlocked ? "+" : "", info.Selected ? "*" : ""));
    EXPECT_EQ(listed, (std::vector<std::string>{"pig+*", "boar", "spotty"})); // the base, then in database order
}

// The pet button carries a badge while the wardrobe holds an item not yet seen, put on as the item comes.
TEST_F(PetTest, ThePetButtonShowsABadgeForAWardrobeItemNotYetSeen) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    Game().WaitFor("TamagochiFragment");
    Get<SwagBoxService>().MarkSeen();
    Game().Wait(0.2);
    EXPECT_FALSE(Game().IsVisible("TamagochiFragment/NewBadge"));
    ASSERT_TRUE(Get<SwagBoxService>().GrantItem("life_vest", "test").IsNew);
    Game().Wait(0.2);
    EXPECT_TRUE(Game().IsVisible("TamagochiFragment/NewBadge"));
}

// The developer panel's "Set Level" is seen at once: the lobby counts towards the next skin from the new level, and
// the skins of the levels passed are unlocked without being put on.
TEST_F(PetTest, ALevelSetByHandShowsInTheLobbyAndUnlocksItsSkinsAtOnce) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    Game().WaitFor("TamagochiNextPigFragment");
    Pet().CheatSetLevel(2);
    Game().Wait(0.2);
    EXPECT_TRUE(Game().IsVisible("\"2 / 4\""));
    EXPECT_FALSE(Get<SkinsService>().IsUnlocked("boar"));
    EXPECT_FALSE(Get<FragmentService>().IsFragmentRegistered(FragmentId::MogBattle));
    Pet().CheatSetLevel(5);
    Game().Wait(0.2);
    EXPECT_TRUE(Get<SkinsService>().IsUnlocked("boar")) << "Tusker comes at the fourth level";
    EXPECT_TRUE(Get<FragmentService>().IsFragmentRegistered(FragmentId::MogBattle)) << "the looks battles open at 5";
    Game().WaitFor("MogBattleFragment", 5);
    EXPECT_FALSE(Game().Find("MogBattleFragment").at(0)->Get<MogBattleFragment>()->IsPreview());
    EXPECT_EQ(Get<SkinsService>().SelectedSkinId(), "pig");
    EXPECT_FALSE(Game().IsVisible("\"2 / 4\""));
    EXPECT_TRUE(Game().IsVisible("\"5\""));
}

// The list of looks is as tall as its entries, and the frame as tall as the list: no empty paper below the last.
TEST_F(PetTest, TheLooksListFrameIsSizedToItsEntries) {
    OpenLooksList();
    const auto corners = [](Node& node) { return UiRect::Of(node).WorldCorners(); };
    Node& frame = *Game().Find("TamagochiPigsPopup/Frame").at(0);
    const std::vector<Node*> entries = Game().Find("Frame/Body/Scroll/List/SkinEntry");
    ASSERT_GE(entries.size(), 3u);
    float lowest = corners(*entries.front())[0].y;
    for (Node* entry : entries) {
        lowest = std::min(lowest, corners(*entry)[0].y);
        EXPECT_GE(corners(*entry)[0].y, corners(frame)[0].y) << "inside the frame";
    }
    const float scale = std::abs(frame.WorldScale().y);
    EXPECT_NEAR((lowest - corners(frame)[0].y) / scale, 70, 2) << "the list's and the frame's padding, no more";
}

// An entry shows the lock over a skin not yet had in place of its picture, and the highlight on the worn one; one
// made without its widgets shows what it has.
TEST_F(PetTest, ASkinEntryShowsItsLockAndTheWornHighlight) {
    Boot();
    const SkinsDatabase::SkinList pigs = Get<SkinsDatabase>().SkinsOf(SkinCharacter::Pig);
    const auto found = std::ranges::find_if(pigs, [](const SkinConfig* skin) { return skin->skinId == "boar"; });
    ASSERT_NE(found, pigs.end());
    const SkinConfig& boar = **found;
    const struct {
        bool unlocked, selected;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& [unlocked, selected] : cases) {
        SCOPED_TRACE(fmt::format("unlocked {} selected {}", unlocked, selected));
        const Ref<Node> entry = Instantiate(Template("ui/pet/skin_entry"));
        entry->Require<TamagochiSkinView>().Setup(boar, unlocked, selected);
        EXPECT_EQ(entry->Find("Locked")->IsActiveSelf(), !unlocked);
        EXPECT_EQ(entry->Find("Preview")->IsActiveSelf(), unlocked);
        EXPECT_EQ(entry->Require<Image>().GetColor() == Color(1, 1, 1, 1), !selected);
        EXPECT_EQ(entry->Find("Level/Label")->Require<Text>().GetText(), "4");
        EXPECT_EQ(entry->Find("Name")->Require<Text>().GetText(), "Tusker");
        entry->Destroy();
    }
    const Ref<Node> bare = Instantiate(Template::FromJson(ParseJson(R"({"TamagochiSkinView": {}})")));
    bare->Require<TamagochiSkinView>().Setup(boar, false, true);
}

// Each opening lays the list out anew in the order of the levels that bring the looks, shown from its top.
TEST_F(PetTest, TheLooksListOpensAtItsTopInLevelOrder) {
    OpenLooksList();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        if (opening > 0) TapLooksList();
        Node& list = *Game().Find("TamagochiPigsPopup/Frame/Body/Scroll/List").at(0);
        std::vector<std::string> levels;
        for (const Ref<Node>& entry : list.Children())
            levels.push_back(entry->Find("Level/Label")->Require<Text>().GetText());
        EXPECT_EQ(levels, (std::vector<std::string>{"0", "1", "4"})) << "pig, Spotty, Tusker";
        EXPECT_FLOAT_EQ(UiRect::Of(list).AnchoredPosition().y, 0);
        EXPECT_NEAR(Game()
                        .Find("TamagochiPigsPopup/Frame/Body/Scroll")
                        .at(0)
                        ->Require<ScrollView>()
                        .VerticalNormalizedPosition(),
                    1, 1e-3);
        // Pulled down before it closes: the next opening starts from the top again.
        UiRect::Of(list).SetAnchoredPosition({0, 300});
        Game().TapAt({0.5f, 0.05f});
        Game().WaitUntil([&] { return !Game().IsVisible("\"PET LOOKS\""); }, "the list closed");
        Game().Wait(0.5);
    }
}

// The list of looks only informs: a tap beside it closes it, as its X would.
TEST_F(PetTest, TheLooksListClosesOnATapBesideIt) {
    OpenLooksList();
    Game().TapAt({0.5f, 0.05f});
    Game().WaitUntil([&] { return !Game().IsVisible("\"PET LOOKS\""); }, "the list closed");
}

TEST_F(PetTest, TheRemoteTableHoldsThoughThePetIsReadDuringBoot) {
    options.remoteConfig["tamagochi"] = ParseJson(R"({"Levels": [{"fromLevel": 0, "foodCost": 3}]})");
    Boot();
    EXPECT_EQ(Pet().GetUpgradeCost(), 3u);
}

TEST_F(PetTest, ASmashedHouseShowsItsFoodAndGivesItOnce) {
    Boot();
    SetFood(0);
    const Ref<Node> node = Game().Services().Instantiate(Template("hazards/food_house_lobster"));
    DestroyableObject& house = node->Require<DestroyableObject>();
    house.Initialize(Food());
    const HouseFoodIndicator* indicator = node->GetInChildren<HouseFoodIndicator>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->FoodType(), FoodType::Lobster);

    house.Collect();
    house.Collect();
    EXPECT_EQ(FoodBalance(), static_cast<double>(FoodController::CalculatePoints(FoodType::Lobster, house.FoodSize())));
    EXPECT_TRUE(GameLog().Has("[FoodVisual] Collected Lobster"));
    node->Destroy();
}

} // namespace
} // namespace Vostrelin

namespace Vostrelin {
namespace {

// The button stays clear of the row of looks, so it is reached from the wardrobe as well as from the feeding.
TEST_F(PetTest, TheCharacterSelectButtonOpensTheShowcaseFromEitherTabForAPlayerWhoOwnsAnotherCharacter) {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    Get<SkinsService>().ForceUnlock("goat");
    Get<SwagBoxService>().UnlockByReward("test");
    Game().Tap("TamagochiFragment");
    Game().WaitForState("TamagochiState");
    Game().WaitFor("CharacterSelect");
    EXPECT_TRUE(Game().CanTap("CharacterSelect"));
    Game().WaitFor("WardrobeTab");
    Game().Tap("WardrobeTab");
    Game().WaitFor("Wardrobe");
    Game().Wait(1);
    Game().Tap("CharacterSelect");
    Game().WaitForState("BuyState", 30);
}

} // namespace
} // namespace Vostrelin

namespace Vostrelin {
namespace {

TEST_F(PetTest, FoodBurstsOutOnceAndItsPiecesComeBackForTheNextBurst) {
    Boot();
    const Ref<Node> burst = Instantiate(Template("pet/food_burst"));
    FoodExplosion& effect = burst->Require<FoodExplosion>();
    const Ref<Node> target = Instantiate(Template::FromJson(ParseJson("{}")));
    const Task<> first = effect.Play(FoodType::Lobster, FoodSize::One, Vector3(0), target);
    Await(first);
    const size_t pieces = effect.PieceCount();
    EXPECT_GE(pieces, 8u);
    EXPECT_LE(pieces, 11u);
    Await(effect.Play(FoodType::Broccoli, FoodSize::One, Vector3(0), target));
    EXPECT_EQ(effect.PieceCount(), pieces) << "the pieces of the first burst are kept";
    for (int i = 0; i < burst->ChildCount(); ++i)
        EXPECT_FALSE(burst->Child(i)->IsActiveSelf());
}

} // namespace
} // namespace Vostrelin
