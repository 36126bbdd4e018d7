#include "engine/content/Content.h"
#include "game/ads/AdInProgressMarker.h"
#include "game/ads/revenue/AdRevenueJournal.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/attribution/SkanConversionValueCalculator.h"
#include "game/economy/CurrencyService.h"
#include "game/saving/SaveController.h"
#include "game/shop/PurchaseService.h"
#include "sdk/ads/LocalAdSdk.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {
namespace {

using AnalyticsTest = GameTest;

TEST_F(AnalyticsTest, EventsCarryTheDefaultsOfTheMomentTheyWereQueued) {
    BootToLobby();
    std::vector<std::string> loading;
    for (const Json& event : JournalEvents())
        if (const std::string name = event["name"]; name.find("loading") != std::string::npos) loading.push_back(name);
    ASSERT_EQ(loading,
              (std::vector<std::string>{"app_loading_started", "app_loading_completed", "loading_time_detailed"}));
    const Json detailed = JournalEvents("loading_time_detailed").at(0)["params"];
    EXPECT_GE(detailed["bootSceneSec"], 0);
    EXPECT_TRUE(detailed["loadingSteps"].get<std::string>().starts_with('{'));
    for (const Json& event : JournalEvents())
        for (const char* key : {"level_index", "frontier_level_index", "city_replay", "pig_card_level",
                                "slingshot_card_level", "income_card_level", "tamagochi_level", "character"})
            EXPECT_TRUE(event["params"].contains(key)) << event["name"] << " lacks " << key;

    Get<AnalyticsService>().TrySendEvent("oink", {{"character", AnalyticsValue()}, {"count", 7}});
    Get<SaveController>().GameData().currentLevel = 1;
    Get<CurrencyService>().Add(Currency::Rubies, 3e9);
    Game().Wait(0.1);
    Json oink = JournalEvents("oink").at(0)["params"];
    EXPECT_EQ(oink["level_index"], "0");
    EXPECT_EQ(oink["count"], "7");
    EXPECT_FALSE(oink.contains("character"));
    EXPECT_EQ(JournalEvents("add_currency").back()["params"]["amount"], 3e9);
}

TEST_F(AnalyticsTest, NothingIsReportedOnceConsentIsRefused) {
    Launch();
    *Content::Load<Sdk::LocalAdSdkSettings>("config/ad_sdk") = {.geography = Sdk::ConsentGeography::Gdpr,
                                                                .consent = false};
    Game().WaitForBoot();
    Get<CurrencyService>().Add(Currency::Rubies, 5);
    Get<AdRevenueJournal>().EnableDelivery();
    Get<AdRevenueJournal>().Append(AdRevenueJournal::Format::Rewarded, {.revenue = 0.5});
    Game().Wait(2);
    for (const char* file : {"analytics.jsonl", "attribution.jsonl", "short_video_events.jsonl"})
        EXPECT_FALSE(Files::Read(Files::DataPath(file))) << file;
    EXPECT_TRUE(JournalEvents({}, "social_events.jsonl").empty());
}

TEST_F(AnalyticsTest, RevenueAndMilestonesReachEveryVendorOnce) {
    options.remoteConfig["tiktok_sdk"]["SendPurchases"] = true;
    BootToLobby();
    Get<AdRevenueJournal>().Append(AdRevenueJournal::Format::Rewarded, {.revenue = 0.6});
    Game().Wait(0.5);
    EXPECT_EQ(JournalEvents("AdImpression", "social_events.jsonl").size(), 1u);
    EXPECT_EQ(JournalEvents("ImpressionLevelAdRevenue", "short_video_events.jsonl").size(), 1u);
    EXPECT_TRUE(GameLog().Has("Impression sent to Tenjin"));
    EXPECT_EQ(JournalEvents("skan_conversion_value_sent").back()["params"]["fine"], "12");

    Get<PurchaseService>().OnPurchaseRevenueReported.Raise({"rubies_pack", 4.99, "USD", "order-1"});
    Game().Wait(0.5);
    EXPECT_EQ(JournalEvents("Purchase", "short_video_events.jsonl").at(0)["id"], "order-1");
    const std::vector<Json> paid = JournalCalls("purchase", "social_events.jsonl");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["params"]["fb_content_id"], "rubies_pack");
    EXPECT_EQ(JournalEvents("skan_conversion_value_sent").back()["params"]["fine"], "18")
        << "0.60 USD of ads and 4.99 of the store";

    Get<SaveController>().GameData().totalFlights = 11;
    Get<SaveController>().SaveGame();
    for (int launch = 0; launch < 2; ++launch) {
        Game().Restart();
        Game().WaitForBoot();
        Game().Wait(0.5);
    }
    for (const char* name : {"flights_5", "flights_10", "fb_mobile_complete_registration"})
        EXPECT_EQ(JournalEvents(name, "social_events.jsonl").size(), 1u) << name;
}

TEST_F(AnalyticsTest, AnExitDuringAnAdIsReportedOnce) {
    Boot();
    Get<AdInProgressMarker>().Begin("fs", "break");
    Game().Wait(6.5);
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

TEST(SkanConversion, RevenueOutranksLevels) {
    for (const auto& [revenue, level, fine, coarse] : {std::tuple{0.0, 0, 0, "low"},
                                                       {0.0, 12, 3, "low"},
                                                       {0.01, 0, 4, "low"},
                                                       {3.0, 0, 17, "high"},
                                                       {100.0, 0, 24, "high"}}) {
        SkanConversionData data;
        data.IapRevenueUsd = revenue;
        data.MaxLevelCompleted = level;
        const auto value = SkanConversionValueCalculator::Compute({}, data);
        EXPECT_EQ(value.FineValue, fine);
        EXPECT_EQ(value.CoarseValue, coarse);
    }
}

TEST(SkanConversion, TheSchemaNamesEachValueAndEndsAtTheHighest) {
    using SkanConversionValueCalculator::DescribeSchema;
    const auto rows = DescribeSchema({});
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[2], (SkanConversionValueCalculator::SchemaRow{3, "level_3_completed", std::nullopt, std::nullopt}));
    const std::string csv = SkanConversionValueCalculator::ToCsv(rows);
    EXPECT_TRUE(csv.starts_with("conversion_value,event_name,min_range,max_range,currency\n"
                                "1,level_1_completed,,,\n"));
    EXPECT_NE(csv.find("\n4,total_revenue,0.01,0.03,USD\n"), std::string::npos);
    EXPECT_NE(csv.find("\n19,total_revenue,7.5,10,USD\n"), std::string::npos);
    EXPECT_TRUE(csv.ends_with("\n24,total_revenue,50,,USD\n"));

    SkanConversionConfig crowded;
    crowded.LevelMilestones.assign(60, 1);
    EXPECT_EQ(DescribeSchema(crowded).back().ConversionValue, 63);
    crowded.RevenueUsdThresholds.clear();
    EXPECT_EQ(DescribeSchema(crowded).size(), 60u);
}

} // namespace
} // namespace Vostrelin
