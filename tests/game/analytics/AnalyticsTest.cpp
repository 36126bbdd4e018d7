/*
 * Boots the game and raises purchases, ad impressions and level completions, then reads what each
 * vendor was told back from journal files and the game log. Remote config goes into options before
 * the boot, while settings loaded from content are changed between Launch and WaitForBoot, before
 * the services read them. Much of the reporting happens on a later frame, so a Wait usually stands
 * between cause and check; where there is none, the effect is expected at once. Journals build up
 * across the restarts of one test, so a count covers its launches together. Exit reports and
 * conversion values are also checked without a boot, as plain results of the records handed in.
 */
#include "engine/content/Content.h"
#include "game/ads/AdService.h"
#include "game/ads/revenue/AdRevenueJournal.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/AppExitReport.h"
#include "game/analytics/SdkKeys.h"
#include "game/analytics/attribution/FacebookAdRevenueTracker.h"
#include "game/analytics/attribution/SkanConversionService.h"
#include "game/analytics/attribution/SkanConversionValueCalculator.h"
#include "game/analytics/attribution/TenjinService.h"
#include "game/analytics/attribution/TikTokService.h"
#include "game/common/GameEvents.h"
#include "game/common/ads/AdInProgressMarker.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/device/consent/ConsentService.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/saving/SaveController.h"
#include "game/shop/PurchaseService.h"
#include "sdk/ads/LocalAdSdk.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "sdk/attribution/IShortVideoSdk.h"
#include "sdk/device/ProcessExitHistory.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {
namespace {

using AnalyticsTest = GameTest;

// An event is stamped with the default parameters when it is queued, not when it is written. The
// test queues one, changes the level behind it, and only then lets frames run.
TEST_F(AnalyticsTest, EventsCarryTheDefaultsOfTheMomentTheyWereQueued) {
    BootToLobby();
    std::vector<std::string> loading;
    // Keeping only names with "loading" in them lets the comparison below check both the set and
    // the order of the loading events, whatever else the boot reports in between.
    for (const Json& event : JournalEvents())
        if (const std::string name = event["name"]; name.find("loading") != std::string::npos) loading.push_back(name);
    ASSERT_EQ(loading,
              (std::vector<std::string>{"app_loading_started", "app_loading_completed", "loading_time_detailed"}));
    const Json detailed = JournalEvents("loading_time_detailed").at(0)["params"];
    EXPECT_GE(detailed["bootSceneSec"], 0);
    // The steps travel as JSON text inside a string parameter, not as a nested object, so only the
    // opening brace is looked for.
    EXPECT_TRUE(detailed["loadingSteps"].get<std::string>().starts_with('{'));
    // This covers each event journalled so far, those of the loading phase included, so the
    // defaults have to be available before the first event is sent.
    for (const Json& event : JournalEvents())
        for (const char* key : {"level_index", "frontier_level_index", "city_replay", "pig_card_level",
                                "slingshot_card_level", "income_card_level", "tamagochi_level", "character"})
            EXPECT_TRUE(event["params"].contains(key)) << event["name"] << " lacks " << key;

    // An empty AnalyticsValue under the name of a default takes that default off this one event.
    // An explicit parameter therefore wins over the default even when it has nothing to say.
    Get<AnalyticsService>().TrySendEvent("oink", {{"character", AnalyticsValue()}, {"count", 7}});
    // This must stay between the sending and the Wait. The level is 1 by the time the event is
    // written, so a level_index of "0" below can only have been taken at queueing.
    Get<SaveController>().GameData().currentLevel = 1;
    Get<CurrencyService>().Add(Currency::Rubies, 3e9);
    Game().Wait(0.1);
    Json oink = JournalEvents("oink").at(0)["params"];
    EXPECT_EQ(oink["level_index"], "0");
    EXPECT_EQ(oink["count"], "7");
    EXPECT_FALSE(oink.contains("character"));
    // The amount is compared as a number and is above the range of a 32-bit integer, so narrowing
    // it on the way would show here.
    EXPECT_EQ(JournalEvents("add_currency").back()["params"]["amount"], 3e9);
}

// Raises one event for each reporting path, currency, ad revenue and purchase, and expects none of
// them to leave a trace with a vendor.
TEST_F(AnalyticsTest, NothingIsReportedOnceConsentIsRefused) {
    // Launch is used instead of BootToLobby because the consent answer has to be in the settings
    // before the boot reads it.
    Launch();
    *Content::Load<Sdk::LocalAdSdkSettings>("config/ad_sdk") = {.geography = Sdk::ConsentGeography::Gdpr,
                                                                .consent = false};
    Game().WaitForBoot();
    Get<CurrencyService>().Add(Currency::Rubies, 5);
    // The tests that boot to the lobby append impressions without this call. Here the boot stops
    // earlier, so delivery is switched on by hand; otherwise silence could just mean that the
    // journal had not handed anything on.
    Get<AdRevenueJournal>().EnableDelivery();
    Get<AdRevenueJournal>().Append(AdRevenueJournal::Format::Rewarded, {.revenue = 0.5});
    Get<PurchaseService>().OnPurchaseRevenueReported.Raise({"rubies_pack", 4.99, "USD", "order-1"});
    Game().Wait(2);
    // The files must not exist at all, which is stricter than being empty: even a start call to
    // one of these SDKs would have created its journal.
    for (const char* file : {"analytics.jsonl", "attribution.jsonl", "short_video_events.jsonl"})
        EXPECT_FALSE(Files::Read(Files::DataPath(file))) << file;
    // For the social network the check is only that no event is there, so the file itself may
    // exist. The log line below shows that its SDK was initialized while consent was missing.
    EXPECT_TRUE(JournalEvents({}, "social_events.jsonl").empty());
    EXPECT_TRUE(GameLog().Has("[FB] AdImpression not sent: initialized=True consentAllowed=False format="));
    EXPECT_TRUE(GameLog().Has("[FB] Milestone events: enabled=True")) << "the settings are read all the same";
    EXPECT_TRUE(Get<TikTokService>().DevDescribe().starts_with("TikTok SDK: no GDPR consent\n"));
}

// Clearing the secret alone is enough to keep the SDK off. The skip is reported once with its
// reason, and later events are dropped instead of being held for a start that cannot come.
TEST_F(AnalyticsTest, WithoutItsCredentialsTheShortVideoSdkNeverStartsAndDropsWhatComes) {
    Launch();
    Content::Load<SdkKeys>("config/sdk_keys")->shortVideoAppSecret.clear();
    Game().WaitForBoot();
    Game().Wait(0.5);
    EXPECT_TRUE(GameLog().Has("[TikTok] Credentials are empty — TikTok SDK is disabled."));
    EXPECT_EQ(JournalEvents("tiktok_init_skipped").at(0)["params"]["reason"], "no_credentials");
    Get<GameEvents>().OnLevelCompleted.Raise(3);
    EXPECT_TRUE(Get<TikTokService>().DevDescribe().starts_with("TikTok SDK: not started: no_credentials\n"));
    EXPECT_TRUE(Get<TikTokService>().DevDescribe().ends_with("held=0"));
}

/// What the short-video SDK was handed, in order.
struct HeardShortVideoSdk final : Sdk::IShortVideoSdk {
    // One list for all kinds of call, so that comparing it checks the order between them as well
    // as their content.
    std::vector<std::string> calls;

    Task<> Initialize(const std::string&, const std::string&, const std::string&) override {
        calls.emplace_back("initialize");
        return {};
    }
    void Identify(const std::string&) override { calls.emplace_back("identify"); }
    // The event id is left out of the text, so the expected list depends on names and properties
    // alone.
    void TrackEvent(const std::string& name, const Json& properties, const std::string&) override {
        calls.push_back(name + " " + DumpJson(properties));
    }
    void TrackPurchase(double, const std::string&, const std::string& contentId, const std::string&,
                       const std::string&) override {
        calls.push_back("Purchase " + contentId);
    }
    void TrackAdRevenue(const Json& impression, const std::string& eventId) override {
        // Only the length of the id is kept, so the test can ask for an id of 32 characters
        // without knowing which one was made.
        calls.push_back(fmt::format("revenue {} {}", impression["country_code"].get<std::string>(), eventId.size()));
    }
    void Flush() override { calls.emplace_back("flush"); }
    std::string GetTestEventCode() const override { return {}; }
};

// Until consent and the ads are ready, what the short-video platform is to hear is held, up to a bound; once the SDK
// starts, the held events go out in the order they came, with what the start learnt, and later ones at once. A start
// that never comes reports how many it held, and drops them.
TEST_F(AnalyticsTest, ShortVideoEventsWaitForTheStartInTheirOrderAndUpToABound) {
    options.remoteConfig["tiktok_sdk"]["SendPurchases"] = true;
    BootToLobby();
    HeardShortVideoSdk sdk;
    // Builds a second service beside the game's own. It shares the game's journal, shop and events
    // but has its own SDK recorder and consent, so its gate can be held shut while the rest of the
    // game is already running.
    const auto service = [&](ConsentService& consent) {
        auto made = std::make_unique<TikTokService>(sdk, *Content::Load<SdkKeys>("config/sdk_keys"),
                                                    Get<IRemoteConfigProvider>(), Get<AdService>(), Get<Sdk::IAdSdk>(),
                                                    consent, Get<UserService>(), Get<AnalyticsService>(),
                                                    Get<AdRevenueJournal>(), Get<PurchaseService>(), Get<GameEvents>());
        // Initialize returns while consent is still open, so the wait for the gate goes on in the
        // background. If it waited for the gate itself, this Await would block the test.
        Await(made->Initialize({}));
        return made;
    };
    // Consent that has not been initialized keeps the gate closed. Its Initialize is called
    // further down, once the queue is full, to open it.
    ConsentService consent({});
    const auto held = service(consent);
    // The impression goes first and needs a frame to arrive, while the purchase is raised
    // directly. Without the Wait between them the purchase would be queued first and the expected
    // order would change.
    Get<AdRevenueJournal>().Append(AdRevenueJournal::Format::Rewarded, {.revenue = 0.25});
    Game().Wait(0.1); // the journal hands it on at the next frame
    Get<PurchaseService>().OnPurchaseRevenueReported.Raise({"rubies_pack", 4.99, "USD", "order-1"});
    // The bound of 32 is shared by all kinds of event: one impression, one purchase and 30 cities
    // fill it, so the 31st city is the one turned away. What is already held is kept and the
    // newcomer is lost.
    for (int city = 1; city <= 31; ++city)
        Get<GameEvents>().OnLevelCompleted.Raise(city);
    Game().Wait(0.5);
    EXPECT_TRUE(sdk.calls.empty());
    EXPECT_TRUE(held->DevDescribe().ends_with("held=32"));
    EXPECT_EQ(GameLog().Count("[TikTok] Event dropped — 32 already held until SDK start."), 1) << "the 31st city";

    Await(consent.Initialize({}));
    // The wait ends at the first call, yet the whole list is compared right after it. Initialize,
    // identify and the release of the held events therefore have to follow one another without a
    // pause.
    Game().WaitUntil([&] { return !sdk.calls.empty(); }, "the start");
    // The country code in the revenue line was not part of the impression appended above. It is
    // filled in at the release, from what the start learnt.
    std::vector<std::string> expected{"initialize", "identify", "revenue US 32", "Purchase rubies_pack"};
    for (int city = 1; city <= 30; ++city)
        expected.push_back(fmt::format("AchieveLevel {{\"level\":{}}}", city));
    EXPECT_EQ(sdk.calls, expected);
    EXPECT_TRUE(GameLog().Has("[TikTok] Sending 32 event(s) held until SDK start."));
    Get<GameEvents>().OnLevelCompleted.Raise(40);
    EXPECT_EQ(sdk.calls.back(), "AchieveLevel {\"level\":40}") << "at once, once started";
    // Both services write to the same recorder. Were this one still listening, it would pass the
    // events raised below straight on, and the check that the SDK hears nothing would fail.
    held->Dispose();

    sdk.calls.clear();
    // This consent is never initialized, so the second service reaches its time limit instead of
    // starting.
    ConsentService never({});
    const auto abandoned = service(never);
    Get<GameEvents>().OnLevelCompleted.Raise(5);
    Get<GameEvents>().OnLevelCompleted.Raise(6);
    // One second more than the 45 s the gate is given.
    Game().Wait(46);
    EXPECT_TRUE(GameLog().Has("[TikTok] The mediation/consent gate did not open within 45 s"));
    const std::vector<Json> dropped = JournalEvents("tiktok_events_abandoned");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]["params"]["reason"], "ad_service_gate_timeout");
    EXPECT_EQ(dropped[0]["params"]["events"], "2");
    EXPECT_TRUE(abandoned->DevDescribe().ends_with("held=0"));
    // Raised after giving up, to show that a late event neither reaches the SDK nor brings the
    // start back.
    Get<GameEvents>().OnLevelCompleted.Raise(7);
    EXPECT_TRUE(sdk.calls.empty());
    abandoned->Dispose();
}

// Follows one impression and one purchase through the social, short-video, attribution and
// conversion paths, then restarts twice to see that milestones are not repeated.
TEST_F(AnalyticsTest, RevenueAndMilestonesReachEveryVendorOnce) {
    options.remoteConfig["tiktok_sdk"]["SendPurchases"] = true;
    BootToLobby();
    Get<AdRevenueJournal>().Append(AdRevenueJournal::Format::Rewarded, {.revenue = 0.6});
    Game().Wait(0.5);
    EXPECT_EQ(JournalEvents("AdImpression", "social_events.jsonl").size(), 1u);
    EXPECT_TRUE(GameLog().Has("[FB] Milestone events: enabled=True adImpression=True cities=[1,2,3,4,"));
    EXPECT_TRUE(GameLog().Has(",300,500]"));
    EXPECT_EQ(JournalEvents("ImpressionLevelAdRevenue", "short_video_events.jsonl").size(), 1u);
    EXPECT_TRUE(GameLog().Has("Impression sent to Tenjin"));
    // 0.60 USD of ad revenue alone gives 12, the same value the table in RevenueOutranksLevels
    // expects for that sum from the store.
    EXPECT_EQ(JournalEvents("skan_conversion_value_sent").back()["params"]["fine"], "12");

    Get<PurchaseService>().OnPurchaseRevenueReported.Raise({"rubies_pack", 4.99, "USD", "order-1"});
    Game().Wait(0.5);
    EXPECT_EQ(JournalEvents("Purchase", "short_video_events.jsonl").at(0)["id"], "order-1");
    const std::vector<Json> paid = JournalCalls("purchase", "social_events.jsonl");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["params"]["fb_content_id"], "rubies_pack");
    // The two sources add up to 5.59 USD. In the default table 17 starts at 3 USD and 19 at 7.5,
    // so the sum falls on 18.
    EXPECT_EQ(JournalEvents("skan_conversion_value_sent").back()["params"]["fine"], "18")
        << "0.60 USD of ads and 4.99 of the store";
    EXPECT_EQ(Get<TikTokService>().DevDescribe(), "TikTok SDK: running\n"
                                                  "debug mode: False, test event code: -\n"
                                                  "config: adRevenue=True purchases=True levels=True\n"
                                                  "sent: adRevenue=1 purchases=1 levels=0, held=0");
    EXPECT_EQ(JournalEvents("Purchase", "short_video_events.jsonl").at(0)["params"]["content_type"], "product");
    Get<TikTokService>().DevSendTestEvent();
    EXPECT_EQ(JournalCalls("flush", "short_video_events.jsonl").size(), 1u) << "the test event goes out at once";

    // Eleven flights are past both the 5 and the 10 milestone. The number is saved at once so that
    // the launches below load it.
    Get<SaveController>().GameData().totalFlights = 11;
    Get<SaveController>().SaveGame();
    // The first restart finds the milestones due and sends them. The second finds the same flight
    // count and must stay silent, which works only if what was sent is remembered across launches.
    for (int launch = 0; launch < 2; ++launch) {
        Game().Restart();
        Game().WaitForBoot();
        Game().Wait(0.5);
    }
    for (const char* name : {"flights_5", "flights_10", "fb_mobile_complete_registration"})
        EXPECT_EQ(JournalEvents(name, "social_events.jsonl").size(), 1u) << name;
}

// The media source goes to analytics once per install answer that names a network: the first such
// answer wins, while subscribers go on receiving the later ones.
TEST_F(AnalyticsTest, TheInstallSourceIsReportedOnceItNamesANetworkAndEveryAnswerIsPassedOn) {
    BootToLobby();
    auto& tenjin = Get<TenjinService>();
    std::vector<Json> answers;
    tenjin.OnAttributionInfoReceived.Subscribe(this, [&](const Json& info) { answers.push_back(info); });
    Game().Wait(1);
    EXPECT_TRUE(JournalEvents("tenjin_media_source").empty()) << "an organic first answer waits for a better one";

    const std::vector<Json> connects = JournalCalls("connect", "attribution.jsonl");
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0]["appStore"], "googleplay");
    EXPECT_EQ(connects[0]["cacheEvents"], true) << "events wait for the network instead of being lost";

    auto& sdk = Get<Sdk::IAttributionSdk>();
    // "adnet" is the first answer with a network and is the one reported. The "othernet" answer
    // and the empty one after it must not replace it or add a second report.
    sdk.AttributionInfo.Raise(Json{{"ad_network", "adnet"}});
    Game().Wait(0.5);
    sdk.AttributionInfo.Raise(Json{{"ad_network", "othernet"}});
    sdk.AttributionInfo.Raise(Json());
    // A long wait, so that a second report sent with a delay would still be caught by the count
    // below.
    Game().Wait(25);
    const std::vector<Json> reported = JournalEvents("tenjin_media_source");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0]["params"]["media_source"], "adnet");
    EXPECT_EQ(answers.size(), 3u) << "answers after the report are still passed on";
    EXPECT_TRUE(GameLog().Has("[TenjinService] attribution info received, media_source: not set"));

    EXPECT_TRUE(tenjin.UpdatePostbackConversionValue(12, "medium", true));
    EXPECT_TRUE(GameLog().Has("[TenjinService] SKAN conversion value sent: fine=12 coarse=medium lock=True"));
    // Exactly one, because on this platform the conversion service only logs what it would send.
    // The direct call above is the only one to reach the SDK.
    ASSERT_EQ(JournalCalls("postback_conversion_value", "attribution.jsonl").size(), 1u);
    // The handler writes into a vector local to this test, so it has to be removed before the test
    // body ends.
    tenjin.OnAttributionInfoReceived.Unsubscribe(this);
}

// With no key the service answers that it is not ready and refuses conversion values, but still
// takes in transactions until its queue is full.
TEST_F(AnalyticsTest, WithoutItsKeyTheAttributionSdkNeverStartsAndHoldsOnlyEightPurchases) {
    Launch();
    Content::Load<SdkKeys>("config/sdk_keys")->attributionApiKey.clear();
    Game().WaitForBoot();
    Game().Wait(0.5);
    EXPECT_TRUE(GameLog().Has("[TenjinService] SDK key is empty — Tenjin is disabled. Set "
                              "TenjinCredentials.ApiKey from the Tenjin dashboard."));
    EXPECT_EQ(JournalEvents("tenjin_init_skipped_no_key").size(), 1u);
    auto& tenjin = Get<TenjinService>();
    EXPECT_FALSE(tenjin.IsReadyToSend());
    EXPECT_FALSE(tenjin.UpdatePostbackConversionValue(3, "low", false));
    EXPECT_FALSE(GameLog().Has("SKAN conversion value sent"));

    // One purchase more than the queue holds: the first eight are deferred, and pack_9 is skipped
    // and reported by name. Nothing already waiting is pushed out to make room.
    for (int purchase = 1; purchase <= 9; ++purchase)
        tenjin.ReportTransaction({.ProductId = fmt::format("pack_{}", purchase), .CurrencyCode = "USD"});
    Game().Wait(0.5);
    EXPECT_EQ(JournalEvents("tenjin_transaction_deferred").size(), 8u);
    const std::vector<Json> skipped = JournalEvents("tenjin_transaction_skipped");
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0]["params"]["productId"], "pack_9");
    EXPECT_TRUE(GameLog().Has("[TenjinService] Transaction skipped — deferred queue full (pack_9)"));
}

TEST_F(AnalyticsTest, ASocialNetworkThatFailsAnImpressionStopsNoOtherVendor) {
    BootToLobby();
    // Takes the place of the sink the running game installed, so each impression now fails inside
    // the tracker.
    Get<FacebookAdRevenueTracker>().SetSink(
        [](const FacebookAdRevenueTracker::AdRevenueRecord&) { throw std::runtime_error("the network is down"); });
    // Two impressions rather than one: the second shows that the tracker still listens after its
    // sink has thrown, and that the exception did not reach the journal's other listeners.
    for (const double revenue : {0.6, 0.7})
        Get<AdRevenueJournal>().Append(AdRevenueJournal::Format::Interstitial, {.revenue = revenue});
    Game().Wait(0.5);
    EXPECT_EQ(GameLog().Count("[FB] AdRevenue handler threw: the network is down"), 2);
    EXPECT_EQ(JournalEvents("ImpressionLevelAdRevenue", "short_video_events.jsonl").size(), 2u);
}

// A tracker without a sink buffers what it hears. Setting the sink empties the buffer into it in
// order, and disposing the tracker ends its listening.
TEST_F(AnalyticsTest, PaidImpressionsWaitForTheSocialNetworkInOrderAndOnlyWithRevenue) {
    BootToLobby();
    FacebookAdRevenueTracker tracker(Get<AdRevenueJournal>());
    tracker.Start();
    // The second Start is deliberate. If it subscribed again, each impression would be buffered
    // twice and the sink would receive four records instead of two.
    tracker.Start();
    using Format = AdRevenueJournal::Format;
    auto& journal = Get<AdRevenueJournal>();
    journal.Append(Format::Rewarded, {.adUnitId = "rv", .networkName = "net", .revenue = 0.5});
    // An impression that earned nothing is left out altogether, so the banner after it becomes the
    // second record, not the third.
    journal.Append(Format::Interstitial, {.revenue = 0});
    journal.Append(Format::Banner, {.placement = "bottom", .revenue = 0.7});
    Game().Wait(0.5);
    EXPECT_EQ(GameLog().Count("[FB] AdImpression buffered until FB init: format=rewarded revenue=0.5"), 1);

    std::vector<FacebookAdRevenueTracker::AdRevenueRecord> taken;
    tracker.SetSink([&](const FacebookAdRevenueTracker::AdRevenueRecord& record) { taken.push_back(record); });
    // There is no Wait before this check: the buffered records are handed over inside SetSink
    // itself.
    ASSERT_EQ(taken.size(), 2u) << "listened once, and none without revenue";
    EXPECT_EQ(std::tuple(taken[0].AdFormat, taken[0].Revenue, taken[0].AdSource, taken[0].AdUnitId),
              std::tuple("rewarded", 0.5, "net", "rv"));
    // An impression without a network name yields an empty AdSource.
    EXPECT_EQ(std::tuple(taken[1].AdFormat, taken[1].Placement, taken[1].AdSource), std::tuple("banner", "bottom", ""));

    tracker.Dispose();
    journal.Append(Format::Rewarded, {.revenue = 0.9});
    Game().Wait(0.5);
    EXPECT_EQ(taken.size(), 2u) << "a disposed tracker hears nothing more";
}

// The marker begun here is left behind when the process is killed. The next launch joins it to the
// recorded exit and reports both as one event.
TEST_F(AnalyticsTest, AnExitDuringAnAdIsReportedOnce) {
    Boot();
    Get<AdInProgressMarker>().Begin("fs", "break");
    Game().Wait(6.5);
    // The second kill happens with no ad begun. It must add no report of its own, and the first
    // exit must not be told again.
    for (int launch = 0; launch < 2; ++launch) {
        Game().KillAndRestart();
        Game().WaitForBoot();
        Game().Wait(0.1);
    }
    auto reports = JournalEvents("app_exit_reason");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["params"]["reason"], "SIGNALED");
    EXPECT_NEAR(reports[0]["params"]["seconds_into_ad"].get<int>(), 5, 1);
}

// Launch records as the other mobile platform leaves them, from a launch at 1 700 000 000 000 ms, read ten minutes on.
TEST(AppExitReport, RecordedLaunchesOfTheOtherPlatformGiveTheirReasonsAndTheirAds) {
    constexpr int64_t Launch = 1'700'000'000'000;
    constexpr int64_t Now = Launch + 600'000;
    // Builds a marker for an ad that started at the given moment; only the start time differs
    // between the cases.
    const auto adAt = [](int64_t startedMs) {
        return AdInProgressMarker::Record{.Format = "rv", .Placement = "double", .StartedUtcMs = startedMs};
    };
    struct Case {
        const char* json;
        std::optional<AdInProgressMarker::Record> ad;
        const char* reason;
        bool foreground;
        bool inAd;
        // In the three middle fields' neighbours a time of -1 means unknown: no ad was joined, or
        // no moment of leaving was recorded. It is kept apart from 0, which is a real answer.
        int64_t secondsIntoAd, secondsToLeave, memoryWarnings, secondsAgo;
    };
    // SecondsAgo runs from state_ms to Now: 600 - 300 = 300 in the first case, 600 - 120 = 480 in
    // the second. There the ad starts at 100 s, the app resigns at 119 and reaches the background
    // at 120, which gives 19 s to leave and 20 s into the ad. In the third and fourth cases the
    // state dates from 5 s, before the ad at 250 s, so the time into the ad is held at 0 instead
    // of going negative.
    const Case cases[] = {
        // Closed from the app switcher five minutes in.
        {R"({"launch_ms": 1700000000000, "state": "background", "state_ms": 1700000300000,
             "terminate_ms": 1700000300500, "memory_warnings": 0})",
         std::nullopt, AppExitReport::IosTerminated, false, false, -1, -1, 0, 300},
        // Sent to the background 19 s into an ad, and ended there a second later.
        {R"({"launch_ms": 1700000000000, "state": "background", "state_ms": 1700000120000,
             "resign_ms": 1700000119000, "active_ms": 1700000001000, "background_ms": 1700000120000})",
         adAt(Launch + 100'000), AppExitReport::IosLeftApp, false, true, 20, 19, 0, 480},
        // Ended on screen after a memory warning during the ad.
        {R"({"launch_ms": 1700000000000, "state": "active", "state_ms": 1700000005000, "memory_warnings": 3,
             "memory_warning_ms": 1700000260000})",
         adAt(Launch + 250'000), AppExitReport::IosForegroundMemory, true, true, 0, -1, 3, 595},
        // Ended on screen with its only memory warning before the ad.
        {R"({"launch_ms": 1700000000000, "state": "active", "state_ms": 1700000005000, "memory_warnings": 1,
             "memory_warning_ms": 1700000200000})",
         adAt(Launch + 250'000), AppExitReport::IosForegroundDied, true, true, 0, -1, 1, 595},
        // The ad began before this launch: an earlier one's, not joined.
        {R"({"launch_ms": 1700000000000, "state": "inactive", "state_ms": 1700000010000})", adAt(Launch - 1000),
         AppExitReport::IosLeftApp, false, false, -1, -1, 0, 590},
    };
    for (const Case& entry : cases) {
        const std::optional<AppExitReport::IosLaunch> launch = AppExitReport::ParseIosLaunch(entry.json);
        ASSERT_TRUE(launch) << entry.json;
        const AppExitReport report = AppExitReport::FromIos(launch, entry.ad, Now);
        EXPECT_EQ(report.Reason, entry.reason);
        EXPECT_EQ(report.Foreground, entry.foreground) << entry.reason;
        // Compared with the foreground flag on purpose: in these cases an end on screen is the
        // abnormal one, and an end after leaving the app is not.
        EXPECT_EQ(report.Abnormal, entry.foreground) << entry.reason;
        EXPECT_EQ(report.InAd, entry.inAd) << entry.reason;
        EXPECT_EQ(report.SecondsIntoAd, entry.secondsIntoAd) << entry.reason;
        EXPECT_EQ(report.SecondsToLeave, entry.secondsToLeave) << entry.reason;
        EXPECT_EQ(report.MemoryWarnings, entry.memoryWarnings) << entry.reason;
        EXPECT_EQ(report.SecondsAgo, entry.secondsAgo) << entry.reason;
        const AnalyticsParams params = report.ToParams();
        // std::get throws if the parameter holds another type, so this also pins both numbers as
        // 64-bit integers.
        EXPECT_EQ(std::get<int64_t>(params.Find("seconds_to_leave")->value), entry.secondsToLeave);
        EXPECT_EQ(std::get<int64_t>(params.Find("memory_warnings")->value), entry.memoryWarnings);
    }

    // Without a launch record, only an ad makes a report, and it knows nothing else.
    EXPECT_FALSE(AppExitReport::FromIos(std::nullopt, std::nullopt, Now).ShouldSend());
    const AppExitReport adOnly = AppExitReport::FromIos(std::nullopt, adAt(Launch), Now);
    EXPECT_TRUE(adOnly.ShouldSend());
    EXPECT_EQ(adOnly.Reason, "unknown");
    EXPECT_EQ(adOnly.AdPlacement, "double");
    // The start of the ad is known but no moment of the end is, so there is nothing to subtract
    // from and the time stays unknown.
    EXPECT_EQ(adOnly.SecondsIntoAd, -1);
    EXPECT_EQ(adOnly.SecondsAgo, -1);
}

// The marker files of an earlier launch may hold any number, and a time out of all reason still gives its difference.
TEST(AppExitReport, TimesAtTheEndsOfTheirRangeGiveTheirDifference) {
    constexpr int64_t Exit = 1'700'000'000'000;
    const AppExitReport::AndroidExit exit{.Reason = 2, .Pid = 7, .TimestampMs = Exit};
    struct Case {
        int64_t adStartedMs;
        int64_t secondsIntoAd;
    };
    // From INT64_MIN to Exit is 9 223 373 736 854 775 808 ms, which is more than an int64_t can
    // hold, though the quotient in seconds fits. A plain signed subtraction would overflow here.
    // INT64_MAX lies after the exit, and such a start counts as 0 s into the ad.
    for (const Case entry : {Case{INT64_MIN, 9'223'373'736'854'775}, Case{INT64_MAX, 0}, Case{Exit - 5'000, 5}}) {
        const AdInProgressMarker::Record ad{.Pid = 7, .Format = "rv", .StartedUtcMs = entry.adStartedMs};
        const AppExitReport report = AppExitReport::FromAndroid(exit, ad, INT64_MAX);
        EXPECT_EQ(report.SecondsIntoAd, entry.secondsIntoAd) << entry.adStartedMs;
        EXPECT_EQ(report.SecondsAgo, (INT64_MAX - Exit) / 1000);
    }
}

// The codes are those of Android's ApplicationExitInfo. A code without a name here, such as 17 or
// -2, is given as its decimal text and is not counted as abnormal.
TEST(AppExitReport, AndroidReasonsAreNamedAndTheAbnormalOnesKnown) {
    const std::tuple<int, const char*, bool> cases[] = {{0, "UNKNOWN", false},
                                                        {3, "LOW_MEMORY", true},
                                                        {4, "CRASH", true},
                                                        {6, "ANR", true},
                                                        {9, "EXCESSIVE_RESOURCE_USAGE", true},
                                                        {10, "USER_REQUESTED", false},
                                                        {16, "PACKAGE_UPDATED", false},
                                                        {17, "17", false},
                                                        {-2, "-2", false}};
    for (const auto& [code, name, abnormal] : cases) {
        EXPECT_EQ(AppExitReport::AndroidReasonName(code), name);
        EXPECT_EQ(AppExitReport::IsAbnormalAndroidReason(code), abnormal) << code;
    }
}

// launch_ms is the one field a record cannot do without, and it must be a whole number other than
// 0. Other fields may be absent, as in the cases above, but one of the wrong type, such as a
// numeric state or a fractional state_ms, makes the whole record unreadable.
TEST(AppExitReport, ALaunchRecordThatCannotBeReadIsNone) {
    for (const char* text : {"", "  \n", "not json", "[1, 2]", R"({"state": "active"})", R"({"launch_ms": 0})",
                             R"({"launch_ms": "1700000000000"})", R"({"launch_ms": 1700000000000, "state": 5})",
                             R"({"launch_ms": 1700000000000, "state_ms": 1.5})", R"({"launch_ms": 17)"})
        EXPECT_FALSE(AppExitReport::ParseIosLaunch(text)) << text;
}

// The purchase's line rounds its dollars half away from zero, as people read them.
TEST_F(AnalyticsTest, APurchaseOfTheConversionValueLogsItsDollarsRoundedAsPeopleReadThem) {
    BootToLobby();
    // 0.125 is exact in binary, so it is a true tie: rounding half to even would print 0.12. The
    // lower-case currency code is accepted as USD as well.
    Get<PurchaseService>().OnPurchaseRevenueReported.Raise({"coins_pack", 0.125, "usd", "order-1"});
    EXPECT_TRUE(GameLog().Has("[SKAN] purchase coins_pack → +0.13 USD (total IAP 0.13)"));
}

TEST_F(AnalyticsTest, TheConversionValueIsSentOnceForEachChangeUntilItsWindowCloses) {
    // A folder owned by the test outlives each boot, so the second BootToLobby finds the record
    // and the journal left by the first.
    const Files::TemporaryFolder data;
    options.dataDir = data.Path();
    BootToLobby();
    // Reads the journal anew at each call, so the counts below grow through the whole test, across
    // launches.
    const auto sent = [] { return JournalEvents("skan_conversion_value_sent"); };
    const auto levelCompleted = [this](int levelIndex) {
        Get<GameEvents>().RaiseLevelCompleted(levelIndex);
        Game().Wait(0.1);
    };
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0]["params"]["fine"], "0");
    EXPECT_EQ(GameLog().Count("[SKAN] (non-iOS) would send fine=0 coarse=low lock=False"), 1);

    // The highest completed level starts at 0, so completing level 0 raises nothing and the value
    // stays as it was sent.
    levelCompleted(0);
    EXPECT_EQ(sent().size(), 1u) << "no level above the highest one";
    levelCompleted(1);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1]["params"]["fine"], "1");
    EXPECT_EQ(sent()[1]["params"]["reason"], "level_completed");
    EXPECT_EQ(GameLog().Count("would send fine=0"), 1) << "the install's value goes only before the first of all";
    levelCompleted(1);
    EXPECT_EQ(sent().size(), 2u);

    // A new mapping has the same value sent again, once; ad revenue that does not count changes no value.
    options.remoteConfig["skan_conversion"] = {{"SchemaVersion", 2}, {"CountAdRevenue", false}};
    // The fine value is still 1, but it was last sent under another schema version, and that
    // difference alone is enough to send it again.
    BootToLobby();
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[2]["params"]["fine"], "1");
    EXPECT_EQ(sent()[2]["params"]["schema"], "2");
    Get<AdRevenueJournal>().Append(AdRevenueJournal::Format::Rewarded, {.revenue = 0.6});
    Game().Wait(0.5);
    EXPECT_EQ(sent().size(), 3u);
    // The revenue is recorded even though this config leaves it out of the value; CountAdRevenue
    // decides what is counted, not what is stored.
    EXPECT_EQ(Get<SkanConversionService>().Data().AdRevenueUsd, 0.6);
    // Same value and same schema as last sent, so another launch adds nothing. This relies on the
    // last sent value being kept on disk.
    Game().Restart();
    Game().WaitForBoot();
    Game().Wait(0.5);
    EXPECT_EQ(sent().size(), 3u);

    // A purchase whose record the disk refuses is told, and its other listeners still hear of it.
    int heard = 0;
    // Stands in for the event's other listeners, to show that a handler failing on the full disk
    // does not cut the others off.
    Get<PurchaseService>().OnPurchaseRevenueReported.Subscribe(this, [&heard] { ++heard; });
    {
        // The inner scope limits the full disk to this one purchase, so later steps can save
        // again.
        const FullDisk full(Game().DataDir());
        Get<PurchaseService>().OnPurchaseRevenueReported.Raise({"rubies_pack", 4.99, "USD", "order-9"});
    }
    Get<PurchaseService>().OnPurchaseRevenueReported.Unsubscribe(this);
    EXPECT_EQ(GameLog().Count("OnProductPurchased threw"), 1);
    EXPECT_EQ(GameLog().Count("Progress was not saved"), 1);
    EXPECT_EQ(Get<SkanConversionService>().Data().IapRevenueUsd, 0) << "memory never runs ahead of the disk";
    EXPECT_EQ(heard, 1);
    Game().Wait(1);

    // 36 days on, the record still grows but nothing is sent.
    Game().SkipTime(36 * 24 * 3600.0);
    // Level 2 moves the computed value from 1 to 2, so before the window closed this would have
    // been sent.
    levelCompleted(2);
    EXPECT_EQ(sent().size(), 3u);
    EXPECT_EQ(Get<SkanConversionService>().Data().MaxLevelCompleted, 2);
    // The two lines differ because the last value was never sent. The store shows 0 purchases
    // since the refused one was not kept, and the 0.60 USD of ads is listed although it does not
    // count.
    EXPECT_EQ(Get<SkanConversionService>().DevDescribe(),
              fmt::format("last sent: fine=1 coarse=low schema=2\n"
                          "now: fine=2 coarse=low schema=2, past the window\n"
                          "revenue: store 0.00 USD in 0 purchases, ads 0.60 USD; max level 2\n"
                          "first launch: {}",
                          *Get<SkanConversionService>().Data().FirstLaunchUtc));

    // The developer panel writes the schema out for the attribution dashboard.
    const std::filesystem::path schema = Get<SkanConversionService>().DevWriteSchema();
    // The expected rows come from a default config although remote config changed the schema
    // version and the ad counting: neither of these alters the table.
    EXPECT_EQ(*Files::Read(schema),
              SkanConversionValueCalculator::ToCsv(SkanConversionValueCalculator::DescribeSchema({})));
}

// With the default config, levels take the values 1 to 3 and revenue starts at 4. Any revenue step
// reached decides the value alone: 0.60 USD is the ninth step, so 3 + 9 = 12, and level 2 plays no
// part. Above the last threshold the value stays at 24.
TEST(SkanConversion, RevenueOutranksLevels) {
    for (const auto& [revenue, level, fine, coarse, isRevenue] : {std::tuple{0.0, 0, 0, "low", false},
                                                                  {0.0, 1, 1, "low", false},
                                                                  {0.0, 12, 3, "low", false},
                                                                  {0.01, 0, 4, "low", true},
                                                                  {0.6, 2, 12, "medium", true},
                                                                  {3.0, 0, 17, "high", true},
                                                                  {100.0, 0, 24, "high", true}}) {
        SkanConversionData data;
        data.IapRevenueUsd = revenue;
        data.MaxLevelCompleted = level;
        const auto value = SkanConversionValueCalculator::Compute({}, data);
        EXPECT_EQ(value.FineValue, fine) << revenue << " USD, level " << level;
        EXPECT_EQ(value.CoarseValue, coarse) << revenue << " USD";
        EXPECT_EQ(value.IsRevenue, isRevenue) << revenue << " USD";
    }
}

// A threshold counts as reached when the value equals it: 0.99 still gives index 0 and 1.0 gives
// 1. Below the first threshold, or with no thresholds at all, the index is -1.
TEST(SkanConversion, TheHighestReachedThresholdAndTheSixBitsCap) {
    using SkanConversionValueCalculator::HighestReachedIndex;
    const std::vector<double> steps{0.5, 1, 3};
    for (const auto& [value, index] :
         {std::pair{0.0, -1}, {0.5, 0}, {0.99, 0}, {1.0, 1}, {2.9, 1}, {3.0, 2}, {1000.0, 2}})
        EXPECT_EQ(HighestReachedIndex(value, steps), index) << value;
    EXPECT_EQ(HighestReachedIndex(5, std::vector<int>{}), -1);

    // Sixty milestones leave room for three revenue steps; the rest share the highest value.
    SkanConversionConfig config;
    config.LevelMilestones.resize(70);
    std::iota(config.LevelMilestones.begin(), config.LevelMilestones.end(), 1);
    // Six bits hold 0 to 63, and 0 is the value for nothing reached, so at most 63 of the 70
    // milestones get a value of their own.
    EXPECT_EQ(SkanConversionValueCalculator::MilestoneCount(config), 63);
    SkanConversionData data;
    data.MaxLevelCompleted = 68;
    // Level 68 reaches the 68th milestone, which is capped at 63.
    EXPECT_EQ(SkanConversionValueCalculator::Compute(config, data).FineValue, 63);
    config.LevelMilestones.resize(60);
    data.IapRevenueUsd = 0.04;
    // 0.04 USD reaches the second revenue step, which starts at 0.03, so the value is 60 + 2 = 62.
    // Level 68 no longer matters once there is revenue.
    EXPECT_EQ(SkanConversionValueCalculator::Compute(config, data).FineValue, 62);
    data.IapRevenueUsd = 50;
    // 50 USD reaches the 21st step. 60 + 21 = 81 does not fit, so it is capped at 63.
    EXPECT_EQ(SkanConversionValueCalculator::Compute(config, data).FineValue, 63);
}

TEST(SkanConversion, TheSchemaNamesEachValueAndEndsAtTheHighest) {
    using SkanConversionValueCalculator::DescribeSchema;
    const auto rows = DescribeSchema({});
    // Three level rows and 21 revenue rows. The value 0 has no row, so the row at index i
    // describes the value i + 1.
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[2], (SkanConversionValueCalculator::SchemaRow{3, "level_3_completed", std::nullopt, std::nullopt}));
    const std::string csv = SkanConversionValueCalculator::ToCsv(rows);
    EXPECT_TRUE(csv.starts_with("conversion_value,event_name,min_range,max_range,currency\n"
                                "1,level_1_completed,,,\n"));
    // Each revenue row ends where the next begins: value 4 runs from 0.01 to 0.03, the second
    // threshold. The newlines on both sides make the search match a whole line.
    EXPECT_NE(csv.find("\n4,total_revenue,0.01,0.03,USD\n"), std::string::npos);
    EXPECT_NE(csv.find("\n19,total_revenue,7.5,10,USD\n"), std::string::npos);
    // No threshold follows the last one, so its upper end is left blank.
    EXPECT_TRUE(csv.ends_with("\n24,total_revenue,50,,USD\n"));

    SkanConversionConfig crowded;
    crowded.LevelMilestones.assign(60, 1);
    // Sixty milestones leave the values 61 to 63 for revenue, and the table stops there instead of
    // listing steps that share the cap.
    EXPECT_EQ(DescribeSchema(crowded).back().ConversionValue, 63);
    crowded.RevenueUsdThresholds.clear();
    // With no revenue thresholds only the level rows remain. The milestones are all equal here,
    // yet each still gets its own row.
    EXPECT_EQ(DescribeSchema(crowded).size(), 60u);
}

} // namespace
} // namespace Vostrelin
