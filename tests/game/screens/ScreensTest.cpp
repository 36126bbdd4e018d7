#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/ads/AdService.h"
#include "game/ads/rv/MultiplierBarWidget.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/chests/BuffService.h"
#include "game/chests/BuffWidget.h"
#include "game/config/DeveloperSwitches.h"
#include "game/device/audio/AudioService.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/UpgradeCoinsRvWidget.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/economy/upgrades/UpgradeCard.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/nitro/NitroService.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/race/MultiplayerService.h"
#include "game/saving/RazUvorOziz.h"
#include "game/screens/lobby/LobbyScreen.h"
#include "game/screens/lobby/UpgradeCoinsWindow.h"
#include "game/screens/play/PlayScreen.h"
#include "game/screens/results/FinishScreen.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/tutorial/TutorialButton.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/layout/UiDrawnBounds.h"
#include "game/ui/screens/ScreenService.h"
#include "game/ui/widgets/NearCrashText.h"
#include "sdk/ads/LocalAdSdk.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"
#include "tools/driver/Saves.h"

namespace Vostrelin {
namespace {

class Screens : public GameTest {
protected:
    Screens() { options.remoteConfig["tutorial_settings"]["CatSceneEnabled"] = false; }

    LevelController& Levels() { return Get<LevelController>(); }
    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }

    static Rect Box(Node& node) {
        const auto corners = UiRect::Of(node).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    }

    void TakeOff() {
        Game().Tap("StartButton");
        PlaySteps("launch");
    }

    void WatchVideo() {
        Game().WaitFor("\"Reward earned!\"");
        Game().Tap("CloseAd");
    }

    /// Before the boot: the leagues open from the first city.
    void UnlockTheLeagues() {
        options.remoteConfig["feature_unlock"]["features"] =
            ParseJson(R"([{"feature": "Leagues", "unlock_level": 0, "unlock_after_flights": 0}])");
    }
    /// From the lobby: the arena tells its new season, and its league leads into the tournament's lobby.
    void EnterTheTournament() {
        Game().WaitFor("\"LET'S GO\"", 20); // the arena tells its new season once the lobby is free
        Game().Tap("\"LET'S GO\"");
        Game().WaitFor("\"Play\"");
        Game().Tap("\"Play\"");
        Game().WaitFor("LeaguesFragment");
        Game().Wait(1);
        Game().Tap("LeaguesFragment");
        Game().WaitFor("ExitTournament", 60);
    }

    /// Gives the coins that the player had before.
    double FlyToResults() {
        BootToLobby();
        TakeOff();
        Game().WaitFor("ContinueArea", 120);
        return Coins();
    }
};

// A heroic upgrade fades the lobby out for its banner and back in; the banner leaves nothing behind for the next one.
// Hiding the interface switches off every graphic of the screen but the tagged ones, also on a screen shown later;
// showing it again switches on even those that were off before.
TEST_F(Screens, HidingTheInterfaceSparesOnlyTaggedGraphicsAndHoldsForTheNextScreen) {
    BootToLobby();
    ScreenService& screens = Get<ScreenService>();
    Node& lobby = Scene::Current().FindFirst<LobbyScreen>()->GetNode();
    // Rows that the screen builds anew as it comes back drop out of the count.
    std::vector<Ref<Graphic>> untagged;
    for (Graphic* graphic : lobby.GetAllInChildren<Graphic>(Search::IncludeInactive))
        if (!graphic->GetNode().HasTag(ScreenService::AlwaysVisibleTag)) untagged.emplace_back(graphic);
    ASSERT_FALSE(untagged.empty());
    const auto enabled = [&] {
        return std::ranges::count_if(untagged,
                                     [](const Ref<Graphic>& graphic) { return graphic && graphic->IsEnabled(); });
    };
    const auto alive = [&] {
        return std::ranges::count_if(untagged, [](const Ref<Graphic>& graphic) { return bool(graphic); });
    };
    untagged.front()->SetEnabled(false);
    screens.SetUIVisible(false);
    EXPECT_FALSE(screens.IsUIEnabled());
    EXPECT_EQ(enabled(), 0);
    Await(screens.ShowForStateAsync<LobbyState>({}));
    EXPECT_EQ(enabled(), 0) << "a screen shown while the interface is hidden";

    screens.SetUIVisible(true);
    EXPECT_TRUE(screens.IsUIEnabled());
    EXPECT_EQ(enabled(), alive());
    EXPECT_TRUE(untagged.front()->IsEnabled());
}

// With the developer's switch for the lobby's interface off, the lobby still becomes ready: its loading bar runs out
// and the start chain runs; only the interface is gone.
TEST_F(Screens, WithoutItsInterfaceTheLobbyStillBecomesReady) {
    LaunchAsReturningPlayer();
    DeveloperSwitches::SetSwitch(DeveloperSwitches::IsLobbyUIActiveKey, false);
    Game().WaitForState("LobbyState", 60);
    Game().WaitUntil([this] { return !Get<PreloaderService>().IsSequenceActive(); }, "the loading bar's end", 60);
    Game().Wait(1);
    EXPECT_FALSE(Game().IsVisible("StartButton"));
    EXPECT_TRUE(GameLog().Has("[LobbyScreen] Lobby animation ready"));
    EXPECT_EQ(Game().State(), "LobbyState");
}

// The slingshot's screen: a first launch has no way back; the launch bar shows only beyond the threshold of 0.4, where
// the finger's holder goes; the bar's label says "Perfect Shot!" only at the slingshot's full quality, 99.5 % being
// "100%"; a later launch can go back to the lobby.
TEST_F(Screens, TheLaunchScreenFollowsThePullAndGoesBackOnlyAfterTheFirstFlight) {
    Launch();
    Game().WaitForState("LaunchState", 60);
    Game().Wait(1);
    const auto alpha = [this](std::string_view name) { return Game().Find(name).at(0)->Get<CanvasGroup>()->Alpha(); };
    EXPECT_EQ(alpha("BackButton"), 0) << "no way back from the first launch";
    SlingshotController& slingshot = *Get<LevelController>().CurrentSlingshot();
    slingshot.OnPullChanged.Raise(0.4f);
    Game().Wait(0.3);
    EXPECT_EQ(alpha("LaunchBar"), 0);
    EXPECT_EQ(alpha("FingerHolder"), 1);
    slingshot.OnPullChanged.Raise(0.41f);
    Game().Wait(0.3);
    EXPECT_EQ(alpha("LaunchBar"), 1);
    EXPECT_EQ(alpha("FingerHolder"), 0);
    const Text& label = *Game().Find("Quality").at(0)->Get<Text>();
    slingshot.OnPullQualityChanged.Raise(0.995f);
    EXPECT_EQ(label.GetText(), "100%");
    slingshot.OnPullQualityChanged.Raise(1.0f);
    EXPECT_EQ(label.GetText(), "Perfect Shot!");
    slingshot.OnPullQualityChanged.Raise(0.425f);
    EXPECT_EQ(label.GetText(), "42%") << "42.5 rounds to the even 42";
}

TEST_F(Screens, ALaterLaunchGoesBackToTheLobby) {
    BootToLobby();
    Game().Tap("StartButton");
    Game().WaitForState("LaunchState", 30);
    Game().Wait(1);
    EXPECT_EQ(Game().Find("BackButton").at(0)->Get<CanvasGroup>()->Alpha(), 1);
    Game().Tap("BackButton");
    Game().WaitForState("LobbyState", 30);
}

TEST_F(Screens, AHeroicUpgradesBannerComesOnceAndLeavesNoText) {
    BootToLobby();
    Node& banner = *Game().Find("LobbyScreen").at(0)->FindDescendant("Banner");
    Text& text = banner.Find("Text")->Require<Text>();
    UpgradeCard& card = *Game().Find("PigCard").at(0)->GetInChildren<UpgradeCard>(Search::IncludeInactive);
    card.CardUpgradedHeroic.Raise("Wings!");
    Game().Wait(1.6);
    EXPECT_TRUE(banner.IsActive());
    EXPECT_EQ(text.GetText(), "Wings!");
    EXPECT_NEAR(text.Alpha(), 1, 0.01f);
    Game().Wait(2.6);
    EXPECT_FALSE(banner.IsActive());
    EXPECT_EQ(text.GetText(), "");
    EXPECT_EQ(text.Alpha(), 0);
}

// The wasted banner drops in with its text while the scene greys, and both go again: the scene in full colour, the
// template's own text back in place.
TEST_F(Screens, TheWastedBannerComesAndGoesWithItsTextAndTheSceneGreysMeanwhile) {
    BootToLobby();
    TakeOff();
    Game().WaitUntil([&] { return bool(Get<ScreenService>().TryGetCurrentScreen<PlayScreen>()); }, "the flight", 30);
    const Ref<PlayScreen> screen = Get<ScreenService>().TryGetCurrentScreen<PlayScreen>();
    Text& text = screen->GetNode().FindDescendant("Wasted")->Find("Text")->Require<Text>();
    const std::string own = text.GetText();
    const Task<> banner = screen->ShowWastedAsync("Oops!", 0.75f, 1);
    Game().Wait(0.1);
    EXPECT_NEAR(text.Alpha(), 1, 0.01f) << "the text comes in with its group, from the alpha it had";
    Game().Wait(0.4);
    EXPECT_EQ(text.GetText(), "Oops!");
    EXPECT_NEAR(text.Alpha(), 1, 0.01f);
    EXPECT_NEAR(Rendering::Settings().saturation, -100, 0.01f);
    Await(banner);
    EXPECT_EQ(text.GetText(), own);
    EXPECT_NEAR(text.Alpha(), 0, 0.01f) << "faded with its group";
    Game().Wait(0.3);
    EXPECT_NEAR(Rendering::Settings().saturation, 0, 1e-3f);
}

TEST_F(Screens, AFlightIsPaidOnceHoweverOftenThePlayerTaps) {
    const double before = FlyToResults();
    for (int tap = 0; tap < 4; ++tap)
        Game().TapAt({0.5f, 0.95f});
    PlaySteps("lobby");
    EXPECT_GT(Levels().LastReward(), 0);
    EXPECT_EQ(Coins(), before + Levels().LastReward());
}

// A flight's pay is owed from the write that counts it: a kill on its results pays it at the next start, and the
// results of the next flight pay only that one.
TEST_F(Screens, AKillOnAFlightsResultsPaysItOnceAtTheNextStart) {
    const double before = FlyToResults();
    const double reward = Levels().LastReward();
    const int flights = Levels().TotalFlights();
    ASSERT_GT(reward, 0);
    Game().KillAndRestart();
    Game().WaitForBoot();
    PlaySteps("lobby");
    EXPECT_EQ(Levels().TotalFlights(), flights);
    EXPECT_EQ(Coins(), before + reward);

    TakeOff();
    Game().WaitFor("ContinueArea", 120);
    const double next = Levels().LastReward();
    Game().TapAt({0.5f, 0.95f});
    PlaySteps("lobby");
    Game().KillAndRestart();
    Game().WaitForBoot();
    PlaySteps("lobby");
    EXPECT_EQ(Coins(), before + reward + next);
}

// The continue area covers the results from the moment it is shown, but until its invitation has faded in it is
// invisible, and a tap on it then is lost: the results stay and pay nothing. Once the invitation shows, the same tap
// continues.
TEST_F(Screens, TheResultsTakeNoTapBeforeTheirInvitationHasFadedIn) {
    BootToLobby();
    TakeOff();
    Ref<Node> area;
    Game().WaitUntil(
        [&] {
            const std::vector<FinishScreen*> screens = Scene::Current().FindAll<FinishScreen>();
            area = screens.empty() ? Ref<Node>{} : screens[0]->GetNode().FindDescendant("ContinueArea");
            return area && area->IsActive();
        },
        "the continue area", 120);
    const CanvasGroup& invitation = area->FindDescendant("ContinueLabel")->Require<CanvasGroup>();
    ASSERT_LT(invitation.Alpha(), 1);
    const double before = Coins();
    EXPECT_FALSE(Game().CanTap("ContinueArea"));
    Game().TapAt({0.5f, 0.95f});
    Game().WaitFor("ContinueArea");
    EXPECT_EQ(invitation.Alpha(), 1);
    Game().Wait(1);
    EXPECT_EQ(Coins(), before) << "the tap into the fade paid";
    EXPECT_TRUE(Game().IsVisible("ContinueArea"));
    Game().TapAt({0.5f, 0.95f});
    PlaySteps("lobby");
    EXPECT_EQ(Coins(), before + Levels().LastReward());
}

TEST_F(Screens, TapsDuringTheBarsCaptureDoNotPayBesideItsVideo) {
    options.remoteConfig["rv"]["level_finish"] = {{"multiplier_after_attempts", 0},
                                                  {"multiplier_zones", {{{"width", 1}, {"value", 3}}}}};
    const double before = FlyToResults();
    EXPECT_EQ(Levels().GameData().rvMinigameMissesInRow, 1);
    Game().Tap("MultiplyButton");
    Game().TapAt({0.5f, 0.95f});
    WatchVideo();
    Game().Wait(0.2);
    Game().TapAt({0.5f, 0.95f});
    PlaySteps("lobby");
    EXPECT_EQ(Coins(), before + 3 * Levels().LastReward());
    EXPECT_EQ(Levels().GameData().rvMinigameMissesInRow, 0);
}

// A bonus round forced from the developer panel doubles a bar whose remote values give no bonus, and counts as a
// bonus round shown.
TEST_F(Screens, AForcedBonusRoundDoublesABarThatHasNoBonusOfItsOwn) {
    options.remoteConfig["rv"]["level_finish"] = {{"multiplier_after_attempts", 0},
                                                  {"multiplier_zones", {{{"width", 1}, {"value", 3}}}}};
    BootToLobby();
    GetSystem<MultiplierBarDevTuning>().forceBonusNext = true;
    const double before = Coins();
    TakeOff();
    Game().WaitFor("ContinueArea", 120);
    EXPECT_EQ(JournalEvents("rv_minigame_bonus_shown").size(), 1u);
    EXPECT_EQ(Levels().GameData().rvMinigameMissesInRow, 0);
    Game().Tap("MultiplyButton");
    WatchVideo();
    PlaySteps("lobby");
    EXPECT_EQ(Coins(), before + 6 * Levels().LastReward());
    EXPECT_FALSE(GetSystem<MultiplierBarDevTuning>().forceBonusNext);
}

// The bar's capture waits before its video, so a Skipit that stands in for it owes the multiplied coins in its own
// write: a kill on the count that follows pays them, once, at the next start.
TEST_F(Screens, AKillAfterTheDoubleRewardsSkipitPaysTheMultipliedCoinsAtTheNextStart) {
    options.remoteConfig["rv"]["level_finish"] = {{"multiplier_after_attempts", 0},
                                                  {"multiplier_zones", {{{"width", 1}, {"value", 3}}}}};
    BootToLobby();
    CurrencyService& wallet = Get<CurrencyService>();
    wallet.SetBalance(Currency::Skipits, 1);
    const double before = Coins();
    TakeOff();
    Game().WaitFor("ContinueArea", 120);
    const double reward = Levels().LastReward();
    ASSERT_GT(reward, 0);
    int writes = 0;
    Preferences::SetWriteGate([&] { return wallet.GetBalance(Currency::Skipits) > 0 || writes++ < 1; });
    Game().Tap("MultiplyButton");
    Game().Wait(1.5);
    Game().KillAndRestart(); // a kill writes nothing on its way out
    Preferences::SetWriteGate({});
    Game().WaitForBoot();
    PlaySteps("lobby");
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Skipits), 0);
    EXPECT_EQ(Coins(), before + 3 * reward);
    EXPECT_EQ(Levels().GameData().rvMinigameMissesInRow, 0);
}

TEST_F(Screens, AVideoClosedEarlyLeavesThePlainRewardAndADoubledNitroClaim) {
    options.remoteConfig["rv"]["level_finish"] = {{"multiplier_after_attempts", 0}, {"multiplier_bar_enabled", false}};
    BootToLobby();
    Get<NitroService>().ForceCanClaimFreeNitro();
    const double before = Coins();
    TakeOff();
    Game().WaitFor("ContinueArea", 120);
    EXPECT_TRUE(Game().IsVisible("\"get X2\""));
    Game().Tap("MultiplyButton");
    Game().WaitFor("CloseAd");
    Game().Tap("CloseAd");
    Game().Wait(3); // The next video loads.
    Game().Tap("DoubleNitro");
    WatchVideo();
    PlaySteps("collect");
    EXPECT_EQ(Coins(), before + Levels().LastReward());
    EXPECT_EQ(Get<NitroService>().Charges(), 2);
}

TEST_F(Screens, AFreeNitroLeftUnclaimedIsShownAsEarnedAndOfferedAfterTheNextFlight) {
    BootToLobby();
    Get<NitroService>().ForceCanClaimFreeNitro();
    TakeOff();
    Game().WaitFor("ClaimNitro", 120);
    Game().WaitFor("ContinueArea");
    Game().Tap("ContinueArea");
    EXPECT_TRUE(Game().IsVisible("\"Free nitro earned!\""));
    EXPECT_FALSE(Game().IsVisible("\"Free nitro in\""));
    PlaySteps("lobby");
    EXPECT_EQ(Get<NitroService>().Charges(), 0);

    TakeOff();
    Game().WaitFor("ClaimNitro", 120);
    Game().Tap("ClaimNitro");
    Game().Wait(2);
    EXPECT_TRUE(Game().IsVisible("\"Free nitro in\""));
    EXPECT_FALSE(Game().IsVisible("\"Free nitro earned!\""));
    EXPECT_EQ(Get<NitroService>().Charges(), 1);
}

// Distance for several thresholds: one tap claims a charge for each, the rising label counts them, and the offer and
// the claim are each reported once.
TEST_F(Screens, AFreeNitroDueSeveralTimesIsClaimedAtOnceAndReportedOnce) {
    options.remoteConfig["nitro"]["FreeNitroThresholds"] = {250, 250};
    BootToLobby();
    Get<TutorialService>().MarkCompleted(TutorialIds::NitroClaim);
    NitroService& nitro = Get<NitroService>();
    nitro.AddDistance(2.5f * nitro.FreeNitroThreshold());
    TakeOff();
    Game().WaitFor("ClaimNitro", 120);
    EXPECT_FALSE(Game().IsVisible("\"Free nitro in\""));
    Game().Tap("ClaimNitro");
    Game().Wait(0.5);
    const int granted = nitro.Charges();
    EXPECT_EQ(granted, 2);
    EXPECT_FALSE(Game().IsVisible("ClaimNitro"));
    EXPECT_FALSE(Game().IsVisible("DoubleNitro"));
    EXPECT_TRUE(Game().IsVisible(fmt::format("\"+{}\"", granted)));
    Game().Wait(2);
    EXPECT_TRUE(Game().IsVisible("\"Free nitro in\""));

    const std::string all = std::to_string(granted);
    const std::vector<std::pair<std::string, Json>> reports = {
        {"nitro_free_claim_shown", {{"charges", "0"}, {"claimNumber", "1"}, {"x2Available", "1"}, {"isTutorial", "0"}}},
        {"nitro_free_claimed",
         {{"isDoubled", "0"}, {"chargesGranted", all}, {"charges", all}, {"claimNumber", "1"}, {"isTutorial", "0"}}}};
    for (const auto& [name, expected] : reports) {
        const std::vector<Json> sent = JournalEvents(name);
        ASSERT_EQ(sent.size(), 1u) << name;
        for (const auto& [key, value] : expected.items())
            EXPECT_EQ(sent[0]["params"][key], value) << name << " " << key;
    }
}

TEST_F(Screens, EveryBoosterInFlightStaysClearOfTheBonusText) {
    BootToLobby();
    for (const BuffType type : {BuffType::BetterFly, BuffType::StrongerSlingshot, BuffType::MoreMoney,
                                BuffType::NitroPower, BuffType::NitroCapacity})
        Get<BuffService>().ActivateBuff(type);
    TakeOff();
    Game().Wait(1);
    const Rect bonus = Box(*Scene::Current().FindFirst<NearCrashText>()->GetNode().FindDescendant("Text"));
    const std::vector<BuffWidget*> boosters = Scene::Current().FindAll<BuffWidget>();
    ASSERT_EQ(boosters.size(), 5u);
    for (BuffWidget* booster : boosters)
        EXPECT_FALSE(Box(booster->GetNode()).Overlaps(bonus)) << booster->GetNode().Name();
}

TEST_F(Screens, TheLobbysVideosPayCoinsAndStartAFlightWithNitro) {
    options.remoteConfig["rv"] = {
        {"upgrade_coins", {{"from_level", 0}}},
        {"start_with_nitro", {{"from_level", 0}}},
        {"level_finish", {{"multiplier_after_attempts", 0}, {"bonus_multiplier_after_misses", 1}}}};
    BootToLobby();
    Levels().GameData().rvMinigameMissesInRow = 3;
    Get<TutorialService>().MarkCompleted(TutorialIds::NitroClaim);
    const double before = Coins();
    Game().WaitFor("UpgradeCoinsRv/Root/Offer");
    Game().Tap("UpgradeCoinsRv/Root/Offer");
    WatchVideo();
    Game().WaitFor("StartWithNitro");
    EXPECT_GT(Coins(), before);
    Game().Tap("StartWithNitro");
    WatchVideo();
    Game().WaitForState("LaunchState");
    EXPECT_EQ(Get<NitroService>().Charges(), 1);
}

// Without its part of the videos' record the coins offer is never shown, though every other condition holds.
TEST_F(Screens, TheCoinsOfferIsNeverShownWithoutItsPartOfTheVideosRecord) {
    options.remoteConfig["rv"]["upgrade_coins"] = nullptr; // a patch's null takes the part out of the record
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 2, 1);
    Game().WaitForState("LobbyState", 60);
    Game().Wait(3);
    EXPECT_FALSE(Get<RvConfigHolder>().HasUpgradeCoins());
    EXPECT_GE(Levels().ProgressLevelIndex(), Get<RvConfigHolder>().UpgradeCoins().FromLevel);
    for (Engine::Node* offer : Game().Find("UpgradeCoinsRv/Root/Offer"))
        EXPECT_FALSE(offer->IsActive());
    const UpgradeCoinsRvWidget* widget = Scene::Current().FindFirst<UpgradeCoinsRvWidget>();
    EXPECT_TRUE(widget == nullptr || !widget->GetNode().IsActiveSelf());
}

// Whether a video can be had is asked again every second: the offer greys its coin and drops its timer while none can.
TEST_F(Screens, TheCoinsOfferGreysItsCoinWhileNoVideoCanBeHad) {
    options.remoteConfig["rv"] = {{"upgrade_coins", {{"from_level", 0}, {"widget_live_time_sec", 600}}}};
    BootToLobby();
    Game().WaitFor("UpgradeCoinsRv/Root/Offer");
    Node& offer = Scene::Current().FindFirst<UpgradeCoinsRvWidget>()->GetNode();
    const auto greyed = [&] {
        const bool grey = offer.FindDescendant("GreyCoin")->IsActiveSelf();
        EXPECT_EQ(offer.FindDescendant("Coin")->IsActiveSelf(), !grey);
        EXPECT_EQ(offer.FindDescendant("Timer")->IsActiveSelf(), !grey);
        return grey;
    };
    EXPECT_FALSE(greyed());
    for (const bool unavailable : {true, false}) {
        Get<AdService>().ForceRvUnavailable = unavailable;
        Game().Wait(1.1);
        EXPECT_EQ(greyed(), unavailable);
    }
}

TEST_F(Screens, TheCoinsOfferCoversNoLobbyButtonOrCaptionAtAnyWindowShape) {
    options.remoteConfig["rv"] = {{"upgrade_coins", {{"from_level", 0}, {"widget_live_time_sec", 600}}}};
    BootToLobby();
    Game().WaitFor("UpgradeCoinsRv/Root/Offer");
    Node& offer = *Scene::Current().FindFirst<UpgradeCoinsRvWidget>()->GetNode().FindDescendant("Root");
    Node& column = *Scene::Current().FindFirst<LobbyScreen>()->GetNode().FindDescendant("RightColumn");
    // The narrowest, the usual and the widest shapes that the game keeps.
    for (const Vector2Int& size : {Vector2Int{540, 1260}, Vector2Int{540, 960}, Vector2Int{720, 960}}) {
        Screen::SetSize(size.x, size.y);
        Game().Wait(0.5);
        int buttons = 0;
        for (Button* button : Scene::Current().FindAll<Button>()) {
            if (button->GetNode().IsChildOf(offer) || !button->GetNode().GetInParent<LobbyScreen>()) continue;
            ++buttons;
            EXPECT_FALSE(Box(button->GetNode()).Overlaps(Box(offer)))
                << button->GetNode().Name() << " at " << size.x << "x" << size.y;
        }
        EXPECT_GT(buttons, 10);
        // The video badge stands out of the offer's corner, towards the right column's captions.
        for (Graphic* mine : offer.GetAllInChildren<Graphic>())
            for (Graphic* theirs : column.GetAllInChildren<Graphic>())
                EXPECT_FALSE(Box(mine->GetNode()).Overlaps(Box(theirs->GetNode())))
                    << mine->GetNode().Name() << " on " << theirs->GetNode().Name() << " of "
                    << theirs->GetNode().Parent()->Name() << " at " << size.x << "x" << size.y;
    }
}

TEST_F(Screens, TheCoinsOfferLeavesThePigInSightAtAnyWindowShape) {
    options.remoteConfig["rv"] = {{"upgrade_coins", {{"from_level", 0}, {"widget_live_time_sec", 600}}}};
    BootToLobby();
    Game().WaitFor("UpgradeCoinsRv/Root/Offer");
    Node& offer = *Scene::Current().FindFirst<UpgradeCoinsRvWidget>()->GetNode().FindDescendant("Root");
    for (const Vector2Int& size : {Vector2Int{540, 1260}, Vector2Int{540, 960}, Vector2Int{720, 960}}) {
        Screen::SetSize(size.x, size.y);
        Game().Wait(0.5);
        const Rect box = Box(offer);
        SkinnedMeshRenderer& pig = *Scene::Current().FindFirst<SkinReferences>()->BodyRenderer();
        int covered = 0;
        for (const Vector3& vertex : pig.Posed().positions) {
            const Vector3 point = Camera::Main()->WorldToScreenPoint(pig.GetNode().TransformPoint(vertex));
            covered += box.Contains(Vector2(point.x, point.y));
        }
        EXPECT_EQ(covered, 0) << "of the pig's corners under the offer at " << size.x << "x" << size.y;
    }
}

// A pig grown by its upgrades stands taller in the lobby: the flight bar under it must leave its body in sight.
TEST_F(Screens, TheFlightBarLeavesTheLobbyPigInSightAtAnyLevelAndWindowShape) {
    BootToLobby();
    Node& lobby = Scene::Current().FindFirst<LobbyScreen>()->GetNode();
    for (const int level : {0, 20, 50}) {
        Get<UpgradeController>().SetAllUpgradeLevels(level);
        for (const Vector2Int& size : {Vector2Int{540, 1260}, Vector2Int{540, 960}, Vector2Int{720, 960}}) {
            Screen::SetSize(size.x, size.y);
            Game().Wait(1);
            const std::vector<Ref<Node>> bar = lobby.FindDescendant("FlightBar")->Children();
            ASSERT_EQ(bar.size(), 1u);
            const Rect box = Box(*bar.front());
            SkinnedMeshRenderer& pig = *Scene::Current().FindFirst<SkinReferences>()->BodyRenderer();
            const std::vector<Vector3>& corners = pig.Posed().positions;
            int covered = 0;
            for (const Vector3& vertex : corners) {
                const Vector3 point = Camera::Main()->WorldToScreenPoint(pig.GetNode().TransformPoint(vertex));
                covered += box.Contains(Vector2(point.x, point.y));
            }
            // The hooves may stand behind its top edge.
            EXPECT_LT(covered, static_cast<int>(corners.size()) / 20)
                << "of " << corners.size() << " corners of the pig at level " << level << " at " << size.x << "x"
                << size.y;
        }
    }
}

// The tournament's lobby leaves the income card out and narrows the card row by it, once however often it is
// entered; its way out shows.
TEST_F(Screens, TheTournamentsLobbyLeavesTheIncomeCardOutAndNarrowsTheRowOnce) {
    UnlockTheLeagues();
    BootToLobby();
    const float fullRow = UiRect::Of(*Game().Find("UpgradeCards").at(0)).Width();
    EnterTheTournament();
    Game().WaitFor("StartButton", 30);
    const auto row = [] {
        for (LobbyScreen* screen : Scene::Current().FindAll<LobbyScreen>())
            if (screen->GetNode().FindDescendant("ExitTournament"))
                return screen->GetNode().FindDescendant("UpgradeCards");
        return Ref<Node>();
    };
    ASSERT_TRUE(row());
    Node& income = *row()->Find("IncomeCard");
    const float narrowed = fullRow - UiRect::Of(income).Width() - 22;
    EXPECT_FALSE(income.IsActiveSelf());
    EXPECT_FLOAT_EQ(UiRect::Of(*row()).Width(), narrowed);
    TakeOff();
    Game().WaitFor("ContinueArea", 120);
    Game().TapAt({0.5f, 0.95f});
    Game().WaitFor("ExitTournament", 60);
    Game().WaitFor("StartButton", 30);
    EXPECT_FALSE(income.IsActiveSelf());
    EXPECT_FLOAT_EQ(UiRect::Of(*row()).Width(), narrowed) << "entered again";
}

// The lobby names its start button and its pig card for the tutorials: the hand points at the start button's caption,
// and the pig card's hint lifts the whole card above the dim.
TEST_F(Screens, TheLobbyNamesItsStartButtonAndPigCardForTheTutorials) {
    BootToLobby();
    TutorialService& tutorials = Get<TutorialService>();
    const Ref<TutorialButton> start = tutorials.FindButton(LobbyScreen::TapToLaunchTutorialButtonId, true);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetNode().Name(), "StartButton");
    EXPECT_EQ(start->HandTarget().Name(), "Label");
    const Ref<TutorialButton> pigCard = tutorials.FindButton(LobbyScreen::PigCardTutorialButtonId, true);
    ASSERT_TRUE(pigCard);
    Node& card = *Game().Find("PigCard").at(0);
    pigCard->SetOverlay(true);
    EXPECT_TRUE(card.Get<Canvas>() && card.Get<Canvas>()->overrideSorting);
    pigCard->SetOverlay(false);
}

// The developer panel brings out the lobby's slider, which sizes the lobby's pig and shows its size.
TEST_F(Screens, TheDevelopersSliderSizesTheLobbysPig) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("UI");
    Game().TapPanelRow("Lobby Pig Scale Slider");
    Game().GetRuntime().Get<DebugMenu>().Hide();
    Node& slider = *Game().Find("PigScale").at(0);
    EXPECT_TRUE(slider.IsActive());
    slider.Require<Slider>().SetValue(1.5f);
    EXPECT_EQ(slider.Find("Size")->Require<Text>().GetText(), "1.5");
    EXPECT_EQ(Levels().CurrentLevel()->Pig()->GetNode().LocalScale(), Vector3(1.5f));
}

// The tournament's lobby puts its table in the middle, where the solo lobby shows the pig's head: the offer must leave
// the table's score column, the player's own row included, and the right column's buttons in sight.
TEST_F(Screens, TheCoinsOfferCoversNoneOfTheTournamentsTableAtAnyWindowShape) {
    options.remoteConfig["rv"] = {{"upgrade_coins", {{"from_level", 0}, {"widget_live_time_sec", 600}}}};
    UnlockTheLeagues();
    BootToLobby();
    EnterTheTournament();
    Game().WaitFor("LeaguesBoard", 30);
    Game().WaitFor("UpgradeCoinsRv/Root/Offer");
    const auto shown = [](Node& node) { return node.IsActive(); };
    Node* lobby = nullptr;
    for (LobbyScreen* screen : Scene::Current().FindAll<LobbyScreen>())
        if (shown(screen->GetNode())) lobby = &screen->GetNode();
    ASSERT_NE(lobby, nullptr);
    Node& offer = *lobby->FindDescendant("UpgradeCoinsRv")->FindDescendant("Root");
    for (const Vector2Int& size : {Vector2Int{540, 1260}, Vector2Int{540, 960}, Vector2Int{720, 960}}) {
        Screen::SetSize(size.x, size.y);
        Game().Wait(0.5);
        for (const char* neighbour : {"LeaguesBoard", "RightColumn", "ExitTournament"}) {
            Node& other = *lobby->FindDescendant(neighbour);
            int graphics = 0;
            for (Graphic* mine : offer.GetAllInChildren<Graphic>()) {
                for (Graphic* theirs : other.GetAllInChildren<Graphic>()) {
                    ++graphics;
                    EXPECT_FALSE(Box(mine->GetNode()).Overlaps(Box(theirs->GetNode())))
                        << mine->GetNode().Name() << " on " << theirs->GetNode().Name() << " of "
                        << theirs->GetNode().Parent()->Name() << " at " << size.x << "x" << size.y;
                }
            }
            EXPECT_GT(graphics, 0) << neighbour;
        }
    }
}

TEST_F(Screens, TheLobbyColumnsKeepTheirCaptionsOffTheirNeighbours) {
    BootToLobby();
    Game().Wait(1);
    Node& lobby = Scene::Current().FindFirst<LobbyScreen>()->GetNode();
    for (const char* name : {"LeftColumn", "RightColumn"}) {
        std::vector<Ref<Node>> fragments = lobby.FindDescendant(name)->Children();
        std::erase_if(fragments, [](const Ref<Node>& fragment) { return !fragment->IsActive(); });
        std::vector<Text*> texts;
        for (const Ref<Node>& fragment : fragments) {
            for (Graphic* graphic : fragment->GetAllInChildren<Graphic>()) {
                if (auto* text = dynamic_cast<Text*>(graphic)) texts.push_back(text);
                for (const Ref<Node>& other : fragments)
                    EXPECT_TRUE(other == fragment || !Box(graphic->GetNode()).Overlaps(Box(*other)))
                        << graphic->GetNode().Name() << " of " << fragment->Name() << " on " << other->Name();
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Box(texts[i]->GetNode()).Overlaps(Box(texts[j]->GetNode())))
                    << texts[i]->GetText() << " on " << texts[j]->GetText();
        EXPECT_GE(fragments.size(), 1u) << name;
    }
}

// Every widget that the left column takes at once: the column shrinks them rather than run under the flight bar.
TEST_F(Screens, AFullLeftColumnStaysClearOfTheFlightBarAtAnyWindowShape) {
    BootToLobby();
    auto& fragments = Get<FragmentService>();
    for (const FragmentId id :
         {FragmentId::PiggyBank, FragmentId::DailyTasks, FragmentId::BuffChest, FragmentId::ShopFreeResources,
          FragmentId::Bundles, FragmentId::NoAds, FragmentId::FlightRewards})
        fragments.RegisterFragment(id);
    Node& lobby = Scene::Current().FindFirst<LobbyScreen>()->GetNode();
    for (const Vector2Int& size : {Vector2Int{540, 1260}, Vector2Int{540, 960}, Vector2Int{720, 960}}) {
        Screen::SetSize(size.x, size.y);
        Game().Wait(1);
        const std::vector<Ref<Node>> bar = lobby.FindDescendant("FlightBar")->Children();
        ASSERT_EQ(bar.size(), 1u);
        int widgets = 0;
        for (const Ref<Node>& fragment : lobby.FindDescendant("LeftColumn")->Children()) {
            if (!fragment->IsActive()) continue;
            ++widgets;
            for (Graphic* graphic : fragment->GetAllInChildren<Graphic>())
                EXPECT_FALSE(Box(graphic->GetNode()).Overlaps(Box(*bar.front())))
                    << graphic->GetNode().Name() << " of " << fragment->Name() << " at " << size.x << "x" << size.y;
        }
        EXPECT_GE(widgets, 5) << size.x << "x" << size.y;
    }
}

// A revisited city's name above the cards stands between the flight bar's track and the cards at any window shape,
// drawn over the backdrop that it shares with the bar rather than under it.
TEST_F(Screens, ARevisitedCitysNameAboveTheCardsReadsClearOfTheFlightBar) {
    LaunchAndRevisitTheFirstCity();
    Node& lobby = Scene::Current().FindFirst<LobbyScreen>()->GetNode();
    Node& title = *lobby.FindDescendant("CardsTitle");
    const Text& name = title.FindDescendant("Label")->Require<Text>();
    Node& flightBar = *lobby.FindDescendant("FlightBar");
    ASSERT_EQ(flightBar.Children().size(), 1u);
    Node& bar = *flightBar.Children().front();
    EXPECT_EQ(name.GetText(), "FARM");
    EXPECT_LT(flightBar.SiblingIndex(), title.SiblingIndex()) << "the name is drawn after the bar's backdrop";
    for (const Vector2Int& size : {Vector2Int{540, 1260}, Vector2Int{540, 960}, Vector2Int{720, 960}}) {
        Screen::SetSize(size.x, size.y);
        Game().Wait(1);
        ASSERT_TRUE(name.GetNode().IsActive());
        const Rect drawn = UiDrawnBounds::TryGetGraphic(name).value();
        std::vector<Graphic*> neighbours = lobby.FindDescendant("UpgradeCards")->GetAllInChildren<Graphic>();
        // The soft rays around the bar's reward may reach behind the name; its backdrop is the name's too.
        for (Graphic* graphic : bar.GetAllInChildren<Graphic>())
            if (&graphic->GetNode() != &bar && graphic->GetNode().Name() != "Glow") neighbours.push_back(graphic);
        for (const Graphic* graphic : neighbours) {
            const std::optional<Rect> other = UiDrawnBounds::TryGetGraphic(*graphic);
            EXPECT_FALSE(other && other->Overlaps(drawn))
                << graphic->GetNode().Name() << " at " << size.x << "x" << size.y;
        }
    }
}

// The banner raises the upgrade cards: a full right column shrinks rather than run its last caption under them.
TEST_F(Screens, AFullRightColumnStaysClearOfTheUpgradeCardsUnderTheBanner) {
    options.remoteConfig["ad_settings"] =
        ParseJson(R"({"banner_config": {"isEnabled": true, "frequency": [{"fromLevel": 1}]}})");
    BootToLobby();
    auto& fragments = Get<FragmentService>();
    for (const FragmentId id : {FragmentId::Tamagochi, FragmentId::SwagInventory, FragmentId::Leagues,
                                FragmentId::WeeklyLeagues, FragmentId::Multiplayer})
        fragments.RegisterFragment(id);
    const UiRect& screens = UiRect::Of(*Get<UILayerProvider>().GetLayer(UILayerType::Screen));
    Game().WaitUntil([&] { return screens.OffsetMin().y > 0; }, "the banner to raise the screens", 10);
    Node& lobby = Scene::Current().FindFirst<LobbyScreen>()->GetNode();
    const std::vector<Graphic*> cards = lobby.FindDescendant("UpgradeCards")->GetAllInChildren<Graphic>();
    ASSERT_FALSE(cards.empty());
    for (const Vector2Int& size : {Vector2Int{540, 1260}, Vector2Int{540, 960}, Vector2Int{720, 960}}) {
        Screen::SetSize(size.x, size.y);
        Game().Wait(1);
        int widgets = 0;
        for (const Ref<Node>& fragment : lobby.FindDescendant("RightColumn")->Children()) {
            if (!fragment->IsActive()) continue;
            ++widgets;
            for (Graphic* graphic : fragment->GetAllInChildren<Graphic>())
                for (Graphic* card : cards)
                    EXPECT_FALSE(Box(graphic->GetNode()).Overlaps(Box(card->GetNode())))
                        << graphic->GetNode().Name() << " of " << fragment->Name() << " on " << card->GetNode().Name()
                        << " at " << size.x << "x" << size.y;
        }
        EXPECT_GE(widgets, 4) << size.x << "x" << size.y;
    }
}

TEST(UpgradeCoinsWindow, PausesWhileAwayAndCoolsDownByTimeAndFlights) {
    RazUvorOziz data;
    const UpgradeCoinsRvConfig config{.CooldownSec = 20, .CooldownAttempts = 2, .WidgetLiveTimeSec = 15};
    const auto at = [&](double seconds) {
        return UpgradeCoinsWindow(data, config, DateTime::UnixEpoch().AddSeconds(seconds));
    };

    at(0).StampUpgradeCoinsRvCooldown(1);
    EXPECT_TRUE(at(5).BeginUpgradeCoinsRvFreeze());
    EXPECT_EQ(at(500).TryGetShowWindow(1).value().liveTimeSec, 10);
    EXPECT_TRUE(at(500).EndUpgradeCoinsRvFreeze());
    EXPECT_EQ(at(504).TryGetShowWindow(1).value().liveTimeSec, 6);

    at(504).EndUpgradeCoinsRvDisplayWindow();
    EXPECT_FALSE(at(600).TryGetShowWindow(1)) << "too few flights";
    data.totalFlights = 2;
    EXPECT_FALSE(at(523).TryGetShowWindow(1));
    EXPECT_TRUE(at(524).TryGetShowWindow(1).value().isFresh);

    // An open window, paused, met in another city is wiped: a fresh one starts there with its whole live time.
    at(600).StampUpgradeCoinsRvCooldown(1);
    EXPECT_TRUE(at(605).BeginUpgradeCoinsRvFreeze());
    const auto elsewhere = at(700).TryGetShowWindow(2);
    ASSERT_TRUE(elsewhere);
    EXPECT_TRUE(elsewhere->isFresh);
    EXPECT_EQ(elsewhere->liveTimeSec, 15);
    EXPECT_EQ(data.upgradeCoinsRvLastShownTicks, 0);
    EXPECT_EQ(data.upgradeCoinsRvFreezeStartedTicks, 0);
    EXPECT_EQ(data.upgradeCoinsRvLastShownLevel, 0);
    EXPECT_FALSE(at(700).EndUpgradeCoinsRvFreeze()) << "no pause is left to end";
    at(700).EndUpgradeCoinsRvDisplayWindow();
    EXPECT_EQ(data.upgradeCoinsRvLastShownTicks, 0) << "no window to end";

    // A window stamped an hour ahead of the clock that now reads the time is wiped rather than kept for an hour.
    at(4300).StampUpgradeCoinsRvCooldown(1);
    const auto behind = at(700).TryGetShowWindow(1);
    ASSERT_TRUE(behind);
    EXPECT_TRUE(behind->isFresh);
    EXPECT_EQ(behind->liveTimeSec, 15);
    EXPECT_EQ(data.upgradeCoinsRvLastShownTicks, 0);
}

TEST_F(Screens, TheFinishLeadsThroughTheMapToTheNextCityAndItsGrant) {
    BootToLobby();
    Get<UpgradeController>().SetAllUpgradeLevels(20);
    TakeOff();
    Game().Wait(1);
    Levels().CurrentPig()->ReachFinishLine();
    Game().WaitFor("ContinueButton");
    Game().Tap("ContinueButton");
    Game().WaitFor("\"YOUR RANK\"", 30);
    Game().Tap("Content/ContinueButton");
    for (const char* swagBoxStep : {"OpenBox", "ClaimSwag"}) {
        Game().WaitUntil([&] { return Game().CanTap(swagBoxStep); }, swagBoxStep, 30);
        Game().Tap(swagBoxStep);
    }
    Game().WaitForState("LobbyState", 60);
    Game().WaitFor("WelcomeNewCityPopup", 60);
    Game().Wait(1);
    EXPECT_EQ(Levels().LoadedLevelIndex(), 1);
    EXPECT_GT(Levels().PendingCityStartGrant(), 0);
}

TEST_F(Screens, AKillJustAfterTheFinishIsSavedStillGivesTheCitysBox) {
    BootToLobby();
    Get<UpgradeController>().SetAllUpgradeLevels(20);
    const int boxes = Get<SwagBoxService>().Data().boxesOpened;
    TakeOff();
    Game().Wait(1);
    // The disk takes the write that moves the player on, and nothing after it: a kill at that moment.
    int writes = 0;
    Preferences::SetWriteGate([&] { return Levels().CurrentLevelIndex() == 0 || writes++ < 1; });
    Levels().CurrentPig()->ReachFinishLine();
    Game().WaitFor("ContinueButton");
    Game().KillAndRestart();
    Game().WaitForBoot();
    Game().WaitForState("LobbyState", 60);
    EXPECT_EQ(Levels().CurrentLevelIndex(), 1);
    Game().WaitUntil([&] { return Levels().IsLevelReady(); }, "the city", 60);
    EXPECT_EQ(Get<SwagBoxService>().Data().boxesOpened, boxes + 1) << "the box is the player's before it shows";
    // The welcome popup first, then the box, shown as it would have been.
    for (const char* step : {"ClaimButton", "OpenBox", "ClaimSwag"}) {
        Game().WaitUntil([&] { return Game().CanTap(step); }, step, 60);
        Game().Tap(step);
    }

    Game().KillAndRestart();
    Game().WaitForBoot();
    Game().WaitForState("LobbyState", 60);
    Game().Wait(2);
    EXPECT_EQ(Get<SwagBoxService>().Data().boxesOpened, boxes + 1) << "once";
}

TEST_F(Screens, SettingsKeepTheirSwitchesAndOpenOnlyRealLinks) {
    options.remoteConfig["project_links"] = {
        {"PrivacyPolicyUrl", "https://example.org/privacy"}, {"IsSupportLinkEnabled", true}, {"SupportUrl", ""}};
    BootToLobby();
    Game().Tap("SettingsButton");
    Game().WaitFor("Music/Toggle");
    Game().Tap("Music/Toggle");
    Get<MultiplayerService>().SetNickname("Hamlet");
    Game().Wait(0.1);
    EXPECT_EQ(Game().Find("Profile/Nickname").at(0)->Require<Text>().GetText(), "<noparse>Hamlet</noparse>");
    Game().Tap("PrivacyButton");
    Game().Tap("User/CopyUserId");
    EXPECT_FALSE(Game().IsVisible("SupportButton"));
    EXPECT_EQ(Application::Current().OpenedUrls(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_EQ(Application::Current().Clipboard(), Get<UserService>().UserId());
    Game().Tap("WorldMapButton");
    Game().WaitFor("ChapterMapPopup");

    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_FALSE(Get<AudioService>().IsMusicEnabled());
    EXPECT_TRUE(Get<AudioService>().IsSoundEnabled());
}

// The shipped links open; with an absent document's defaults the legal buttons still show and lead nowhere.
class LegalLinks : public GameTest {
protected:
    std::vector<std::string> TapAllLinks() {
        BootToLobby();
        Game().Tap("SettingsButton");
        Game().WaitFor("Music/Toggle");
        for (const char* button : {"PrivacyButton", "TermsButton", "SupportButton"})
            if (Game().IsVisible(button)) Game().Tap(button);
        return Application::Current().OpenedUrls();
    }
};

TEST_F(LegalLinks, OpenTheShippedPages) {
    EXPECT_EQ(TapAllLinks(),
              (std::vector<std::string>{"https://snoutly.example/privacy", "https://snoutly.example/terms",
                                        "https://snoutly.example/support"}));
}

TEST_F(LegalLinks, WithTheDefaultsOfAnAbsentDocumentShowButLeadNowhere) {
    options.remoteConfig["project_links"] = {
        {"TermsOfServiceUrl", ""}, {"PrivacyPolicyUrl", ""}, {"IsSupportLinkEnabled", false}, {"SupportUrl", ""}};
    EXPECT_EQ(TapAllLinks(), std::vector<std::string>{});
    EXPECT_TRUE(Game().IsVisible("PrivacyButton"));
    EXPECT_TRUE(Game().IsVisible("TermsButton"));
    EXPECT_FALSE(Game().IsVisible("SupportButton"));
}

TEST_F(Screens, TheConsentFormIsOfferedAgainOnlyWhereConsentIsAsked) {
    BootToLobby();
    auto& sdk = *Content::Load<Sdk::LocalAdSdkSettings>("config/ad_sdk");
    sdk.consentPlatform = true;
    sdk.formAnswer = false;
    for (const auto geography : {Sdk::ConsentGeography::Other, Sdk::ConsentGeography::Gdpr}) {
        sdk.geography = geography;
        Game().Tap("SettingsButton");
        Game().WaitFor("Music/Toggle");
        EXPECT_EQ(Game().IsVisible("ConsentButton"), geography == Sdk::ConsentGeography::Gdpr);
        if (geography == Sdk::ConsentGeography::Other) Game().Tap("CloseButton");
        Game().Wait(1);
    }
    Game().Tap("ConsentButton");
    Game().Wait(0.5);
    EXPECT_EQ(JournalEvents("cmp_opened_from_settings").size(), 1u);
    ASSERT_EQ(JournalEvents("cmp_closed_from_settings").size(), 1u);
    EXPECT_FALSE(JournalEvents("cmp_closed_from_settings")[0]["params"].contains("cmpError"));
    EXPECT_FALSE(Get<Sdk::IAdSdk>().HasUserConsent());
    EXPECT_TRUE(Game().IsVisible("Music/Toggle")) << "the settings stay open";
}

} // namespace
} // namespace Vostrelin
