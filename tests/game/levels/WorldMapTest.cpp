/*
 * Checks the chapter map: its tap rules and reward config on their own, then its marker, cards and
 * popup inside a running game. Popup tests launch the game, jump the save to a city, open the map
 * and wait for nodes or tap them as a player would. The map has several uses: browsing, playing
 * the sequence after a finish, and choosing a city after a replay. The reward tests kill and
 * restart the game at chosen moments, so what they check afterwards comes from the save. City
 * numbers on cards start at 1 within a page, level and chapter indices at 0.
 */
#include "engine/content/OnDemandContent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/map/ChapterMapLevelCard.h"
#include "game/levels/map/ChapterMapMarker.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/levels/map/ChapterMapPopupView.h"
#include "game/levels/map/ChaptersRemoteConfig.h"
#include "game/saving/RazUvorOziz.h"
#include "game/swag/PropsService.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"
#include "tests/support/GameTest.h"
#include "tools/driver/Autopilot.h"
#include "tools/driver/Saves.h"

namespace Vostrelin {

namespace {

class WorldMapTest : public GameTest {
protected:
    /// Plays the map as after a finish, taking whatever rewards are offered.
    void PlayFinish() {
        // The modal is prepared first and opened later, so that Setup(true) reaches the controller
        // before the map is shown.
        const auto [handle, map] = Get<PopupService>().PrepareModal<ChapterMapPopupController>();
        map->Setup(true);
        Await(Get<PopupService>().OpenPreparedModal(map));
        const Task<> sequence = map->PlaySequenceAsync({});
        // The sequence stops at rewards that want a tap. The autopilot deals with them while
        // frames go by; simply waiting for the sequence would leave them standing.
        Tools::Autopilot(Game()).PassUntil([&] { return sequence.IsDone(); }, "the end of the map");
        Await(sequence);
        map->CloseSelf();
        Await(handle.Closed());
    }
};

TEST(ChapterMapRules, ATapDependsOnTheModeAndOnHowFarThePlayerHasCome) {
    using enum ChapterMapMode;
    using enum ChapterMapTap;
    // With the player in level 1 and progress up to 3, level 4 is out of reach, 1 is the city
    // already loaded and 0 is a passed one. The last column shows that the same card does
    // different things by mode, and nothing at all after a completed level.
    const struct {
        ChapterMapMode mode;
        bool revisits;
        int level;
        bool canSwitch;
        ChapterMapTap tap;
    } cases[] = {{Settings, true, 4, true, Ignore},       {Settings, true, 1, false, StayInCity},
                 {Settings, true, 0, true, SwitchCity},   {Settings, true, 0, false, Ignore},
                 {Settings, false, 1, false, Ignore},     {LevelComplete, true, 0, true, Ignore},
                 {ReplayChoice, false, 3, false, Choose}, {ReplayChoice, true, 2, false, Ignore}};
    // The rows have no names, so a failure prints the row's index, taken from its address.
    for (const auto& c : cases)
        EXPECT_EQ(
            ChapterMapRules::CardTap(c.mode, c.revisits, c.level, {.currentLevel = 1, .progressLevel = 3}, c.canSwitch),
            c.tap)
            << &c - cases;
    // A negative rank means that place or worse: -100 reads as 100+.
    EXPECT_EQ(ChapterMapRules::RankBadgeText(-100), "RANK 100+");
}

// The marker moves from where its bob started, and shrinks into the next chapter relative to its own size.
// The first entry of a chapter's number counts; a switched-off document pays nothing; the editors' lists go round.
TEST(ChaptersRemoteConfig, TheFirstEntryOfAChapterPaysAndTheEditorsListsAreWrittenBack) {
    // ChapterNumber starts at 1 while GetRewards takes an index from 0, so GetRewards(1) looks for
    // number 2. Two entries have that number, and the first one pays its 30 rubies.
    ChaptersRemoteConfig config;
    Populate(config, ParseJson(R"({"IsEnabled": true, "AvailableCurrencies": ["Rubies"],
        "AvailableRewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 5}],
        "Chapters": [{"ChapterNumber": 0, "Rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 1}]},
                     {"ChapterNumber": 2, "Rewards": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 30}]},
                     {"ChapterNumber": 2, "Rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 9}]}]})"));
    EXPECT_TRUE(config.GetRewards(0).empty()) << "the first chapter has no entry of its own";
    ASSERT_EQ(config.GetRewards(1).size(), 1u);
    EXPECT_DOUBLE_EQ(config.GetRewards(1)[0]->GetAmount(), 30);
    // Reading the written text back shows that the editors' two lists survive the round trip, not
    // just the chapters.
    ChaptersRemoteConfig again;
    Populate(again, ParseJson(config.ToJson()));
    EXPECT_EQ(again.AvailableCurrencies, std::vector<std::string>{"Rubies"});
    ASSERT_EQ(again.AvailableRewards.size(), 1u);
    EXPECT_DOUBLE_EQ(again.AvailableRewards[0]->GetAmount(), 5);
    EXPECT_NE(config.ToJson().find("\n  \"AvailableCurrencies\""), std::string::npos) << "indented";
    again.IsEnabled = false;
    EXPECT_TRUE(again.GetRewards(1).empty());
}

TEST_F(WorldMapTest, TheMarkerLeavesFromWhereItStoodAndShrinksFromItsOwnScale) {
    BootToLobby();
    const Ref<Node> node =
        Instantiate(Template::FromJson(ParseJson(R"({"UiRect": {"size": 16}, "scale": 10, "ChapterMapMarker": {}})")));
    auto& marker = node->Require<ChapterMapMarker>();
    marker.StandAt({10, 20, 0});
    // The bob has to have lifted the marker visibly off y 20; otherwise the check of the move's
    // start would pass without proving anything.
    Game().Wait(0.4);
    EXPECT_GT(node->LocalPosition().y, 20.3f) << "bobbing";

    const Task<> move = marker.MoveAsync({10, 300, 0}, 1, Ease::Linear, {});
    // Read before any frame has run: starting the move has already put the marker back on its
    // standing point, without the bob's offset.
    EXPECT_EQ(node->LocalPosition(), Vector3(10, 20, 0));
    Await(move);
    const Task<> vanish = marker.VanishIntoAsync({0, 0, 0}, 0.5f, {});
    float least = 10;
    // The scale is restored once the marker has vanished, so its smallest value can only be caught
    // frame by frame, while the node is still active. From a scale of 10 it should come down to
    // about 1.
    while (!vanish.IsDone()) {
        Game().GetRuntime().RunFrame();
        if (node->IsActive()) least = std::min(least, node->LocalScale().x);
    }
    EXPECT_LT(least, 2);
    EXPECT_GE(least, 10 * 0.1f - 0.001f) << "a tenth of its own size at the end";
    EXPECT_FALSE(node->IsActive());
    // The marker is hidden at its full scale again, ready to be shown on the next page.
    EXPECT_EQ(node->LocalScale(), Vector3(10));
    node->DestroyImmediate();
}

// A chapter's picture is loaded when its page is shown, and let go when another replaces it.
TEST_F(WorldMapTest, TheChaptersPictureArrivesOnDemand) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 6, 3);
    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    // The emblem's node can exist before its picture has arrived, so an absent node or a disabled
    // image counts as not shown yet.
    const auto shows = [&](const std::string& sprite) {
        const auto found = Game().Find("Page/Emblem");
        if (found.empty()) return false;
        const Image& emblem = found[0]->Require<Image>();
        return emblem.IsEnabled() && emblem.GetSprite().Name() == sprite;
    };
    Game().WaitUntil([&] { return shows("model:new_york/liberty"); }, "the second chapter's picture");
    EXPECT_TRUE(OnDemandContent::Current().IsInUse("models/new_york/liberty"));
    Game().WaitFor("City1");
    Game().Tap("PreviousButton");
    Game().WaitUntil([&] { return shows("model:farm/windmill"); }, "the first chapter's picture");
    // Checked once the other picture is up: by then the page that replaced this one has released
    // its model.
    EXPECT_FALSE(OnDemandContent::Current().IsInUse("models/new_york/liberty"));
}

TEST_F(WorldMapTest, APassedCityIsRevisitedFromItsCard) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 1, 3);
    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    Game().WaitFor("City1");
    Game().Tap("City1");
    // City1 is the first card of the page and stands for level index 0, while the save stands at
    // index 1.
    Game().WaitUntil([&] { return Get<LevelController>().LoadedLevelIndex() == 0; }, "the first city");
    Game().WaitFor("StartButton");
    EXPECT_TRUE(Get<LevelController>().IsVisitingPassedCity());
}

// A browsing map drawn without a close button would trap the player: it goes away on its own after two seconds.
TEST_F(WorldMapTest, ABrowsingMapWithoutACloseButtonClosesItself) {
    Launch().WaitForBoot();
    // Preparing the popup separately gives the test a chance to take the close button away before
    // the map opens.
    const auto [handle, map] = Get<PopupService>().PrepareModal<ChapterMapPopupController>();
    map->GetNode().FindDescendant("CloseButton")->DestroyImmediate();
    const Task<> opening = Get<PopupService>().OpenPreparedModal(map);
    // The time runs from the call that opens the map, which is why the opening is not awaited
    // first. At 1.5 seconds the two-second delay has not passed.
    Game().Wait(1.5);
    EXPECT_FALSE(handle.IsClosed()) << "not before the delay";
    Game().WaitUntil([&] { return handle.IsClosed(); }, "the map closing itself");
}

TEST_F(WorldMapTest, AfterAReplayTheChosenCityClosesTheMapUnderTheClouds) {
    Launch().WaitForBoot();
    const auto choose = [&](std::vector<std::string> taps) {
        const auto [handle, map] = Get<PopupService>().PrepareModal<ChapterMapPopupController>();
        map->SetupReplayChoice();
        Await(Get<PopupService>().OpenPreparedModal(map));
        for (const std::string& card : taps) {
            Game().WaitFor("Page/" + card);
            Game().Tap("Page/" + card);
            // Gives a refused card time to do harm: had City5 been accepted, the map would close
            // with its index instead of the one for City3.
            Game().Wait(0.3);
        }
        // As the opener does: the choice is read as soon as the map has closed.
        const int chosen = Await([](PopupHandle closing, Ref<ChapterMapPopupController> popup) -> Task<int> {
            // The handle and the popup are passed as parameters, not captured, so the coroutine's
            // frame holds its own copies while it is suspended.
            co_await closing.Closed();
            co_return popup->ChosenLevelIndex();
        }(handle, map));
        // Closing the loading popup succeeds if it was open, which proves the clouds were there.
        // It also clears them away before the next round opens the map again.
        EXPECT_TRUE(Await(Get<PopupService>().TryCloseModal<LoadingPopupController>())) << "no clouds over the close";
        return chosen;
    };

    // Not everything passed: the frontier's chapter, where a card past the frontier is no choice.
    Tools::JumpToCity(Game(), 2, 3);
    EXPECT_EQ(choose({"City5", "City3"}), 2);

    // Everything passed: the replayed city's chapter, any city of it.
    RazUvorOziz& data = Get<LevelController>().GameData();
    // Builds the save of a player who has finished the game: both level indices on the last city,
    // every city up to it unlocked, and the last one marked as passed.
    data.currentLevel = data.economyLevelIndex = Get<LevelsDatabase>().LevelCount() - 1;
    for (int city = 0; city <= data.currentLevel; ++city)
        data.GetLevelProgress(city).isUnlocked = true;
    data.lastCityPassed = true;
    const auto& levels = Get<LevelsDatabase>();
    // The map opens on the last chapter, so City1 on that page is the chapter's first level and
    // not level 0.
    EXPECT_EQ(choose({"City1"}), levels.FirstLevelOfChapter(levels.ChapterCount() - 1));
}

TEST_F(WorldMapTest, AReplayOnceEveryCityIsPassedEndsOnTheCityPickedOnTheMap) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), Get<LevelsDatabase>().LevelCount() - 1, 40);
    auto& levels = Get<LevelController>();
    levels.GameData().lastCityPassed = true;
    Await(levels.SwitchToCityAsync(0, Get<GameStateMachine>(), {}), 60);
    Game().WaitUntil([&] { return levels.LoadedLevelIndex() == 0; }, "the farm", 60);
    // Has to come after the switch, when the farm is the loaded city; levels set before it would
    // have gone to the last city's cards.
    Get<UpgradeController>().SetAllUpgradeLevels(40); // the farm keeps cards of its own

    Tools::Autopilot(Game()).Launch();
    Tools::Autopilot(Game()).Glide(300);
    // Without a finish that counted as a replay the choice of city would not be offered, and the
    // waits below would run out with a less clear message.
    ASSERT_TRUE(levels.LastFinishWasReplay());
    Game().WaitFor("\"YOUR RANK\"", 30);
    Game().Tap("Content/ContinueButton");
    Game().WaitFor("ContinueArea", 30);
    Game().Tap("ContinueArea");
    Game().WaitFor("Page/City3", 30);
    Game().Tap("Page/City3");
    // City3 on the page of the farm's chapter is level index 2.
    Game().WaitUntil([&] { return levels.LoadedLevelIndex() == 2; }, "the city picked on the map", 60);
    EXPECT_TRUE(levels.IsVisitingPassedCity());
}

TEST_F(WorldMapTest, AChapterWithoutARewardShowsNoChestNorARoadToIt) {
    // The remote config has to be set before Launch. It has an entry for the first chapter and
    // none for the second, where the map opens.
    options.remoteConfig["chapter_rewards"] = ParseJson(R"({"Chapters": [
        {"ChapterNumber": 1, "Rewards": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 30}]}]})");
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), Get<LevelsDatabase>().FirstLevelOfChapter(1), 3);
    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    Game().WaitFor("Page/City1");
    EXPECT_FALSE(Game().IsVisible("Page/Reward"));
    Game().Tap("Page/PreviousButton");
    Game().WaitFor("Page/Reward/Chest");
    EXPECT_TRUE(Game().IsVisible("Reward/Chest/Done")) << "the first chapter is passed";
}

TEST_F(WorldMapTest, AFinishedChapterPaysAndLeadsIntoTheNext) {
    Launch().WaitForBoot();
    // Standing on the first level of the second chapter means that the first chapter has just been
    // finished.
    Tools::JumpToCity(Game(), Get<LevelsDatabase>().FirstLevelOfChapter(1), 3);
    // Starting from nothing makes the balance afterwards the exact amount paid.
    Get<CurrencyService>().SetBalance(Currency::Rubies, 0);
    PlayFinish();
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 50);
    EXPECT_TRUE(Get<PropsService>().IsUnlocked("laser_glasses"));
    // The list holds chapter indices, so the first chapter appears as 0, and a single entry shows
    // that it was recorded once.
    EXPECT_EQ(Get<LevelController>().GameData().grantedChapterRewards, std::vector{0});
}

TEST_F(WorldMapTest, AKillBetweenAChaptersRewardsPaysNeitherTwice) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), Get<LevelsDatabase>().FirstLevelOfChapter(1), 3);
    Get<CurrencyService>().SetBalance(Currency::Rubies, 0);
    const auto [handle, map] = Get<PopupService>().PrepareModal<ChapterMapPopupController>();
    map->Setup(true);
    Await(Get<PopupService>().OpenPreparedModal(map));
    const Task<> sequence = map->PlaySequenceAsync({});
    // Stops the sequence inside the grant: the rubies have come, the glasses have not. The
    // assertion below makes sure the kill really falls into that gap.
    Tools::Autopilot(Game()).PassUntil([&] { return Get<CurrencyService>().GetBalance(Currency::Rubies) > 0; },
                                       "the rubies, before the glasses");
    ASSERT_FALSE(Get<PropsService>().IsUnlocked("laser_glasses"));
    Game().KillAndRestart();
    Game().WaitForBoot();
    // The payment was saved the moment it was made, so the restarted game still has it.
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 50);

    // The finish's map is played again from the start, as if its rewards were still due, yet it
    // may add just what the kill left out.
    PlayFinish();
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 50) << "the rubies are not paid again";
    EXPECT_TRUE(Get<PropsService>().IsUnlocked("laser_glasses"));
    EXPECT_EQ(Get<LevelController>().GameData().grantedChapterRewards, std::vector{0});
}

// Whatever of the chapter's reward a kill left unpaid is the player's at the next start, without the finish's map.
TEST_F(WorldMapTest, AKillWithinAChaptersRewardLeavesTheRestPaidAtTheNextStart) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), Get<LevelsDatabase>().FirstLevelOfChapter(1), 3);
    Get<CurrencyService>().SetBalance(Currency::Rubies, 0);
    // The balance is not set to zero here, so the three skipits of the reward are measured against
    // what the player had.
    const double skipits = Get<CurrencyService>().GetBalance(Currency::Skipits);
    const auto [handle, map] = Get<PopupService>().PrepareModal<ChapterMapPopupController>();
    map->Setup(true);
    Await(Get<PopupService>().OpenPreparedModal(map));
    const Task<> sequence = map->PlaySequenceAsync({});
    Tools::Autopilot(Game()).PassUntil([&] { return Get<CurrencyService>().GetBalance(Currency::Rubies) > 0; },
                                       "the rubies, before the glasses");
    ASSERT_FALSE(Get<PropsService>().IsUnlocked("laser_glasses"));
    Game().KillAndRestart();
    Game().WaitForBoot();
    // What is left over is paid around the arrival in the lobby; the extra second gives it time to
    // land before the balances are read.
    Game().WaitForState("LobbyState", 30);
    Game().Wait(1);
    EXPECT_TRUE(Get<PropsService>().IsUnlocked("laser_glasses"));
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 50) << "the rubies are not paid again";
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Skipits), skipits + 3);
    const RazUvorOziz& data = Get<LevelController>().GameData();
    EXPECT_EQ(data.grantedChapterRewards, std::vector{0});
    // -1 means that no chapter is in the middle of its grant. A leftover index here would make the
    // next start try to go on with it.
    EXPECT_EQ(data.chapterRewardInGrant, -1);

    Game().KillAndRestart(); // and never again
    Game().WaitForBoot();
    Game().WaitForState("LobbyState", 30);
    Game().Wait(1);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 50);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Skipits), skipits + 3);
}

// The reward is owed from the write that moves the player past the chapter's last city, before the map shows it.
TEST_F(WorldMapTest, AKillBetweenAChaptersLastFinishAndItsMapPaysTheRewardAtTheNextStart) {
    Launch().WaitForBoot();
    // The level just before the second chapter's first one is the last city of the first chapter.
    const int last = Get<LevelsDatabase>().FirstLevelOfChapter(1) - 1;
    Tools::JumpToCity(Game(), last, 40);
    Tools::Autopilot(Game()).Launch();
    Tools::Autopilot(Game()).Glide(300);
    Game().WaitForState("CompleteLevelState", 60);
    // The save is already past the chapter although its map has not been shown, which is exactly
    // the state the kill must leave behind.
    ASSERT_EQ(Get<LevelController>().GameData().currentLevel, last + 1);
    // The flight may have earned rubies too, so the reward of 50 is measured from here and not
    // from zero.
    const double rubies = Get<CurrencyService>().GetBalance(Currency::Rubies); // with those of the flight
    ASSERT_FALSE(Get<PropsService>().IsUnlocked("laser_glasses"));
    Game().KillAndRestart();
    Game().WaitForBoot();
    Game().WaitForState("LobbyState", 30);
    Game().Wait(1);
    EXPECT_TRUE(Get<PropsService>().IsUnlocked("laser_glasses"));
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), rubies + 50);
    EXPECT_EQ(Get<LevelController>().GameData().grantedChapterRewards, std::vector{0});
}

TEST_F(WorldMapTest, TheLastChapterPaysOnceThoughTheMapIsBrowsedInBetween) {
    // Every chapter pays, however many there are: a number past the last is never reached.
    Json chapters = Json::array();
    // 30 numbers cover whichever chapter is the last, so the test need not know how many there
    // are.
    for (int number = 1; number <= 30; ++number)
        chapters.push_back({{"ChapterNumber", number},
                            {"Rewards", ParseJson(R"([{"SkuId": "Currency", "Currency": "Rubies", "Amount": 30}])")}});
    options.remoteConfig["chapter_rewards"] = Json{{"Chapters", chapters}};
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), Get<LevelsDatabase>().LevelCount() - 1, 3);
    Get<CurrencyService>().SetBalance(Currency::Rubies, 0);
    // There is no further level to move on to after the last city, so this flag is what marks its
    // chapter as finished.
    Get<LevelController>().GameData().lastCityPassed = true;
    PlayFinish();
    // Exactly 30: a single chapter pays, although the earlier ones have entries as well.
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 30);

    // Opened without Setup, the map is merely browsed. Opening and closing it must not reset what
    // has been granted, or the second finish would pay again and bring 60.
    const PopupHandle browsing = Get<PopupService>().ShowModal<ChapterMapPopupController>();
    Game().WaitFor("Page/CloseButton");
    Game().Tap("Page/CloseButton");
    Await(browsing.Closed());
    PlayFinish();
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 30);
}

// The label of the next chapter steps there as the next button does; where that chapter is not open yet it shakes.
TEST_F(WorldMapTest, TheNextChaptersLabelGoesThereOrShakesItsHead) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), Get<LevelsDatabase>().FirstLevelOfChapter(1), 3);
    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    Game().WaitFor("Page/City1");
    // The heading is looked up afresh at each call, so it is read from whichever page is current.
    const auto chapter = [&] { return Game().Find("Heading/Number").at(0)->Require<Text>().GetText(); };
    EXPECT_EQ(chapter(), "2");
    Game().Tap("Page/PreviousButton");
    Game().WaitUntil([&] { return chapter() == "1"; }, "the first chapter");
    EXPECT_TRUE(Game().IsVisible("NextWorld/Number"));
    Game().Tap("Page/NextWorld");
    Game().WaitUntil([&] { return chapter() == "2"; }, "the second chapter, from its label");

    EXPECT_FALSE(Game().IsVisible("Page/NextButton")) << "the third chapter is not open yet";
    Node& label = *Game().Find("Page/NextWorld").at(0);
    // Euler angles may come back as 359 instead of -1. The remainder brings them into -180 to 180,
    // so both read as a tilt of 1.
    const auto tilt = [&] { return std::abs(std::remainder(label.LocalEulerAngles().z, 360.0f)); };
    Game().Tap("Page/NextWorld");
    float turned = 0;
    // A shake passes through upright on its way, so one reading could miss it. The largest tilt
    // over 0.4 seconds is kept instead.
    for (int frame = 0; frame < 20; ++frame) {
        Game().Wait(0.02);
        turned = std::max(turned, tilt());
    }
    EXPECT_GT(turned, 1.0f) << "the label shook";
    Game().Wait(1);
    EXPECT_EQ(chapter(), "2");
    EXPECT_LT(tilt(), 0.01f) << "and came back upright";
}

// The lock ends as the layout drew it, whatever its own scale and colour, and a card that unlocks at once needs no
// tween.
TEST_F(WorldMapTest, ACardUnlocksBackToItsOwnLockAndReadsLoadingOnlyOnAShownBadge) {
    BootToLobby();
    const ChapterLevel city{.displayName = "FARM", .image = "model:map/farm"};
    // The first round plays the unlock as a tween, the second has a duration of zero, and both
    // must leave the card in the same state.
    for (const float unlockSeconds : {0.5f, 0.0f}) {
        // The doubled braces are literal ones for fmt; the single pair takes the duration. Scale 2
        // and a half-transparent colour differ from the usual 1 and opaque, so a reset to those
        // defaults would be noticed.
        const Ref<Node> node = Instantiate(Template::FromJson(ParseJson(fmt::format(
            R"({{"use": "ui/map/card", "ChapterMapLevelCard": {{"_unlockDuration": {}}},
                 "set": {{"Lock": {{"scale": 2, "Image": {{"color": "#ffffff80"}}}}}}}})",
            unlockSeconds))));
        auto& card = node->Require<ChapterMapLevelCard>();
        Node& lock = *node->Find("Lock");
        const auto& picture = node->Find("Picture")->Require<Image>();
        card.Setup(3, city, ChapterLevelState::Locked);
        EXPECT_EQ(node->Find("Name/Label")->Require<Text>().GetText(), "3. FARM");
        EXPECT_NE(picture.GetColor(), Color(1, 1, 1, 1)) << "a locked city is tinted";

        const Task<> unlock = card.PlayUnlockAsync({});
        // With no duration the task has finished when the call returns, before any frame runs;
        // with half a second it is still pending.
        EXPECT_EQ(unlock.IsDone(), unlockSeconds <= 0) << unlockSeconds;
        Game().WaitUntil([&] { return unlock.IsDone(); }, "the unlock");
        EXPECT_FALSE(lock.IsActiveSelf());
        // The lock is hidden by now, but it must already have its drawn scale and alpha back,
        // since the card can be locked again. The alpha byte 0x80 is 128, and 128 / 255 is about
        // 0.502.
        EXPECT_EQ(lock.LocalScale(), Vector3(2)) << unlockSeconds;
        EXPECT_NEAR(lock.Require<Image>().Alpha(), 128 / 255.0f, 1e-3f) << unlockSeconds;
        EXPECT_EQ(picture.GetColor(), Color(1, 1, 1, 1));
        // Locking the same card once more shows that the unlock left nothing behind in the lock's
        // scale.
        card.Setup(3, city, ChapterLevelState::Locked);
        EXPECT_TRUE(lock.IsActiveSelf());
        EXPECT_EQ(lock.LocalScale(), Vector3(2));
        node->DestroyImmediate();
    }

    const Ref<Node> node = Instantiate(Template::FromJson(ParseJson(R"({"use": "ui/map/card"})")));
    auto& card = node->Require<ChapterMapLevelCard>();
    const auto badge = [&] { return node->Find("Rank/Label")->Require<Text>().GetText(); };
    card.Setup(1, city, ChapterLevelState::Completed);
    // The badge has not been shown yet, so this call has no effect and the rank that follows
    // appears at once.
    card.SetRankLoading(true);
    card.SetRank(3, true);
    EXPECT_EQ(badge(), ChapterMapRules::RankBadgeText(3)) << "a hidden badge never took the loading text";
    card.SetRankLoading(true);
    // The rank arrives while loading is on. It is remembered behind the loading text and appears
    // when loading is switched off, with no second SetRank.
    card.SetRank(4, true);
    EXPECT_EQ(badge(), ChapterMapRules::LoadingRankBadge) << "still loading";
    card.SetRankLoading(false);
    EXPECT_EQ(badge(), ChapterMapRules::RankBadgeText(4));
    card.SetRankLoading(true);
    // Hiding the badge ends the loading state as well, so rank 5 is readable when the badge
    // returns although SetRankLoading(false) was never called.
    card.SetRank(5, false);
    card.SetRank(5, true);
    EXPECT_EQ(badge(), ChapterMapRules::RankBadgeText(5)) << "hiding the badge dropped the loading text";
    node->DestroyImmediate();
}

// The chest swells from its own scale and settles back on it.
TEST_F(WorldMapTest, TheChestPulsesFromItsOwnScale) {
    Launch().WaitForBoot();
    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    Game().WaitFor("Page/City1");
    Node& chest = *Game().Find("Reward/Chest").at(0);
    auto& view = *chest.GetInParent<ChapterMapPopupView>();
    // At a scale of 1 a pulse with fixed values would look right by chance; at 2 it has to
    // multiply.
    chest.SetLocalScale(Vector3(2));
    const Task<> pulse = view.PlayChapterCompletedAsync(0, {});
    float largest = 0;
    // The peak exists only midway through the pulse, so the scale is sampled after each frame. It
    // should reach 2 * 1.15 = 2.3.
    while (!pulse.IsDone()) {
        Game().GetRuntime().RunFrame();
        largest = std::max(largest, chest.LocalScale().x);
    }
    Await(pulse);
    EXPECT_NEAR(largest, 2 * 1.15f, 0.01f);
    // The comparison is exact: the pulse has to end on the scale it started from, or repeated
    // pulses would make the chest drift.
    EXPECT_EQ(chest.LocalScale(), Vector3(2));
}

} // namespace

} // namespace Vostrelin
