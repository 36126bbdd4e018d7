/*
 * Plays the game's advertising from end to end: rewarded videos, interstitials, the coffee break,
 * the banner with the layouts that make room for it, the multiplier bar and the coins offer. Most
 * tests set the remote config, boot, and then alternate taps or direct calls with simulated time,
 * reading the result from balances, the log, the event journals and the marker file. The local ad
 * SDK serves the ads, and its fault field makes loads or shows go wrong. Tests that kill or
 * restart the game fetch their services again afterwards through Get.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/layout/LayoutElement.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/AdService.h"
#include "game/ads/CoffeeBreakPopupController.h"
#include "game/ads/CoffeeBreakPopupView.h"
#include "game/ads/FsAttemptGate.h"
#include "game/ads/NoAdsOffer.h"
#include "game/ads/RvRewardRestoreService.h"
#include "game/ads/banner/BannerAd.h"
#include "game/ads/banner/BannerSafeAreaController.h"
#include "game/ads/interstitials/TamagochiExitInterstitial.h"
#include "game/ads/rv/MultiplierBarWidget.h"
#include "game/common/GameEvents.h"
#include "game/common/ads/AdInProgressMarker.h"
#include "game/common/ads/AppKiller.h"
#include "game/device/time/TimeService.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/RvButton.h"
#include "game/economy/rewards/UpgradeCoinsRvWidget.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/nitro/NitroService.h"
#include "game/levels/LevelController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/popups/PopupService.h"
#include "sdk/ads/HouseAdCard.h"
#include "sdk/ads/LocalAdSdk.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {

class AdsTest : public GameTest {
protected:
    void Start(const char* adSettings = "{}") {
        // The settings have to be in the options before the boot, which reads them.
        options.remoteConfig["ad_settings"] = Json::parse(adSettings);
        BootToLobby();
        // Gives the first ads time to load, since several tests ask for a video straight after
        // Start.
        Game().Wait(1);
    }

    void AddVideoButton() {
        const Ref<Node> layer = Get<UILayerProvider>().GetLayer(UILayerType::Modal);
        // Instantiated through the game's container, so the button is given the game's own
        // services.
        const auto button = Get<Container>().Instantiate<RvButton>(Template("ui/ads/rv_button"), layer);
        button->GetNode().SetName("TestVideo");
        // The callback records each outcome, while the restore info says what a later launch pays
        // if the game dies after the reward is earned: two nitro charges.
        button->Setup(
            RVPlacement::Test, [this](bool rewarded) { outcomes.push_back(rewarded); }, RvRestoreInfo::Nitro(2));
    }

    double Balance(Currency currency) { return Get<CurrencyService>().GetBalance(currency); }

    /// A video button of the lobby's own, and what its reward adds to.
    struct LobbyVideo {
        const char* button;
        // Looks its service up at every call, so it still measures correctly after the game has
        // been restarted.
        std::function<int()> measure;
        int gain;
    };
    /// The lobby with both of its own video buttons showing.
    std::vector<LobbyVideo> BootWithLobbyVideos() {
        // The two charges granted here are the gain listed for StartWithNitro below.
        options.remoteConfig["rv"] = Json::parse(R"({"start_with_nitro": {"from_level": 0, "charges_granted": 2}})");
        BootToLobby();
        Get<TutorialService>().MarkCompleted(TutorialIds::NitroClaim);
        return {
            {"PigCard/Face/VideoButton", [this] { return Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig); },
             1},
            {"StartWithNitro", [this] { return Get<NitroService>().Charges(); }, 2},
        };
    }

    // One entry per finished request of the test's video button, in order; true means that it was
    // rewarded.
    std::vector<bool> outcomes;
};

// The start names the ad units and the app, and the SDK's answer names the geography that decides the consent.
TEST_F(AdsTest, TheSdkStartLogsItsUnitsAndItsAnswer) {
    Start();
    EXPECT_TRUE(Get<AdService>().IsFullyInitialized());
    EXPECT_FALSE(Get<AdService>().IsGdprUser());
    EXPECT_TRUE(GameLog().Has("Ad SDK starting: rewarded unit 'house-rewarded', interstitial unit "
                              "'house-interstitial', app 'com.qv.snoutly'."));
    EXPECT_TRUE(
        GameLog().Has("Ad SDK initialized: success true, country 'US', test mode true, geography Other, GDPR false."));
    EXPECT_TRUE(GameLog().Has("Mediated networks (1, 1 initialized):"));
}

TEST_F(AdsTest, AVideoPaysOnlyWhenWatchedAndASkipitSkipsIt) {
    // The last expectation counts AdImpression events, which this setting turns on. It has to be
    // there before Start boots the game.
    options.remoteConfig["meta_app_events"] = Json::parse(R"({"ad_impression": true})");
    Start();
    int impressions = 0;
    Get<AdRevenueJournal>().RevenuePaid.Subscribe(this, [&] { ++impressions; });
    AddVideoButton();
    Game().Tap("TestVideo");
    Game().WaitFor("CloseAd");
    // The game's clock stands still while the ad is up.
    EXPECT_EQ(Time::Scale(), 0);
    const auto cards = Scene::Current().FindAll<Sdk::HouseAdCard>();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_LT(cards[0]->GetNode().FindDescendant("Fill")->Require<Image>().FillAmount(), 0.1f); // Already drawn.
    // Nobody taps: the video plays to its end and closes by itself within this wait, and the clock
    // runs again.
    Game().Wait(7);
    EXPECT_EQ(Time::Scale(), 1);

    Game().Tap("TestVideo");
    Game().WaitFor("CloseAd");
    // Closed as soon as the button appears, well before the end, so this second video gives the
    // false among the outcomes.
    Game().Tap("CloseAd");
    Game().Wait(3);

    Get<CurrencyService>().Add(Currency::Skipits, 1);
    // With a Skipit in hand the tap is rewarded without a video, hence three outcomes but two
    // impressions.
    Game().Tap("TestVideo");
    Game().Wait(0.2);
    EXPECT_EQ(outcomes, (std::vector{true, false, true}));
    EXPECT_EQ(Balance(Currency::Skipits), 0);
    EXPECT_EQ(impressions, 2);
    // Each impression once in the journal, and once at each of those who count revenue.
    EXPECT_EQ(JournalCalls("impression", "attribution.jsonl").size(), 2u);
    EXPECT_EQ(JournalEvents("ImpressionLevelAdRevenue", "short_video_events.jsonl").size(), 2u);
    EXPECT_EQ(JournalEvents("AdImpression", "social_events.jsonl").size(), 2u);
}

// A button that pays its reward itself pays it while the video's marker still says that it was earned, so that a kill
// before that write leaves it to the next launch; a Skipit pays it in the write that spends the Skipit.
// Without an ad service the button shows its disabled look, and a tap, override or not, only warns.
TEST_F(AdsTest, AVideoButtonWithoutAnAdServiceWarnsOnATapAndRunsNothing) {
    Start();
    Container bare;
    // A shared_ptr made from an empty owner points at the game's service without owning it, so the
    // service survives when the bare container goes away.
    bare.Instance(std::shared_ptr<CurrencyService>(std::shared_ptr<void>{}, &Get<CurrencyService>()));
    bare.Instance(std::shared_ptr<TimeService>(std::shared_ptr<void>{}, &Get<TimeService>()));
    const Ref<Node> layer = Get<UILayerProvider>().GetLayer(UILayerType::Modal);
    const auto button = bare.Instantiate<RvButton>(Template("ui/ads/rv_button"), layer);
    button->GetNode().SetName("TestVideo");
    button->Setup(RVPlacement::Test, [this](bool rewarded) { outcomes.push_back(rewarded); });
    int overrides = 0;
    // Counts its runs, so the test can tell that the missing service is noticed before the
    // override gets its turn.
    button->SetClickOverride([&]() -> Task<bool> {
        ++overrides;
        co_return true;
    });
    EXPECT_FALSE(button->IsInDisabledState());
    EXPECT_FALSE(button->Button().IsInteractable());
    // The event is raised directly, because the button is not interactable and an ordinary tap
    // would not get through.
    button->Button().clicked.Raise();
    Game().Wait(0.2);
    EXPECT_TRUE(GameLog().Has("[RvButton] AdService is not injected."));
    EXPECT_EQ(overrides, 0);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(AdsTest, AButtonThatPaysItsRewardPaysItWhileTheVideosMarkerStands) {
    Start();
    AddVideoButton();
    std::vector<bool> marked;
    // Runs at the moment the reward is paid and reads the marker from disk right then. A missing
    // file counts as false.
    Game().Find("TestVideo").front()->Get<RvButton>()->SetEarn([&] {
        const std::optional<std::string> text = Files::Read(Files::DataPath(AdInProgressMarker::FileName));
        marked.push_back(text && FromJsonText<AdInProgressMarker::Record>(*text).Rewarded);
    });
    Game().Tap("TestVideo");
    Game().WaitFor("CloseAd");
    Game().Wait(7);
    EXPECT_EQ(marked, std::vector{true});
    // Closing the video removes the marker, so the next launch has nothing to restore.
    EXPECT_FALSE(std::filesystem::exists(Files::DataPath(AdInProgressMarker::FileName)));

    Get<CurrencyService>().Add(Currency::Skipits, 1);
    int writes = 0;
    // The counter starts at 0 and 0 < 0 is false, so this gate refuses the very first write and
    // those after it. The Skipit was added before the gate went up.
    Preferences::SetWriteGate([&] { return writes++ < 0; }); // a kill at the Skipit's write
    Game().Tap("TestVideo");
    Game().Wait(0.2);
    EXPECT_EQ(marked, (std::vector{true, false})) << "paid within the Skipit's write, with no video";
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_EQ(Balance(Currency::Skipits), 1) << "neither the Skipit nor what it paid reached the disk";
}

TEST_F(AdsTest, VideosComeBackAfterLoadsFail) {
    Start();
    Sdk::HouseFullScreenAds& videos = Get<Sdk::LocalAdSdk>().Rewarded();
    // One video is already loaded, so the first show below still succeeds; the fault strikes the
    // reload that follows it.
    videos.fault = Sdk::AdFault::NoFill;
    EXPECT_TRUE(Await(Get<AdService>().ShowRvAsync(RVPlacement::Test)));
    Game().Wait(4);
    EXPECT_FALSE(Await(Get<AdService>().ShowRvAsync(RVPlacement::Test)));
    EXPECT_TRUE(GameLog().Has("Networks (1):\n  • House [waterfall] state=FailedToLoad latencyMs="));
    videos.fault = Sdk::AdFault::None;
    // Long enough for a retry to come round and load a video now that the fault is gone.
    Game().Wait(5);
    EXPECT_TRUE(Get<AdService>().CanShowRv());
}

// The provider keeps only its own unit loaded: what the SDK reports of another unit changes nothing.
TEST_F(AdsTest, VideosIgnoreWhatTheSdkReportsOfAnotherAdUnit) {
    Start();
    Sdk::HouseFullScreenAds& videos = Get<Sdk::LocalAdSdk>().Rewarded();
    // Taken before the foreign events, so that the game's own loads do not spoil the comparison.
    const int loaded = GameLog().Count("RV loaded. Network=");
    videos.LoadFailed.Raise({"another-unit", Sdk::AdError::NoFill, "NoFill", "No fill.", 5});
    videos.Loaded.Raise({"another-unit", "REWARDED", "Elsewhere"});
    // Gives a reload that was wrongly scheduled by the foreign failure time to show itself.
    Game().Wait(5);
    EXPECT_TRUE(JournalEvents("max_rv_load_failed").empty());
    EXPECT_FALSE(GameLog().Has("RV load failed"));
    EXPECT_EQ(GameLog().Count("RV loaded. Network="), loaded);
}

// Whether the display fails or the ad expires in its place, the video pays nothing, and is offered again.
TEST_F(AdsTest, AVideoThatCannotBeShownPaysNothing) {
    Start();
    Sdk::HouseFullScreenAds& videos = Get<Sdk::LocalAdSdk>().Rewarded();
    for (const Sdk::AdFault fault : {Sdk::AdFault::DisplayFails, Sdk::AdFault::ExpiresOnShow}) {
        SCOPED_TRACE(EnumName(fault));
        // The turn before used up its video, so the next one has to be loaded before a fault is
        // set.
        Game().WaitUntil([&] { return Get<AdService>().CanShowRv(); }, "a video", 10);
        videos.fault = fault;
        const double skipits = Balance(Currency::Skipits);
        EXPECT_FALSE(Await(Get<AdService>().ShowRvAsync(RVPlacement::Test), 30));
        EXPECT_EQ(Time::Scale(), 1);
        EXPECT_EQ(Balance(Currency::Skipits), skipits);
        // A marker left behind would make the next launch believe that an ad had been cut short.
        EXPECT_FALSE(std::filesystem::exists(Files::DataPath("ad_in_progress.json")));
        videos.fault = Sdk::AdFault::None;
    }
    // One line for two faults: an ad that expires as it is shown does not count as a failed
    // display.
    EXPECT_EQ(GameLog().Count("Ad display failed."), 1);
}

TEST_F(AdsTest, TheKillSwitchIsSpentAsTheVideoIsAskedForEvenWhenItsDisplayFails) {
    Start();
    AdService& ads = Get<AdService>();
    int kills = 0;
    // The real exit would end the test process, so it is swapped for a counter. The scope guard
    // puts it back even if the test leaves early.
    const auto exitProcess = std::exchange(AppKiller::exitProcess, [&] { ++kills; });
    const ScopeExit restore([&] { AppKiller::exitProcess = exitProcess; });
    Game().WaitUntil([&] { return ads.CanShowRv(); }, "a video", 10);
    Get<Sdk::LocalAdSdk>().Rewarded().fault = Sdk::AdFault::DisplayFails;
    ads.KillAppDuringNextAd = true;
    // The call runs up to its first wait before it returns, which is why the switch can be checked
    // on the next line.
    const Task<bool> shown = ads.ShowRvAsync(RVPlacement::Test);
    EXPECT_FALSE(ads.KillAppDuringNextAd) << "cleared before the kill is scheduled";
    EXPECT_TRUE(GameLog().Has("Cheat: killing the app 5000 ms into the rewarded video."));
    EXPECT_FALSE(Await(shown, 30));
    // The kill is due 5 s after the request. It stays scheduled although the display failed, so
    // this wait sees it happen.
    Game().Wait(5.5);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(GameLog().Count("Ad display failed."), 1);
    Get<Sdk::LocalAdSdk>().Rewarded().fault = Sdk::AdFault::None;
}

// The kill waits for a video's reward to be on file: a reward heard with no video on screen, or during a break,
// leaves the switch on.
TEST_F(AdsTest, TheKillAtTheNextRewardComesOnlyOnceAVideosRewardIsOnFile) {
    Start();
    AdInProgressMarker& marker = Get<AdInProgressMarker>();
    std::vector<bool> rewardedOnFile;
    const auto exitProcess = std::exchange(AppKiller::exitProcess, [&] {
        // Reading the file inside the exit itself proves the order: the reward is already on disk
        // when the kill comes.
        const Json record = ParseJson(Files::Read(Files::DataPath(AdInProgressMarker::FileName)).value_or("null"));
        rewardedOnFile.push_back(record.value("rewarded", false));
    });
    const ScopeExit restore([&] { AppKiller::exitProcess = exitProcess; });
    Get<AdService>().SetKillAppOnNextReward(true);
    // No ad has begun, so this reward belongs to nothing; the next one falls within an
    // interstitial.
    marker.MarkRewarded();
    marker.Begin(AdInProgressMarker::FormatInterstitial, "break");
    marker.MarkRewarded();
    marker.End();
    EXPECT_TRUE(rewardedOnFile.empty());
    EXPECT_TRUE(Get<AdService>().KillAppOnNextReward());

    marker.Begin(AdInProgressMarker::FormatRewarded, "Test");
    // Marked twice to show that a repeated reward brings no second kill.
    marker.MarkRewarded();
    marker.MarkRewarded();
    marker.End();
    EXPECT_EQ(rewardedOnFile, std::vector{true}) << "once, after the write";
    EXPECT_FALSE(Get<AdService>().KillAppOnNextReward());
}

TEST_F(AdsTest, ARewardEarnedBeforeAKillIsRestoredOnce) {
    Start();
    const int before = Get<NitroService>().Charges();
    AddVideoButton();
    Game().Tap("TestVideo");
    // The reward is earned but the ad is still open, so the button's callback has not yet run when
    // the game is killed.
    Game().WaitFor("\"Reward earned!\"");
    Game().KillAndRestart();
    Game().WaitForBoot();
    Game().Wait(2);
    Game().WaitFor("\"Reward restored!\"");
    Game().Wait(3);
    Game().Tap("ClaimButton");
    Game().Wait(4);
    // The two charges come from the restore info given to the button, as its callback died with
    // the first launch.
    EXPECT_EQ(Get<NitroService>().Charges(), before + 2);
    // Finished on return, because the claim has left nothing to restore.
    EXPECT_TRUE(Get<RvRewardRestoreService>().RestoreWhenIdleAsync().IsDone());
    // The impression paid before the kill is counted once, whichever launch delivered it.
    EXPECT_EQ(JournalCalls("impression", "attribution.jsonl").size(), 1u);
}

// A marker left empty by a launch that died as it wrote it is no marker: nothing to read, nothing to warn about.
TEST_F(AdsTest, ABlankMarkerIsRemovedWithoutAWarning) {
    Start();
    // Whitespace and not zero bytes, so the check has to look past blanks and not just at the
    // file's length.
    Files::Write(Files::DataPath(AdInProgressMarker::FileName), " \n");
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_FALSE(Get<AdInProgressMarker>().Previous());
    EXPECT_EQ(GameLog().Count("Could not read the previous marker"), 0);
    EXPECT_FALSE(std::filesystem::exists(Files::DataPath(AdInProgressMarker::FileName)));
}

// The lobby's own video buttons, each killed once its reward was earned: the next launch pays it once.
TEST_F(AdsTest, TheLobbysVideosAreRestoredOnceAfterAKill) {
    // Both buttons are tried in one continuing game, so each turn starts with what the one before
    // it left.
    for (const LobbyVideo& test : BootWithLobbyVideos()) {
        SCOPED_TRACE(test.button);
        Get<CurrencyService>().SetBalance(Currency::Rubies, 0);
        const int before = test.measure();
        Game().WaitFor(test.button, 5);
        Game().Tap(test.button);
        Game().WaitFor("\"Reward earned!\"");
        Game().KillAndRestart();
        Game().WaitForBoot();
        Game().WaitFor("\"Reward restored!\"", 15);
        Game().Wait(3);
        Game().Tap("ClaimButton");
        Game().Wait(4);
        EXPECT_EQ(test.measure(), before + test.gain);

        // Another launch after the claim: neither the popup nor a second payment may come.
        Game().KillAndRestart();
        PlaySteps("lobby");
        Game().Wait(6);
        EXPECT_FALSE(Game().IsVisible("\"Reward restored!\""));
        EXPECT_EQ(test.measure(), before + test.gain);
    }
}

// A Skipit on the lobby's own video buttons pays in the Skipit's write: a kill just after it finds both.
TEST_F(AdsTest, TheLobbysSkipitsPayInTheWriteThatSpendsThem) {
    for (const LobbyVideo& test : BootWithLobbyVideos()) {
        SCOPED_TRACE(test.button);
        Get<CurrencyService>().SetBalance(Currency::Rubies, 0);
        Get<CurrencyService>().SetBalance(Currency::Skipits, 1);
        const int before = test.measure();
        Game().WaitFor(test.button, 5);
        int writes = 0;
        // Writes pass freely while the Skipit is unspent. Once the balance is 0 exactly one more
        // gets through, so the spending and the reward have to share it or the restart shows one
        // without the other.
        Preferences::SetWriteGate([&] { return Balance(Currency::Skipits) > 0 || writes++ < 1; });
        Game().Tap(test.button);
        Game().Wait(0.5);
        // Lifted before the restart so that the next launch can save, and because the gate refers
        // to a counter that ends with this turn of the loop.
        Preferences::SetWriteGate({});
        Game().KillAndRestart();
        PlaySteps("lobby");
        EXPECT_EQ(Balance(Currency::Skipits), 0);
        EXPECT_EQ(test.measure(), before + test.gain);
    }
}

TEST_F(AdsTest, BreaksFollowTheirPacingAndPay) {
    Start(R"({"interstitial_enabled": true, "fs_first_ever_delay_seconds": 0, "fs_first_ever_from_attempt": 2,
              "fs_cooldown_attempt": 2, "interstitial_cooldown_seconds": 12})");
    // One finished flight: the attempt is registered first and the gate asked afterwards, so the
    // second flight is the one that reaches the required 2.
    const auto flightEnds = [&] {
        Get<FsAttemptGate>().RegisterAttempt();
        return Get<FsAttemptGate>().TryPass(AdPlacement::InterstitialPlacementCoffeeBreak);
    };
    EXPECT_FALSE(flightEnds());
    ASSERT_TRUE(flightEnds());
    const double before = Balance(Currency::Coins);
    const auto popup = Get<PopupService>().ShowModal<CoffeeBreakPopupController>();
    Game().WaitFor("CloseAd");
    // Nothing is paid while the ad is still on screen.
    EXPECT_EQ(Balance(Currency::Coins), before);
    // The body has grown in, and shrinks away once the break has paid.
    Game().GetRuntime().MakeCurrent();
    const auto* view = Scene::Current().FindFirst<CoffeeBreakPopupView>();
    ASSERT_TRUE(view);
    const Ref<Node> body = view->GetNode().FindDescendant("Frame");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->LocalScale(), VectorOne);
    // Waits for the closing animation to be halfway, which shows that the coins arrive before the
    // popup is gone.
    Game().WaitUntil([&] { return body->LocalScale().x < 0.5f; }, "the body shrinking", 30);
    EXPECT_EQ(Balance(Currency::Coins), before + 300);
    Await(popup.Closed());
    // Checked again after closing, so a second payment at the end would be noticed.
    EXPECT_EQ(Balance(Currency::Coins), before + 300);

    EXPECT_FALSE(Get<AdService>().IsInterstitialAvailable());
    Game().Wait(9);
    // The refusal is for the number of attempts: no time passes before the next call, which
    // succeeds, so the 12 s cooldown is already over here.
    EXPECT_FALSE(flightEnds());
    EXPECT_TRUE(flightEnds());
}

// The three stages of the pacing, across launches: play time in focus before the first interstitial ever, the delay
// from a later session's start, and the cooldown after the last one; a rewarded video holds interstitials back.
TEST_F(AdsTest, InterstitialsArePacedByPlayTimeThenSessionThenCooldown) {
    Start(R"({"interstitial_enabled": true, "fs_first_ever_delay_seconds": 40, "fs_first_delay_seconds": 15,
              "interstitial_cooldown_seconds": 12, "fs_cooldown_after_last_rv_sec": 30})");
    // The task is a temporary of the calling line and lives until this call returns, so waiting
    // for it has to be done in here.
    const auto closeAd = [&](const Task<bool>& shown) {
        Game().WaitFor("CloseAd");
        Game().Tap("CloseAd");
        Game().WaitUntil([&] { return shown.IsDone(); }, "the ad", 30);
        Game().Wait(1);
    };
    const auto interstitial = [&] { closeAd(Get<AdService>().ShowInterstitialAsync("test")); };
    const auto video = [&] { closeAd(Get<AdService>().ShowRvAsync(RVPlacement::Test)); };
    const auto relaunch = [&] {
        Game().Restart();
        PlaySteps("lobby");
    };
    // One action and the answer expected right after it. The steps run in order in one game, each
    // building on the time and the ads of those before.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool offCooldown;
    };
    // Of the 40 s before the first interstitial, 20 are played in the first launch and 25 in the
    // second, so play time must carry over while the 60 s in the background do not count. After
    // the video, 15 s exceed the 12 s cooldown but not the 30 s hold. The last launch waits for
    // its own 15 s delay.
    const std::vector<Step> steps{
        {"first launch, played a while", [&] { Game().Wait(20); }, false},
        {"a minute in the background counts for nothing", [&] { Game().SkipTime(60); }, false},
        {"next launch, barely started", relaunch, false},
        {"played past the first-ever delay", [&] { Game().Wait(25); }, true},
        {"right after the first interstitial", interstitial, false},
        {"the cooldown has passed", [&] { Game().Wait(12); }, true},
        {"a rewarded video was just closed", video, false},
        {"the cooldown has passed but not the video's", [&] { Game().Wait(15); }, false},
        {"the video's hold has passed", [&] { Game().Wait(15); }, true},
        {"a later launch, just started", relaunch, false},
        {"the session's first delay has passed", [&] { Game().Wait(15); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Get<AdService>().IsInterstitialOffCooldown(), step.offCooldown) << step.what;
    }
    EXPECT_TRUE(Get<AdService>().HasEverShownInterstitial());
}

// A caller goes on as soon as the interstitial is displayed, within the SDK's callback, not a frame later.
TEST_F(AdsTest, AnInterstitialShowEndsAsTheAdIsDisplayed) {
    Start(R"({"interstitial_enabled": true, "fs_first_ever_delay_seconds": 0})");
    Sdk::HouseFullScreenAds& breaks = Get<Sdk::LocalAdSdk>().Interstitials();
    Game().WaitUntil([&] { return Get<AdService>().IsInterstitialAvailable(); }, "a loaded interstitial", 10);
    // The SDK reports nothing by itself with this fault, so the test decides when the display
    // event comes.
    breaks.fault = Sdk::AdFault::ShowNeverEnds;
    const Task<bool> shown = Get<AdService>().ShowInterstitialAsync(AdPlacement::InterstitialPlacementTapToContinue);
    ASSERT_FALSE(shown.IsDone());
    // No frame runs between this event and the check below, so the task must finish inside the
    // event.
    breaks.Displayed.Raise({"house-interstitial", "INTER", Sdk::HouseNetwork});
    ASSERT_TRUE(shown.IsDone());
    EXPECT_TRUE(shown.Result());
    breaks.fault = Sdk::AdFault::None;
    // Gives a timeout that was left running the chance to log itself.
    Game().Wait(16);
    EXPECT_FALSE(GameLog().Has("Interstitial show timed out"));
}

// The panel's show ignores the pacing and is told apart by its placement.
TEST_F(AdsTest, TheDevelopersInterstitialSkipsThePacing) {
    Start(R"({"interstitial_enabled": true, "fs_first_ever_delay_seconds": 600})");
    // Asks the SDK itself whether the ad is loaded, apart from the pacing, which stays shut for
    // 600 s here.
    Game().WaitUntil([&] { return Get<Sdk::LocalAdSdk>().Interstitials().IsReady("house-interstitial"); },
                     "a loaded interstitial", 10);
    ASSERT_FALSE(Get<AdService>().IsInterstitialOffCooldown());
    Get<AdService>().ShowInterstitial();
    Game().WaitFor("CloseAd");
    // Read while the ad is still open, as the marker is removed when an ad closes.
    const std::optional<std::string> marker = Files::Read(Files::DataPath(AdInProgressMarker::FileName));
    ASSERT_TRUE(marker);
    EXPECT_EQ(FromJsonText<AdInProgressMarker::Record>(*marker).Placement, AdPlacement::InterstitialPlacementDebug);
    Game().Tap("CloseAd");
    Game().Wait(1);
    // Showing an ad this way does not open the pacing for the ordinary ones.
    EXPECT_FALSE(Get<AdService>().IsInterstitialOffCooldown());
}

// A caller that wanted an interstitial tells why none was ready, once within the cooldown, and never while the
// developer keeps interstitials away.
TEST_F(AdsTest, AnInterstitialNotReadyIsReportedOncePerCooldownAndNotWhileForcedAway) {
    Start(R"({"interstitial_enabled": true, "fs_first_ever_delay_seconds": 0, "interstitial_cooldown_seconds": 12})");
    AdService& ads = Get<AdService>();
    ASSERT_TRUE(ads.IsInterstitialOffCooldown());
    // The pacing is open at this point, so the silence that follows is due to this switch alone.
    ads.SetForceInterstitialUnavailable(true);
    ads.ReportInterstitialNotReady(AdPlacement::InterstitialPlacementCoffeeBreak);
    Game().Wait(0.5);
    EXPECT_TRUE(JournalEvents("fs_not_ready").empty());

    ads.SetForceInterstitialUnavailable(false);
    ads.ReportInterstitialNotReady(AdPlacement::InterstitialPlacementCoffeeBreak);
    // The same call again within the 12 s cooldown; the journal must still hold a single report.
    ads.ReportInterstitialNotReady(AdPlacement::InterstitialPlacementCoffeeBreak);
    Game().Wait(0.5);
    const std::vector<Json> reports = JournalEvents("fs_not_ready");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["params"]["placement"], "coffee_break");
}

// Leaving the pet room waits for the first interstitial's attempts, but for no rule of the session's attempts.
TEST_F(AdsTest, ThePetRoomExitWaitsOnlyForTheFirstEverAttempts) {
    Start(R"({"interstitial_enabled": true, "fs_first_ever_delay_seconds": 0, "fs_first_ever_from_attempt": 2,
              "fs_from_attempt_in_session": 9, "fs_tamagochi_exit_enabled": true, "interstitial_cooldown_seconds": 12})");
    TamagochiExitInterstitial& exit = Get<TamagochiExitInterstitial>();
    Game().WaitUntil([&] { return Get<AdService>().IsInterstitialAvailable(); }, "a loaded interstitial", 10);
    // Nothing is due, so the task is finished on return and the player leaves without a wait.
    const Task<bool> early = exit.ShowIfDueAsync();
    ASSERT_TRUE(early.IsDone());
    EXPECT_FALSE(early.Result()) << "a new player below the first-ever attempts";
    Game().Wait(0.5);
    EXPECT_TRUE(JournalEvents("fs_not_ready").empty()) << "nothing was due";

    // Two attempts satisfy the first-ever rule. They are far below the 9 asked of a session, so
    // the show below proves that this rule is not applied here.
    Get<FsAttemptGate>().RegisterAttempt();
    Get<FsAttemptGate>().RegisterAttempt();
    const Task<bool> shown = exit.ShowIfDueAsync();
    Game().WaitFor("CloseAd");
    Game().Tap("CloseAd");
    Game().WaitUntil([&] { return shown.IsDone(); }, "the ad", 30);
    EXPECT_TRUE(shown.Result());
}

// The break is announced and paid even when its ad never comes, or fails, or hangs until the show gives up.
TEST(AdBreak, ItsCoinsGrowWithTheIncomeMultiplierAndOtherRewardsStand) {
    // No reward in, no reward out.
    EXPECT_EQ(CoffeeBreakPopupController::Inflate(nullptr, 2), nullptr);
    // Fractions are rounded to whole coins with halves going to the even number: 5 * 2.5 = 12.5
    // pays 12, while 7 * 2.5 = 17.5 pays 18.
    const std::tuple<double, double, double> coins[] = {{100, 1.25, 125}, {5, 2.5, 12}, {7, 2.5, 18}, {300, 1, 300}};
    for (const auto& [amount, multiplier, paid] : coins) {
        const RewardPtr inflated = CoffeeBreakPopupController::Inflate(MakeReward(Currency::Coins, amount), multiplier);
        ASSERT_TRUE(inflated && inflated->As<CurrencyReward>());
        EXPECT_EQ(inflated->As<CurrencyReward>()->Amount, paid) << amount << " x " << multiplier;
    }
    const RewardPtr rubies = MakeReward(Currency::Rubies, 3);
    // Compares pointers: a reward that is not coins comes back as the same object.
    EXPECT_EQ(CoffeeBreakPopupController::Inflate(rubies, 2.5), rubies);
}

TEST_F(AdsTest, AnAdBreakPaysWhateverBecomesOfItsAd) {
    Start(R"({"interstitial_enabled": true, "fs_first_ever_delay_seconds": 0, "interstitial_cooldown_seconds": 0})");
    Sdk::HouseFullScreenAds& breaks = Get<Sdk::LocalAdSdk>().Interstitials();
    for (const Sdk::AdFault fault : {Sdk::AdFault::DisplayFails, Sdk::AdFault::ShowNeverEnds, Sdk::AdFault::NoFill}) {
        SCOPED_TRACE(EnumName(fault));
        // The fault is set after the load, so each break starts with an ad ready. The cooldown of
        // 0 lets the turns follow one another.
        Game().WaitUntil([&] { return Get<AdService>().IsInterstitialAvailable(); }, "a loaded break", 10);
        breaks.fault = fault;
        // An empty answer harms loads and not shows, so the ad in stock is used up first; its
        // replacement then fails to load and the break finds none.
        if (fault == Sdk::AdFault::NoFill) Await(Get<AdService>().ShowInterstitialAsync("test"));
        const double before = Balance(Currency::Coins);
        const auto popup = Get<PopupService>().ShowModal<CoffeeBreakPopupController>();
        // The generous limit covers the fault in which the show hangs until it times out.
        Await(popup.Closed(), 30);
        EXPECT_EQ(Balance(Currency::Coins), before + 300);
        EXPECT_EQ(Time::Scale(), 1);
        breaks.fault = Sdk::AdFault::None;
        // Asks for a new ad at once, now without the fault, so the next turn need not wait for a
        // retry.
        Get<Sdk::LocalAdSdk>().Interstitials().Load("house-interstitial");
    }
    EXPECT_EQ(GameLog().Count("Interstitial display failed."), 1);
    EXPECT_EQ(GameLog().Count("Interstitial show timed out"), 1);
    // At least one, as the failing load may be retried while the break is running.
    EXPECT_GE(GameLog().Count("Interstitial load failed"), 1);
}

TEST_F(AdsTest, TakingNoAdsDropsAPendingOfferAndItsWidget) {
    options.remoteConfig["ad_settings"] = Json::parse(R"({"no_ads_popup_enabled": true})");
    Boot();
    // The tests that use this offer stay at the end of the boot and do not enter the lobby.
    auto& offer = Get<NoAdsOffer>();
    offer.MarkShown();
    EXPECT_TRUE(Get<FragmentService>().IsFragmentRegistered(FragmentId::NoAds));
    offer.OnPersonalizationNoAdsOffer(); // Outside the lobby it waits there.
    ASSERT_TRUE(offer.IsPending());

    // The event carries no data, so the flag has to be set before it is raised for listeners to
    // find it.
    Get<UserService>().Data().NoAdsPurchased = true;
    Get<GameEvents>().RaiseNoAdsPurchased();
    EXPECT_FALSE(offer.IsPending());
    EXPECT_FALSE(Get<FragmentService>().IsFragmentRegistered(FragmentId::NoAds));
}

TEST_F(AdsTest, TheInterfaceStaysAboveTheBannerUntilAdsAreRemoved) {
    // The rule for the first city asks for neither time nor flights, so the banner shows at once.
    // The 900 s belong to the rule that starts at level 2.
    Start(
        R"({"banner_config": {"isEnabled": true, "frequency": [{"fromLevel": 1}, {"fromLevel": 2, "show_banner_after_sec_in_session": 900}]}})");
    const UiRect& screens = UiRect::Of(*Get<UILayerProvider>().GetLayer(UILayerType::Screen));
    // The banner's 50 and 8 more make 58, at 3 interface units each: 174.
    EXPECT_NEAR(screens.OffsetMin().y, 3 * (50 + 8), 0.5);
    const Ref<Node> cards = screens.GetNode().FindDescendant("UpgradeCards");
    EXPECT_FLOAT_EQ(cards->LocalScale().x, 0.9f);
    Get<BannerSafeAreaController>().Dispose();
    EXPECT_EQ(screens.OffsetMin().y, 0) << "without the service, the layers reach down to the bottom again";
    Game().Wait(1);
    EXPECT_EQ(screens.OffsetMin().y, 0) << "and it no longer follows the banner";
    Get<UserService>().Data().NoAdsPurchased = true;
    Get<GameEvents>().RaiseNoAdsPurchased();
    Game().Wait(0.1);
    EXPECT_EQ(screens.OffsetMin().y, 0);
    // The cards return from nine tenths to full size although the controller of the layers is
    // already disposed.
    EXPECT_EQ(cards->LocalScale().x, 1);
}

TEST_F(AdsTest, TheBannersGateOpensOnTheRuleOfTheFurthestCity) {
    // City 4 lies below the rule from 5, so the rule from 1 applies, and both of its conditions
    // have to be met.
    Start(R"({"banner_config": {"isEnabled": true, "frequency": [
        {"fromLevel": 1, "show_banner_after_sec_in_session": 60, "show_banner_after_attempts_in_session": 2},
        {"fromLevel": 5}]}})");
    BannerAd& banner = Get<BannerAd>();
    LevelController& levels = Get<LevelController>();
    // Levels count from 0, so this is city 4.
    levels.GameData().currentLevel = 3;
    Game().Wait(61);
    // The time is reached but this is the first of two flights, so the gate stays shut and reports
    // its progress.
    levels.OnFlightCompleted.Raise();
    // Compares the first 18 characters, which end with the leading 6 of the seconds, since their
    // exact number depends on how long the boot took.
    EXPECT_EQ(banner.GateStatus().substr(0, 18), "city 4 (from 1): 6") << banner.GateStatus();
    const float density = Get<Sdk::LocalAdSdk>().Banner().ScreenDensity();
    EXPECT_FLOAT_EQ(banner.GetBannerHeightPx(), 50 * density) << "the usual height before the banner is made";
    levels.OnFlightCompleted.Raise();
    // Checked straight after the second flight: the event opens the gate without a frame in
    // between.
    EXPECT_EQ(banner.GateStatus(), "open");
    EXPECT_TRUE(GameLog().Has("[Banner] gate open: city 4, rule from 1 (60 s && 2 flights), session 6"));
    Game().WaitUntil([&] { return banner.IsBannerVisible(); }, "the banner", 5);
}

TEST_F(AdsTest, ANullBannerConfigKeepsTheBannerOff) {
    Start(R"({"banner_config": null})");
    Game().Wait(1.5);
    EXPECT_EQ(Get<BannerAd>().GateStatus(), "off (ad_settings.banner_config.isEnabled)");
    EXPECT_FALSE(Get<BannerAd>().IsBannerVisible());
    // Even a null config yields a usable ad unit.
    EXPECT_EQ(Get<AdRemoteConfigHolder>().BannerConfig().AdUnitId(), "house-banner");
}

// Without a pressure the pacing reads as the document gives it, even below the floors a pressure would set.
TEST_F(AdsTest, ThePacingPassesThroughAPressureOnlyWhileOneIsApplied) {
    Start(
        R"({"interstitial_cooldown_seconds": -5, "fs_first_ever_delay_seconds": -1, "fs_first_ever_from_attempt": -2})");
    AdRemoteConfigHolder& settings = Get<AdRemoteConfigHolder>();
    ASSERT_EQ(settings.Pressure(), nullptr);
    // Run before a pressure is set and again after it is taken away, to show that nothing of it
    // stays behind.
    const auto unchanged = [&] {
        EXPECT_EQ(settings.InterstitialCooldownSeconds(), -5);
        EXPECT_EQ(settings.FsFirstEverDelaySeconds(), -1);
        EXPECT_EQ(settings.FsFirstEverFromAttempt(), -2);
        EXPECT_FALSE(settings.SkipFsOnDoubleRewardScreen());
        EXPECT_EQ(settings.FsHeldByPressureReason(), std::nullopt);
    };
    unchanged();

    struct Live final : IAdPressureLive {
        std::optional<std::string> FsHeldReason() const override { return "held"; }
        float CooldownMultiplier() const override { return 1.5f; }
    } live;
    AdPressure pressure;
    pressure.Overrides.InterstitialCooldownSeconds = 60;
    pressure.MinInterstitialCooldownSeconds = 90;
    pressure.SkipFsOnDoubleRewardScreen = true;
    pressure.Live = &live;
    settings.SetPressure(pressure);
    ASSERT_NE(settings.Pressure(), nullptr);
    // The override of 60 is raised to the floor of 90 and then multiplied: 90 * 1.5 = 135.
    EXPECT_EQ(settings.InterstitialCooldownSeconds(), 135);
    // The document's -1 is raised to 0 while a pressure is applied.
    EXPECT_EQ(settings.FsFirstEverDelaySeconds(), 0);
    EXPECT_TRUE(settings.SkipFsOnDoubleRewardScreen());
    EXPECT_EQ(settings.FsHeldByPressureReason(), "held");

    // The pressure holds a plain pointer to the live object above, so it is taken off before that
    // object goes out of scope.
    settings.SetPressure(std::nullopt);
    EXPECT_EQ(settings.Pressure(), nullptr);
    unchanged();
}

TEST_F(AdsTest, ACityWithoutARuleKeepsTheBannerShutUntilThePlayerReachesOne) {
    Start(R"({"banner_config": {"isEnabled": true, "frequency": [{"fromLevel": 5}]}})");
    BannerAd& banner = Get<BannerAd>();
    EXPECT_TRUE(GameLog().Has("[Banner] config: enabled=True, rules=1, city 1 → no rule"));
    Game().Wait(3);
    EXPECT_EQ(banner.GateStatus(), "city 1: no rule");
    EXPECT_FALSE(banner.IsBannerVisible());
    // Level 4 counted from 0 is city 5, the first with a rule. No event is raised, so the banner
    // has to notice the change by itself during the wait.
    Get<LevelController>().GameData().currentLevel = 4;
    Game().Wait(1.5);
    EXPECT_EQ(banner.GateStatus(), "open");
    // A rule that names no conditions reads as 0 s and 0 flights, which any session meets.
    EXPECT_TRUE(GameLog().Has("[Banner] gate open: city 5, rule from 5 (0 s && 0 flights), session "));
    Game().WaitUntil([&] { return banner.IsBannerVisible(); }, "the banner", 5);
    EXPECT_TRUE(GameLog().Has("Banner layout=(0, "));
    const float density = Get<Sdk::LocalAdSdk>().Banner().ScreenDensity();
    EXPECT_NEAR(banner.GetBannerInsetPx(), (50 + 8) * density, 0.5) << "a banner of fixed height, not an adaptive one";
    const Color strip = Game().Find("HouseBanner/Strip").front()->Require<Image>().GetColor();
    EXPECT_EQ(strip, Color::FromBytes(26, 26, 26)) << "on an opaque dark grey";
}

TEST_F(AdsTest, AnAdaptiveBannerKeepsTheStandardShapeAcrossTheScreen) {
    Boot();
    Sdk::HouseBanner banner;
    banner.Create("banner-unit");
    const float width = banner.Layout().width;
    // The standard banner is 320 by 50, so a width of 640, for example, gives a height of 100.
    EXPECT_NEAR(banner.Layout().height, width * 50 / 320, 0.01);
    banner.SetExtraParameter("adaptive_banner", "false");
    EXPECT_EQ(banner.Layout().height, 50);
    // The layout is in units of the screen's density with y counted from the top, so y plus the
    // height must meet the bottom edge.
    EXPECT_EQ(banner.Layout().y + 50, Screen::Size().y / banner.ScreenDensity());
}

TEST_F(AdsTest, BlocksMakeRoomForTheBanner) {
    Start(R"({"banner_config": {"isEnabled": true, "frequency": [{"fromLevel": 1}]}})");
    // Roof spans 50 to 150 in height, so Block has to fit below 50. Block's child of 900 is fully
    // transparent and must not count towards its size, and LooseSpacer is deliberately put before
    // Row.
    const auto layout = Template::FromJson(Json::parse(R"({"Canvas": {}, "children": [
        {"name": "Roof", "UiRect": {"pos": [0, 100], "size": [400, 100]}, "Image": {}},
        {"name": "Block", "UiRect": {"size": 200}, "Image": {}, "BannerFit": {"_above": ["Roof"]},
         "children": [{"UiRect": {"size": 900}, "Image": {"alpha": 0}}]},
        {"name": "Side", "UiRect": {"pos": [400, -500], "size": 100}, "Image": {}, "AlignTopWith": {"_reference": "Block"}},
        {"use": "ui/kit/scroll", "set": {"Content": {"children": [{"name": "Spacer", "UiRect": {}, "BannerScrollSpacer": {}}]}}},
        {"name": "Outer", "UiRect": {}, "children": [{"name": "List", "UiRect": {"anchor": "stretchTop", "pivot": "top"},
         "VerticalLayoutGroup": {}, "ContentSizeFitter": {"height": true},
         "children": [{"name": "LooseSpacer", "UiRect": {}, "BannerScrollSpacer": {}}, {"name": "Row", "UiRect": {}}]}]}]})"));
    const Ref<Node> root = Get<Container>().Instantiate(layout);
    Game().Wait(0.5);
    const auto rect = [&](const char* name) -> UiRect& { return UiRect::Of(*root->FindDescendant(name)); };
    // The Roof's lower edge at 50, less a gap of 12.
    constexpr float Top = 50 - 12;
    // 90 is half of the block's 200 at nine tenths, so its visible top is at the limit. Side is
    // 100 high, hence the 50 below.
    EXPECT_NEAR(rect("Block").AnchoredPosition().y + 90, Top, 0.5);
    EXPECT_NEAR(rect("Side").AnchoredPosition().y + 50, Top, 0.5);
    // The banner's 58 at 3 interface units each and the gap of 12 make 186.
    EXPECT_NEAR(rect("Spacer").Height(), 3 * 58 + 12, 1);
    // A list outside a scroll view is measured against the parent of its content, and its spacer goes last.
    EXPECT_NEAR(rect("LooseSpacer").Height(), 3 * 58 + 12, 1);
    EXPECT_EQ(root->FindDescendant("LooseSpacer")->SiblingIndex(), 1);

    Get<BannerAd>().HideBanner();
    Game().Wait(0.1);
    EXPECT_EQ(root->FindDescendant("Spacer")->Require<LayoutElement>().Wanted(1).min, 0) << "no banner, no room";
}

// Once settled, an element follows the other's top only when it has moved a unit or more and stood still for a while,
// and never while the interface is locked; when the banner hides, it goes back where it was made.
TEST_F(AdsTest, AnElementKeepsItsTopLevelWithAnothersOnlyOnceItHasStoodStill) {
    Start(R"({"banner_config": {"isEnabled": true, "frequency": [{"fromLevel": 1}]}})");
    ASSERT_TRUE(Get<BannerAd>().IsBannerVisible());
    // Leader is 100 high and centred on 0, so its top is at 50. The offset of 10 lowers the target
    // to 40, which puts the centre of Side, also 100 high, at -10.
    const Ref<Node> root = Get<Container>().Instantiate(Template::FromJson(Json::parse(R"({"Canvas": {}, "children": [
        {"name": "Leader", "UiRect": {"size": 100}, "Image": {}},
        {"name": "Side", "UiRect": {"pos": [300, -200], "size": 100}, "Image": {},
         "AlignTopWith": {"_reference": "../Leader", "_offset": 10}}]})")));
    UiRect& leader = UiRect::Of(*root->Find("Leader"));
    UiRect& side = UiRect::Of(*root->Find("Side"));
    const auto height = [](const UiRect& rect) { return rect.AnchoredPosition().y; };
    Game().Wait(1.2);
    ASSERT_NEAR(height(side), -10, 0.5) << "settling, it follows at once";

    leader.SetAnchoredPosition({0, 0.8f});
    Game().Wait(1);
    EXPECT_NEAR(height(side), -10, 0.01) << "less than a unit is let be";

    leader.SetAnchoredPosition({0, 3});
    // Too short a rest: the leader has moved 3 units but stood for just 0.2 s. The next 0.2 s take
    // it past the 0.3 s needed.
    Game().Wait(0.2);
    EXPECT_NEAR(height(side), -10, 0.01);
    Game().Wait(0.2);
    EXPECT_NEAR(height(side), -7, 0.01) << "after standing for 0.3 s";
    // Following changes the height alone.
    EXPECT_NEAR(side.AnchoredPosition().x, 300, 0.01);

    // Held for a whole second, far longer than the rest that would otherwise do, and released by
    // Dispose.
    UiInteractionLock::Lease lease = Get<UiInteractionLock>().Acquire();
    leader.SetAnchoredPosition({0, 20});
    Game().Wait(1);
    EXPECT_NEAR(height(side), -7, 0.01) << "not while the interface is locked";
    lease.Dispose();
    Game().Wait(0.5);
    // The leader moved up to 20, so the target is 20 - 10 = 10.
    EXPECT_NEAR(height(side), 10, 0.01);

    Get<BannerAd>().HideBanner();
    Game().Wait(0.1);
    EXPECT_EQ(side.AnchoredPosition(), Vector2(300, -200));

    // Moved by hand while the banner is hidden, so that the place it was made and the place it
    // last stood differ when the banner goes again.
    side.SetAnchoredPosition({300, -50});
    Get<BannerAd>().ForceShow();
    Game().Wait(0.5);
    Get<BannerAd>().HideBanner();
    Game().Wait(0.1);
    EXPECT_EQ(side.AnchoredPosition(), Vector2(300, -200)) << "where it was made, not where it stood";
}

TEST_F(AdsTest, TheMultiplierBarLandsWhereItsPointerStands) {
    Start();
    const Ref<Node> layer = Get<UILayerProvider>().GetLayer(UILayerType::Modal);
    const auto bar = Instantiate<MultiplierBarWidget>(Template("ui/ads/multiplier_bar"), layer);
    // Half zones of 30 and 40 give segments of 30, 40 and 30, and the last pair of lists holds the
    // bonus values. The best rises from 4 to 7.5, a boost of 1.875 that the badge shows as x1.9.
    bar->Build({{30, 2}, {40, 4}}, 1, {{30, 3}, {40, 7.5f}});
    // The bar is started only after the reveal has finished and the bonus values are in place.
    Await(bar->PlayBonusRevealAsync({}));
    Game().WaitFor("\"x7.5\"");
    Game().WaitFor("\"x1.9 boost\"");
    EXPECT_EQ(MultiplierBarWidget::FormatBoost(1.25f), "x1.2") << "tenths, halves to even";
    bar->Begin();
    Game().Wait(1.5);
    // Freeze stops the pointer and returns the value under it; after 1.5 s that is the middle
    // segment.
    EXPECT_EQ(bar->Freeze(), 7.5f);
    bar->ShowFlyingText();
    Game().Wait(1.3);
    // The flying text is an effect and leaves the frozen value as it was.
    EXPECT_EQ(bar->CurrentMultiplier(), 7.5f);
}

// Three half zones make five segments. Each label takes its zone's colour, grows with its value and sits inset from
// the outer edge of its segment, the middle one centred; the moving pointer tells each zone it enters.
TEST_F(AdsTest, TheMultiplierBarsLabelsFollowTheirZonesAndThePointerTellsEachZoneItEnters) {
    Start();
    const Ref<Node> layer = Get<UILayerProvider>().GetLayer(UILayerType::Modal);
    const auto bar = Instantiate<MultiplierBarWidget>(Template::FromJson(Json::parse(R"({"use": "ui/ads/multiplier_bar",
            "MultiplierBarWidget": {"_labelEdgeInset": 0.15, "_minLabelSize": 20, "_maxLabelSize": 40}})")),
                                                      layer);
    const auto labels = [&] {
        std::vector<const Text*> shown;
        // Inactive children are left out, since hidden labels stay under the bar. The rest come in
        // the order of the segments, from left to right.
        for (const Ref<Node>& child : bar->GetNode().Children())
            if (child->Name() == "ZoneLabel" && child->IsActiveSelf()) shown.push_back(&child->Require<Text>());
        return shown;
    };
    bar->Build({{25, 1.5f}, {25, 2}, {25, 3}}, 1);

    struct Expected {
        const char* text;
        float x, size;
        int zone;
    };
    // A segment is a fifth of the bar, so the inset is 0.15 * 0.2 = 0.03: the second label stands
    // at 0.2 + 0.03, and its mirror image at 1 - 0.23. Size goes by value between 20 and 40: 2 is
    // a third of the way from 1.5 to 3, which gives 26.67.
    const Expected expected[] = {{"x1.5", 0.03f, 20, 0},
                                 {"x2", 0.23f, 80.0f / 3, 1},
                                 {"x3", 0.5f, 40, 2},
                                 {"x2", 0.77f, 80.0f / 3, 1},
                                 {"x1.5", 0.97f, 20, 0}};
    const Color colours[] = {{0.94f, 0.24f, 0.45f, 1}, {0.98f, 0.79f, 0.19f, 1}, {0.44f, 0.83f, 0.30f, 1}};
    // Fatal on failure, because the loop below indexes the labels by the expected count.
    ASSERT_EQ(labels().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Text& label = *labels()[i];
        EXPECT_EQ(label.GetText(), expected[i].text) << i;
        EXPECT_NEAR(UiRect::Of(label.GetNode()).AnchorMin().x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(label.FontSize(), expected[i].size, 1e-4f) << i;
        EXPECT_EQ(label.GetColor(), colours[expected[i].zone]) << i;
    }

    std::vector<float> told;
    bar->OnCurrentMultiplierChanged.Subscribe(this, [&told](float multiplier) { told.push_back(multiplier); });
    bar->Begin();
    Game().Wait(0.9);
    // The zone where the pointer starts is told as well, so one sweep over five segments gives
    // five values.
    EXPECT_EQ(told, (std::vector<float>{1.5f, 2, 3, 2, 1.5f}));

    bar->Build({{25, 2}, {25, 2}});
    Game().Wait(0.02);
    // Two half zones give three segments, so two of the five earlier labels must be out of sight.
    ASSERT_EQ(labels().size(), 3);
    for (const Text* label : labels())
        EXPECT_EQ(label->FontSize(), 40) << "all equal: the largest size";

    // The bonus values count up to sizes by their place among the distinct values: the top one largest, the others
    // spread from the least size to the greater one.
    bar->Build({{25, 1.5f}, {25, 2}, {25, 2.5f}, {25, 3}}, 1, {{25, 3}, {25, 5}, {25, 6}, {25, 8}});
    // Waited for to the end, because the labels change their text and size as the values count up.
    Await(bar->PlayBonusRevealAsync({}));
    std::vector<std::pair<std::string, float>> revealed;
    for (const Text* label : labels())
        revealed.emplace_back(label->GetText(), label->FontSize());
    // The sizes 52, 56 and 60 are evenly spaced although 3, 5 and 6 are not: place counts here and
    // not distance. The best value is set apart at 74.
    EXPECT_EQ(revealed, (std::vector<std::pair<std::string, float>>{
                            {"x3", 52}, {"x5", 56}, {"x6", 60}, {"x8", 74}, {"x6", 60}, {"x5", 56}, {"x3", 52}}));
}

// A bar put away in the middle of its reveal shows the bonus values; an ordinary round after it hides the badge and
// leaves its words as they were.
TEST_F(AdsTest, TheMultiplierBarsRevealEndsAtOnceWhenPutAwayAndAnOrdinaryRoundKeepsItsBadgeAway) {
    Start();
    const Ref<Node> layer = Get<UILayerProvider>().GetLayer(UILayerType::Modal);
    const auto bar = Instantiate<MultiplierBarWidget>(Template("ui/ads/multiplier_bar"), layer);
    // Of the words that show while the bar does.
    const auto texts = [&] {
        // A multiset, because the same words can show twice and their order under the bar does not
        // matter.
        std::multiset<std::string> found;
        for (const Text* text : bar->GetNode().GetAllInChildren<Text>(Search::IncludeInactive)) {
            bool shown = true;
            // Climbs from the text to the bar and leaves the bar itself out, so the words can
            // still be read while the bar is inactive.
            for (const Node* node = &text->GetNode(); node != &bar->GetNode(); node = node->ParentPointer())
                shown = shown && node->IsActiveSelf();
            if (shown) found.insert(text->GetText());
        }
        return found;
    };
    bar->Build({{30, 2}, {40, 4}}, 1, {{30, 3}, {40, 7.5f}});
    // Not awaited, so that the test can interrupt the reveal 0.2 s in.
    bar->PlayBonusRevealAsync({}).Forget();
    Game().Wait(0.2);
    bar->GetNode().SetActive(false);
    // Read in the same frame: putting the bar away must finish the reveal at once and not on a
    // later update.
    EXPECT_EQ(texts(), (std::multiset<std::string>{"x3", "x7.5", "x3", "x1.9 boost"}));

    bar->GetNode().SetActive(true);
    // Built without bonus values, which makes it an ordinary round with a boost of 1.
    bar->Build({{30, 2}, {40, 4}});
    Game().Wait(0.1);
    EXPECT_FALSE(bar->IsBonusRound());
    EXPECT_EQ(bar->BonusBoost(), 1);
    EXPECT_EQ(texts(), (std::multiset<std::string>{"x2", "x4", "x2"})) << "the templates and the badge are hidden";
    EXPECT_EQ(bar->GetNode().Find("BoostBadge/Label")->Require<Text>().GetText(), "x1.9 boost");
}

// The coins offer drains on the trusted clock: time spent paused does not count, a jump of the clock past its end
// takes it away, and an offer with no time left never shows.
TEST_F(AdsTest, TheCoinsOfferDrainsOnTheTrustedClockAndNotWhilePaused) {
    Start();
    const Ref<Node> layer = Get<UILayerProvider>().GetLayer(UILayerType::Modal);
    const auto offer = Get<Container>().Instantiate<UpgradeCoinsRvWidget>(Template("ui/ads/upgrade_coins_rv"), layer);
    const Image& fill = offer->GetNode().FindDescendant("Fill")->Require<Image>();
    // An amount of 12500 with 7.5 s left of 15, so the bar starts half full. It is read before a
    // frame has run, so Show has to set it by itself.
    offer->Show(12500, 7.5f, 15);
    EXPECT_EQ(fill.FillAmount(), 0.5f);
    EXPECT_EQ(offer->GetNode().FindDescendant("Amount")->Require<Text>().GetText(), "12.5k");

    offer->SetPaused(true);
    // Longer than the 7.5 s left, so the offer would be gone if the pause counted.
    Game().Wait(12);
    offer->SetPaused(false);
    Game().Wait(1);
    EXPECT_TRUE(offer->GetNode().IsActiveSelf());
    // One second has gone by since the pause ended: 7.5 - 1 = 6.5 of 15.
    EXPECT_NEAR(fill.FillAmount(), 6.5f / 15, 0.01f);

    // Moves the game's clock by more than the 6.5 s left, without playing that time.
    Get<TimeService>().AddOffset(TimeSpan::FromSeconds(7));
    Game().Wait(0.1);
    EXPECT_EQ(fill.FillAmount(), 0);
    // The bar is already empty, but the offer needs a moment longer to leave the screen.
    Game().Wait(0.5);
    EXPECT_FALSE(offer->GetNode().IsActiveSelf());

    offer->Show(12500, 0, 15);
    // Checked without a wait, so an offer that appeared for a single frame would be caught too.
    EXPECT_FALSE(offer->GetNode().IsActiveSelf());
    EXPECT_EQ(fill.FillAmount(), 0);
}

} // namespace Vostrelin
