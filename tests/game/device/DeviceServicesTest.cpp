/*
 * Tests the services between the game and its device: clock, consent, network, terms, update and
 * rating prompts, and log upload. Tests on GameTest launch the game, change its surroundings
 * through Game(), and read the outcome from the services, the screen, the log and the journal.
 * Remote settings and the server's address go into options before the launch, because the boot
 * reads them. A restart builds the services anew, so they must be fetched with Get again
 * afterwards. Parsing and text helpers are called directly, without a game.
 */
#include "engine/content/Content.h"
#include "engine/core/Build.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/device/consent/GDPRAgent.h"
#include "game/device/logs/LogUploadCanvas.h"
#include "game/device/logs/LogUploader.h"
#include "game/device/logs/SessionLog.h"
#include "game/device/review/RateUsService.h"
#include "game/device/time/NtpTimeProvider.h"
#include "game/device/time/TimeService.h"
#include "game/device/update/SoftUpdateService.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/states/LobbyState.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/ErrorPopupController.h"
#include "game/ui/popups/ErrorPopupView.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"
#include "sdk/ads/LocalAdSdk.h"
#include "server/Backend.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {
namespace {

using Server::Fault;
using DeviceTest = GameTest;

using GdprAgentTest = EngineTest;

// Outside GDPR regions the player may be tracked whatever the SDK's consent; inside them only with it. An SDK that
// never starts is waited for thirty seconds, after which the player counts as outside.
TEST_F(GdprAgentTest, TrackingNeedsTheSdksConsentOnlyInGdprRegionsAndASilentSdkIsWaitedForAtMost30s) {
    Sdk::LocalAdSdkSettings settings;
    Sdk::LocalAdSdk sdk(settings);
    GDPRAgent agent(sdk);
    const Task<bool> silent = agent.CheckConsentAsync();
    runtime.RunFor(29);
    EXPECT_FALSE(silent.IsDone());
    // With 29 s already gone, the limit of 30 falls within these 5 s. The answer is "no consent",
    // yet tracking is allowed below, because the player counts as outside the regions.
    EXPECT_FALSE(Await(silent, 5));
    EXPECT_EQ(log.Count("[GDPRAgent] Waiting for the ad SDK's initialisation timed out"), 1);
    EXPECT_EQ(log.Count("[GDPRAgent] The ad SDK is still not initialised"), 1);
    EXPECT_TRUE(agent.IsGDPRTrackingAllowed());
    EXPECT_FALSE(agent.IsGdprUser());

    sdk.Initialize({});
    runtime.RunFrame();
    const struct {
        Sdk::ConsentGeography geography;
        bool consent, allowed;
    } cases[] = {{Sdk::ConsentGeography::Gdpr, false, false},
                 {Sdk::ConsentGeography::Gdpr, true, true},
                 {Sdk::ConsentGeography::Other, false, true}};
    for (const auto& c : cases) {
        // The SDK was built on this same settings object and sees the change, so one SDK serves
        // all cases while the agent is new in each.
        settings.geography = c.geography;
        sdk.SetHasUserConsent(c.consent);
        GDPRAgent started(sdk);
        const Task<bool> check = started.CheckConsentAsync();
        runtime.RunFrame();
        ASSERT_TRUE(check.IsDone()) << "no wait for an SDK that has started";
        // The result is the bare consent, not the permission: outside the regions it is false
        // while tracking is allowed.
        EXPECT_EQ(check.Result(), c.consent);
        EXPECT_EQ(started.IsGDPRTrackingAllowed(), c.allowed) << static_cast<int>(c.geography) << c.consent;
        EXPECT_EQ(started.IsGdprUser(), c.geography == Sdk::ConsentGeography::Gdpr);
    }
}

TEST_F(DeviceTest, AGameDrivenAgainstAServerElsewhereAgreesWithItsClockFromTheFirstLaunch) {
    // As `./run server` does, on the machine's time.
    const Server::Backend server({.contentDir = Build::SourceDir() / "content"});
    options.serverUrl = server.Url();
    Boot();
    const TimeService& time = Get<TimeService>();
    EXPECT_TRUE(time.IsTimeValid());
    // This server runs on the machine's time, so the comparison is with SystemUtcNow, not with the
    // UtcNow that the other tests use.
    EXPECT_NEAR((time.GetCurrentTimeUtc() - DateTime::SystemUtcNow()).TotalSeconds(), 0, 60);
}

TEST_F(DeviceTest, TheClockPaysOutEverySecondAndNeverRunsBackwards) {
    Boot();
    auto& time = Get<TimeService>();
    int seconds = 0;
    time.OnSecondPassed.Subscribe(this, [&] { ++seconds; });
    time.AddOffset(TimeSpan::FromDays(2));
    // Two days are 172,800 seconds. One call pays out at most 100,000 of them, and the remaining
    // 72,800 follow in the next frames.
    EXPECT_EQ(seconds, 100'000);
    Game().Wait(0.1);
    EXPECT_NEAR(seconds, 172'800, 1);

    const DateTime reached = time.GetCurrentTimeUtc();
    // Setting the clock back by ten minutes must not show: time goes on from the point reached, 6
    // s later after a wait of 6 s. Only IsTimeValid tells that something is off.
    time.AddOffset(TimeSpan::FromMinutes(-10));
    Game().Wait(6);
    EXPECT_NEAR((time.GetCurrentTimeUtc() - reached).TotalSeconds(), 6, 0.1);
    EXPECT_FALSE(time.IsTimeValid());

    const DateTime registered = time.GetRegistrationDate();
    Game().Restart();
    Game().WaitForBoot();
    EXPECT_EQ(Get<TimeService>().GetRegistrationDate(), registered);
    // The offset outlives the restart. Two days less ten minutes are about 1.99 days, hence the
    // bound of 1.9.
    EXPECT_GT(Get<TimeService>().GetCurrentTimeUtc(), registered.AddDays(1.9));
}

// A last logout saved as the calendar's first instant stands for "never", as an unreadable one or record does: none
// makes the player seem away for two thousand years, and one after the start is no time away either.
TEST_F(DeviceTest, ALastLogoutThatIsNeverOrLaterThanTheStartMeansNoTimeAway) {
    Boot();
    // The third record also holds a cheat offset of about 1e20 ticks, more than 64 bits can take,
    // which must not move the clock.
    for (const std::string record :
         {R"({"lastLogoutUtc":"0001-01-01T00:00:00.0000000Z"})", R"({"lastLogoutUtc":"9999-01-01T00:00:00.0000000Z"})",
          R"({"lastLogoutUtc":"soon","cheatOffsetTicks":"99999999999999999999"})", R"({"lastLogoutUtc":5})", "[]",
          "null", "{"}) {
        // Preferences act on the current runtime, so the game's own has to be made current before
        // the record is written.
        Game().GetRuntime().MakeCurrent();
        Preferences::SetString(TimeSaveManager::PrefsKey, record);
        // The game is killed rather than closed, so that the next launch reads the record as
        // written here.
        Game().KillAndRestart();
        Game().WaitForBoot();
        EXPECT_EQ(Get<TimeService>().GetOfflineDuration(), TimeSpan::Zero()) << record;
        EXPECT_NEAR((Get<TimeService>().GetCurrentTimeUtc() - DateTime::UtcNow()).TotalSeconds(), 0, 60) << record;
    }
}

TEST_F(DeviceTest, TheBootWaitsForATimeSourceAndTakesEither) {
    // The fault is set right after the launch, before any time source can answer, so the first
    // race is lost by all of them.
    Launch().EmbeddedServer().SetFault({.kind = Fault::Kind::Down});
    Game().WaitUntil([&] { return GameLog().Has("all time providers failed"); }, "a lost race");
    // This fault replaces the first one and touches a single path, so the web source still fails
    // while NTP recovers and wins the retry.
    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::Garbage, .pathPrefix = "/generate_204"});
    Game().WaitForBoot();
    EXPECT_EQ(Get<TimeService>().Source(), "ntp_retry");
    EXPECT_NEAR((Get<TimeService>().GetCurrentTimeUtc() - DateTime::UtcNow()).TotalSeconds(), 0, 0.2);
    for (const char* complaint : {"Unusable NTP reply.", "provider 'google' failed", "no parseable date header"})
        EXPECT_TRUE(GameLog().Has(complaint)) << complaint;
}

TEST_F(DeviceTest, LosingTheNetworkBlocksTheGameUntilItReturns) {
    BootToLobby();
    Game().SetNetwork(false);
    Game().WaitFor("OkButton", 3);
    // The button does not close the popup while the network is away: it is still there 2 s later
    // and the lobby cannot be reached.
    Game().Tap("OkButton");
    Game().Wait(2);
    EXPECT_TRUE(Game().IsVisible("\"No internet connection\""));
    EXPECT_TRUE(GameLog().Has("[OfflineBlocker] No internet connection (reachability=NotReachable, failedPings="));
    EXPECT_FALSE(Game().CanTap("StartButton"));

    Game().SetNetwork(true);
    // The block ends only after the service has noticed the network itself, which may take some
    // seconds, so the test waits for that and not for a frame.
    Await(Get<OfflineBlocker>().WaitUntilOnlineAsync(), 6);
    Game().WaitFor("StartButton", 1);
    EXPECT_EQ(JournalEvents("no_internet_popup_shown").at(0)["params"]["reason"], "no_network");
}

/// The developer's switch blocks as a lost network does, and tells it so.
TEST_F(DeviceTest, ASimulatedLossOfTheNetworkBlocksAsARealOne) {
    BootToLobby();
    // The switch is static and stays on until it is turned off, so the block lasts until the
    // second call below.
    OfflineBlocker::SetSimulateNoNetwork(true);
    Game().WaitUntil([&] { return Get<OfflineBlocker>().IsBlocking(); }, "a block", 3);
    Game().Wait(1);
    EXPECT_TRUE(Game().IsVisible("\"No internet connection\""));
    EXPECT_EQ(JournalEvents("no_internet_popup_shown").at(0)["params"]["reason"], "no_network");

    OfflineBlocker::SetSimulateNoNetwork(false);
    Await(Get<OfflineBlocker>().WaitUntilOnlineAsync(), 6);
    Game().WaitFor("StartButton", 1);
}

TEST_F(DeviceTest, ABlockThatCannotShowItsPopupStillEnds) {
    BootToLobby();
    // A part that does not exist makes the building of the popup fail.
    Content::Provide("ui/popups/ErrorPopup", ParseJson(R"({"NoSuchPart": {}})"));
    Game().SetNetwork(false);
    Game().WaitUntil([&] { return GameLog().Has("NoSuchPart"); }, "a popup that fails");
    Game().Wait(0.1);
    // The network is still away here. A block without a popup would lock the player out with
    // nothing on the screen, so it ends with the failure.
    EXPECT_FALSE(Get<OfflineBlocker>().IsBlocking());

    Game().SetNetwork(true);
    Await(Get<OfflineBlocker>().WaitUntilOnlineAsync(), 6);
}

TEST_F(DeviceTest, APlayerWhoMayPlayOfflineStartsWithoutANetwork) {
    BootToLobby();
    Get<UserService>().Data().NoAdsPlayOffline = true;
    // The permission must be saved, since the next launch has to find it without a network.
    Get<UserService>().Save();
    Game().SetNetwork(false);
    Game().Restart();
    Game().WaitFor("StartButton");
    EXPECT_TRUE(Get<OfflineBlocker>().PlaysOffline());
    // Without a server the clock starts on the device's time. Once the network is back a better
    // source replaces it, and its name gets the suffix "_late".
    EXPECT_EQ(Get<TimeService>().Source(), "device");
    Game().SetNetwork(true);
    Game().Wait(3);
    EXPECT_TRUE(Get<TimeService>().Source().ends_with("_late"));
}

/// A new player pointed at a server that nobody answers on starts on the device's clock and plays offline, and what
/// needs the server says that it is the game's server, not the network, that is missing.
TEST_F(DeviceTest, ANewPlayerAgainstAServerThatIsNotThereStartsAndPlaysOffline) {
    options.serverUrl = "http://127.0.0.1:9";
    LaunchAsReturningPlayer();
    Game().WaitForState("LobbyState", 60);
    EXPECT_EQ(Get<TimeService>().Source(), "device");
    EXPECT_TRUE(GameLog().Has("The game's server gave no time"));
    Game().WaitUntil([&] { return Get<OfflineBlocker>().PlaysOffline(); }, "offline play", 30);
    Game().Wait(3);
    // The two questions differ: the network is there, so the game is not offline, but it plays
    // offline because its server is missing. That is why no network popup may show and the locked
    // feature names the server.
    EXPECT_FALSE(Get<OfflineBlocker>().IsOffline());
    EXPECT_FALSE(Game().IsVisible("\"No internet connection\""));
    EXPECT_EQ(Game().State(), "LobbyState") << Game().Dump().dump();
    Get<OfflinePlay>().ShowFeatureLocked();
    Game().Wait(0.1);
    EXPECT_TRUE(Game().IsVisible("\"The game's server cannot be reached\""));
    for (const char* complaint : {"all time providers failed", "provider 'google' failed", "FAIL: Connection refused"})
        EXPECT_TRUE(GameLog().Has(complaint)) << complaint;
}

TEST_F(DeviceTest, TermsAndAnUpdatePromptStandOverTheLoadingScreen) {
    options.remoteConfig["terms_consent"] = {{"IsEnabled", true}, {"TermsText", "Read {0} and {1}."}};
    options.remoteConfig["project_links"] = {{"TermsOfServiceUrl", "t.example"}, {"PrivacyPolicyUrl", "p.example"}};
    options.remoteConfig["soft_update"] = {{"Enable", true}, {"PopupHeader", " "}, {"Action", "https://a.example"}};
    Launch().Wait(1);
    Game().WaitFor("AcceptButton");
    EXPECT_TRUE(Game().IsVisible("\"Read t.example and p.example.\""));
    // Ending the game with the popup unanswered accepts nothing, so the next launch asks again.
    Game().KillAndRestart();
    Game().WaitFor("AcceptButton");
    Game().Tap("AcceptButton");

    // The update prompt comes after the terms. Its button opens the address and leaves the prompt
    // standing, and the blank header from the settings is replaced by "Oops".
    Game().WaitFor("OkButton");
    Game().Tap("OkButton");
    EXPECT_EQ(Preferences::GetInt("wasPrivacyTermsAccepted"), 1);
    EXPECT_TRUE(Game().IsVisible("\"Oops\""));
    EXPECT_EQ(Application::Current().OpenedUrls(), std::vector<std::string>{"https://a.example"});
    // No state has been entered yet: the boot waits behind the prompt until it is closed.
    EXPECT_EQ(Game().State(), "");
    Game().Tap("CloseButton");
    Game().WaitUntil([&] { return !Game().State().empty(); }, "the first state");
}

// The message popup's modes: plain closes from its button and its close buttons; an update prompt that closes runs its
// action and stays; a blocking one runs its action, if any, and only its caller closes it, in front of everything.
TEST_F(DeviceTest, TheMessagePopupClosesRunsItsActionOrBlocksAsConfigured) {
    BootToLobby();
    Game().Wait(1);
    enum class Mode { Plain, Update, Blocking, SilentUpdate };
    // The flags are what the test expects of each mode: whether the main button closes the popup,
    // whether its action runs, whether the close button closes it, and whether the main button
    // shows at all.
    struct Case {
        Mode mode;
        bool buttonCloses, actionRuns, closeButtonCloses, buttonShown;
    };
    for (const Case& c :
         {Case{Mode::Plain, true, false, true, true}, Case{Mode::Update, false, true, true, true},
          Case{Mode::Blocking, false, true, false, true}, Case{Mode::SilentUpdate, false, false, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        int runs = 0;
        const auto action = [&runs] { ++runs; };
        auto& popups = Get<PopupService>();
        // The popup is prepared first and opened only after it has been configured. The handle is
        // the caller's side, which can close the popup in any mode.
        const auto [handle, popup] = popups.PrepareModal<ErrorPopupController>();
        switch (c.mode) {
        case Mode::Plain: popup->Configure("Note", "Plain words.", "Ok"); break;
        case Mode::Update: popup->ConfigureUpdate("Note", "Update words.", "Go", true, true, action); break;
        case Mode::Blocking: popup->ConfigureBlocking("Note", "Blocking words.", "Retry", action); break;
        // With both flags false there is neither a main button nor a close button, so the action
        // cannot run and only the handle ends the popup.
        case Mode::SilentUpdate: popup->ConfigureUpdate("Note", "Silent words.", "Go", false, false, action); break;
        }
        popups.OpenPreparedModal(popup).Forget();
        Game().WaitFor("\"Note\"");
        Game().Wait(1);
        EXPECT_EQ(Game().IsVisible("OkButton"), c.buttonShown);
        if (c.buttonShown) {
            Game().Tap("OkButton");
            Game().Wait(1);
        }
        EXPECT_EQ(runs, c.actionRuns ? 1 : 0);
        EXPECT_EQ(handle.IsClosed(), c.buttonCloses);
        // Plain has closed by its main button already, so the close button is tried only on the
        // modes that stay.
        if (!handle.IsClosed()) {
            EXPECT_EQ(Game().IsVisible("CloseButton"), c.closeButtonCloses);
            if (c.closeButtonCloses) Game().Tap("CloseButton");
            Game().Wait(1);
            EXPECT_EQ(handle.IsClosed(), c.closeButtonCloses);
        }
        // The modes that the player cannot close leave the layers for a canvas of their own. It
        // sorts in front and takes the loading layer's reference size, so the popup keeps its
        // scale.
        if (c.mode == Mode::Blocking || c.mode == Mode::SilentUpdate) {
            const auto* canvas = popup->GetNode().Get<Canvas>();
            ASSERT_NE(canvas, nullptr);
            EXPECT_EQ(popup->GetNode().ParentPointer(), nullptr) << "lifted out of the layers";
            EXPECT_EQ(canvas->sortingOrder, ErrorPopupView::BlockingSortingOrder);
            const Ref<Node> loading = Get<UILayerProvider>().GetLayer(UILayerType::Preloader);
            EXPECT_EQ(canvas->referenceSize, UiRect::Of(*loading).RootCanvas()->referenceSize);
            handle.Close();
            Game().WaitUntil([&] { return handle.IsClosed(); }, "the caller's close");
        }
        // All modes use the same header, so the old popup has to be gone before the next round
        // looks for "Note".
        Game().WaitUntil([&] { return !Game().IsVisible("\"Note\""); }, "the popup to go");
    }
}

// A developer's preview of the prompt stands over the game, not behind it on the loading screen's layer; asking for it
// again while it is up, with or without its cross, does not stack a second copy, and once it has closed it opens again.
TEST_F(DeviceTest, ThePreviewOfTheUpdatePromptStandsOverTheGameOnce) {
    BootToLobby();
    auto& service = Get<SoftUpdateService>();
    // The second round shows that a closed prompt can be opened again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        service.DevShow(true);
        Game().WaitFor("\"Oops\"");
        service.DevShow(false);
        service.DevShow(true);
        // Two seconds give a second copy time to appear before the count.
        Game().Wait(2);
        const std::vector<ErrorPopupController*> popups = Scene::Current().FindAll<ErrorPopupController>();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->GetNode().Parent(), Get<UILayerProvider>().GetLayer(UILayerType::Modal));
        // The prompt on the screen is the one from the first call, so its cross is there although
        // a later call asked for none.
        Game().WaitFor("CloseButton");
        Game().Tap("CloseButton");
        Game().WaitUntil([&] { return Scene::Current().FindAll<ErrorPopupController>().empty(); },
                         "the prompt to close");
        EXPECT_EQ(Game().State(), "LobbyState");
    }
}

TEST_F(DeviceTest, TermsThatCouldNotBeShownAreAskedAgain) {
    options.remoteConfig["terms_consent"]["IsEnabled"] = true;
    Launch();
    // Replaced after the launch but before the boot gets to the terms. The boot goes on past the
    // popup that fails, but must not store an acceptance.
    Content::Provide("ui/popups/AcceptTermsPopup", ParseJson(R"({"NoSuchPart": {}})"));
    Game().WaitForBoot();
    EXPECT_TRUE(GameLog().Has("NoSuchPart"));
    EXPECT_FALSE(GameLog().Has("Terms accepted."));
    EXPECT_EQ(Preferences::GetInt("wasPrivacyTermsAccepted"), 0);

    Game().Restart();
    // The replaced document does not outlive the restart, so this time the real popup can ask.
    Game().WaitFor("AcceptButton");
}

TEST_F(DeviceTest, TheRatingIsAskedForOnceInTheLobbyAfterAFlight) {
    // Level 0 lets a new player's pig card qualify at once.
    options.remoteConfig["rate_us"]["OnPigCardLevelAchieved"] = 0;
    BootToLobby();
    Get<RateUsService>().OnFlightResultShown();
    for (int launch = 0; launch < 2; ++launch) {
        Game().Restart();
        Game().WaitFor("StartButton");
        Game().Wait(2);
        Get<RateUsService>().OnFlightResultShown();
        // The journal keeps its events over the restarts, so a second prompt in either launch
        // would make this 2.
        ASSERT_EQ(JournalEvents("rate_us_closed").size(), 1u);
    }
}

// After an upgrade that brings the pig card to its level, the prompt waits for the pig's rebuild and asks in the lobby;
// a player who leaves the lobby first is not asked, and nothing is kept, so the next pig upgrade tries again. Another
// card never asks.
TEST_F(DeviceTest, TheRatingIsAskedForWhenAnUpgradeInTheLobbyBringsThePigCardToItsLevel) {
    options.remoteConfig["rate_us"] = {{"Enabled", true}, {"OnPigCardLevelAchieved", 10}, {"Moment", 1}};
    BootToLobby();
    auto& upgrades = Get<UpgradeController>();
    // One level below the required 10, so the first pig upgrade reaches it and the second, after
    // the return to the lobby, goes to 11, the level in the journal. The coins are there so that
    // no upgrade fails on its price.
    upgrades.SetAllUpgradeLevels(9);
    Get<CurrencyService>().SetBalance(Currency::Coins, 1e9);
    const auto& pig = *upgrades.GetTrackByCategory(UpgradeCategory::Pig);
    ASSERT_TRUE(upgrades.TryUpgrade(*upgrades.GetTrackByCategory(UpgradeCategory::Slingshot)));
    Game().Wait(4);
    EXPECT_TRUE(JournalEvents("rate_us_requested").empty()) << "not the pig's card";

    ASSERT_TRUE(upgrades.TryUpgrade(pig));
    // Leaves at once, while the feedback of the upgrade is still running.
    Game().Tap("StartButton");
    Game().WaitForState("LaunchState");
    Game().Wait(4);
    EXPECT_TRUE(
        GameLog().Has("[RateUs] Left the lobby before the upgrade feedback ended — the next pig upgrade retries."));
    EXPECT_TRUE(JournalEvents("rate_us_requested").empty());
    // The abandoned attempt has not used up the single request.
    EXPECT_TRUE(Get<RateUsService>().CanRequest());

    Get<GameStateMachine>().ChangeStateAsync<LobbyState>().Forget();
    Game().WaitFor("StartButton");
    Game().Wait(1);
    ASSERT_TRUE(upgrades.TryUpgrade(pig));
    // The wait covers the pig's rebuild, after which the prompt comes.
    Game().Wait(4);
    const std::vector<Json> asked = JournalEvents("rate_us_requested");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["params"]["rateUsMoment"], "1");
    EXPECT_EQ(asked[0]["params"]["cardLevel"], "11");
    EXPECT_TRUE(
        GameLog().Has("[RateUs] Requesting the store rating prompt (moment AfterCardUpgrade, pig card level 11)."));
    const std::vector<Json> closed = JournalEvents("rate_us_closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["params"]["result"], "completed");
    EXPECT_EQ(closed[0]["params"]["errorCode"], "NoError");
    EXPECT_FALSE(Get<RateUsService>().CanRequest()) << "asked once, ever";
}

// The moment decides which flight result asks: that moment's at once, another's never; one unknown keeps it off.
struct RatingMoment {
    int moment;
    size_t asked;
    // False for two reasons: the request has been used up, or the moment is unknown and the prompt
    // is off.
    bool canRequest;
};
class RatingMomentTest : public GameTest, public testing::WithParamInterface<RatingMoment> {};

TEST_P(RatingMomentTest, OnlyTheRatingsOwnMomentAsksAfterAFlightResult) {
    const RatingMoment c = GetParam();
    // Level 0 leaves the moment as the one condition that differs between the cases.
    options.remoteConfig["rate_us"] = {{"Enabled", true}, {"OnPigCardLevelAchieved", 0}, {"Moment", c.moment}};
    Boot();
    if (c.moment == 7) EXPECT_TRUE(GameLog().Has("[RateUs] Unknown rateUsMoment 7 — the prompt is off."));
    Get<RateUsService>().OnFlightResultShown();
    Game().Wait(2);
    EXPECT_EQ(JournalEvents("rate_us_requested").size(), c.asked);
    EXPECT_EQ(Get<RateUsService>().CanRequest(), c.canRequest);
}

INSTANTIATE_TEST_SUITE_P(Moments, RatingMomentTest,
                         testing::Values(RatingMoment{2, 1, false}, RatingMoment{1, 0, true},
                                         RatingMoment{7, 0, false}),
                         [](const auto& info) { return "Moment" + std::to_string(info.param.moment); });

TEST_F(DeviceTest, TheHiddenGestureUploadsTheLogNewestFirst) {
    // Three taps make the gesture, as many as the helper below sends.
    options.remoteConfig["session_logs"]["RequiredTapsCount"] = 3;
    BootToLobby();
    Log::Info("older");
    Log::Warning("newer");
    const auto gesture = [&] {
        for (int tap = 0; tap < 3; ++tap)
            Game().Tap("LogUploadButton");
    };
    gesture();
    Game().WaitFor("CopyInfoButton");
    Game().Tap("CopyInfoButton");
    EXPECT_TRUE(Application::Current().Clipboard().ends_with(Get<UserService>().UserId()));

    const std::filesystem::directory_iterator stored(Game().DataDir() / "server/support-logs");
    const std::string report = Files::Read(stored->path()).value();
    EXPECT_TRUE(report.starts_with("=== LOG UPLOAD REPORT ==="));
    // Newest first: the warning was logged last and stands before the older entry.
    EXPECT_LT(report.find("[Warning] newer"), report.find("older"));

    Game().Tap("SuccessPanel/CloseButton");
    gesture();
    // A second gesture soon after an upload is refused with a waiting time instead of sending
    // again.
    EXPECT_TRUE(Game().IsVisible("\"Try again in\""));

    // The limit works on the file when it is next written, about once a second, hence the wait of
    // 1.1 s. The cut falls between entries, so the file still begins with the bracket of a
    // timestamp.
    Get<SessionLog>().SetMaxBytes(1000);
    Log::Info("the last");
    Game().Wait(1.1);
    const std::string kept = Files::Read(Files::DataPath("session_log.txt")).value();
    EXPECT_TRUE(kept.size() <= 1000 && kept.starts_with('['));

    // An entry longer than the half that is kept loses its beginning, not itself.
    Log::Info("{}", std::string(800, 'z'));
    Game().Wait(1.1);
    const std::string cut = Files::Read(Files::DataPath("session_log.txt")).value();
    // Half of the limit is 500 bytes, less than the 800 letters of this entry, so its end is kept
    // and fills the file.
    EXPECT_TRUE(cut.size() <= 500 && cut.ends_with(std::string(200, 'z') + "\n")) << cut.size();
}

TEST_F(DeviceTest, SupportIsSentTheLogOnceAMinuteAndGetsItsIdFromTheClipboard) {
    BootToLobby();
    auto& logs = Get<LogUploadCanvas>();
    // The task is not awaited yet, so that the collecting panel can be seen while the upload runs.
    auto sending = logs.SendLogsForSupportAsync();
    EXPECT_TRUE(Game().IsVisible("\"Collecting logs...\""));
    const std::optional<std::string> id = Await(std::move(sending));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 14u);
    EXPECT_EQ(Application::Current().Clipboard(), "LogId: " + *id + ", UserId: " + Get<UserService>().UserId());
    EXPECT_TRUE(Game().IsVisible("\"Logs Sent\n" + *id + "\""));

    Game().Tap("SuccessPanel/CloseButton");
    // Emptied so that the second call must be the one that fills it again.
    Application::Current().SetClipboard("");
    EXPECT_EQ(Await(logs.SendLogsForSupportAsync()), id) << "within the minute, the last id again";
    EXPECT_TRUE(Application::Current().Clipboard().starts_with("LogId: " + *id));
    const auto stored = std::filesystem::directory_iterator(Game().DataDir() / "server/support-logs");
    // One stored file shows that the second call sent nothing and only repeated the id.
    EXPECT_EQ(std::distance(begin(stored), end(stored)), 1);
}

TEST_F(DeviceTest, TheLogIsCutOnlyOnceItIsLongerThanItsLimit) {
    BootToLobby();
    const std::filesystem::path path = Files::DataPath("session_log.txt");
    // Raising the pause event makes the log write its entries out at once, so the file's size can
    // be read without waiting.
    const auto drain = [] { Application::Current().OnPause.Raise(true); };
    drain();
    const size_t before = Files::Read(path).value().size();
    // "[yyyy-MM-dd HH:mm:ss] " and the line feed around the message.
    const std::string message(40, 'a');
    // The timestamp in brackets with its space is 22 characters and the line feed one more, so a
    // message of 40 adds 63 bytes and lands exactly on the limit.
    Get<SessionLog>().SetMaxBytes(before + 23 + message.size());
    Log::Info("{}", message);
    drain();
    EXPECT_EQ(Files::Read(path).value().size(), before + 23 + message.size()) << "at the limit, nothing is cut";
    // Any further entry passes the limit, and the file is then cut to half of the limit, not just
    // to the limit.
    Log::Info("b");
    drain();
    EXPECT_LE(Files::Read(path).value().size(), (before + 23 + message.size()) / 2) << "over it, the newest half stays";
}

TEST(SessionLog, ReversedEntriesKeepTheirLinesAndBlankLines) {
    // An entry begins at a line with a bracket and takes the following lines with it, blank ones
    // too; "torn" belongs to no entry and is dropped. Entries are joined by one line feed, so the
    // blank lines in the result come from the entries' own trailing ones.
    EXPECT_EQ(SessionLog::ReverseLogEntries("torn\n[1] a\n[2] b\ntrace\n\n[3] c\ntrace\n\n"),
              "[3] c\ntrace\n\n\n[2] b\ntrace\n\n[1] a");
    EXPECT_EQ(SessionLog::ReverseLogEntries("[1] a\n[2] b\n"), "[2] b\n\n[1] a");
    EXPECT_EQ(SessionLog::ReverseLogEntries("no entry\n"), "");
}

TEST(LogUploader, ReadsTheUploadAddressWithItsEscapes) {
    for (const auto& [reply, url] : std::initializer_list<std::pair<const char*, const char*>>{
             {R"({"uploadUrl": "http:\/\/h\/put?a=1\u0026b=2"})", "http://h/put?a=1&b=2"},
             {R"({"other": "uploadUrl", "uploadUrl": "x"})", "x"},
             {R"({"uploadUrl": 7})", ""},
             {R"({"uploadUrl": "http://h)", ""},
             {"", ""}})
        EXPECT_EQ(LogUploader::ParseUploadUrl(reply), url) << reply;
}

TEST(NtpTimeProvider, ReadsOnlyASynchronisedServersReply) {
    std::vector<uint8_t> good(48);
    // An NTP header: no leap warning, version 4, mode 4 for a server, then stratum 2. The transmit
    // time begins at byte 40 with whole seconds and continues at byte 44 with the fraction.
    good[0] = 0x24;
    good[1] = 2;
    good[40] = good[44] = 0x80;
    EXPECT_TRUE(NtpTimeProvider::IsUsableReply(good));
    // The top bit of the seconds is 2^31 seconds after the start of 1900, which falls in January
    // 1968, and the top bit of the fraction is half a second.
    EXPECT_EQ(NtpTimeProvider::ReadNtpTimestamp(good, 40), DateTime(1968, 1, 20, 3, 14, 8).AddSeconds(0.5));
    // The fraction comes to the nearest millisecond: 2^22 of 2^32 is 0.977 ms, 2^21 is 0.488 ms.
    for (const auto& [fraction, milliseconds] : {std::pair<uint8_t, int>{0x40, 1}, {0x20, 0}}) {
        std::vector<uint8_t> reply(48);
        reply[40] = 0x80;
        reply[45] = fraction;
        EXPECT_EQ(NtpTimeProvider::ReadNtpTimestamp(reply, 40),
                  DateTime(1968, 1, 20, 3, 14, 8).AddMilliseconds(milliseconds))
            << int{fraction};
    }
    // Each case spoils one byte of the good reply: a leap indicator of 3 for an unsynchronised
    // clock, mode 5 instead of 4, a stratum of 0 or 16 outside the usable range, and a transmit
    // time without seconds.
    for (const auto& [index, byte] : {std::pair<int, uint8_t>{0, 0xE4}, {0, 0x25}, {1, 0}, {1, 16}, {40, 0}}) {
        std::vector<uint8_t> bad = good;
        bad[index] = byte;
        EXPECT_FALSE(NtpTimeProvider::IsUsableReply(bad)) << index;
    }
}

} // namespace
} // namespace Vostrelin
