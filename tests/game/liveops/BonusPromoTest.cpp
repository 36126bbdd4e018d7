/*
 * Drives the timed bonus promo through real game launches and watches the service, the screen, the
 * ruby balance and the saved record together. The fixture writes the promo document into the
 * remote config before the game boots, and each restart counts as a further session towards
 * activation. An active promo shows its popup and shop badge, adds a reward to a purchase, and
 * ends by purchase or by time. The last test boots nothing and checks only the countdown text.
 */
#include "engine/platform/Preferences.h"
#include "game/economy/CurrencyService.h"
#include "game/liveops/BonusPromoPopupController.h"
#include "game/liveops/BonusPromoService.h"
#include "game/liveops/UserActivityTrackService.h"
#include "tests/support/GameTest.h"

#include <regex>

namespace Vostrelin {

namespace {

class BonusPromoTest : public GameTest {
protected:
    void SetUp() override {
        // With these numbers the second launch without a purchase activates the promo for one
        // hour, and a single purchase uses it up. The one reward is 50 rubies, which the balance
        // checks below rely on.
        options.remoteConfig["bonus_promo"] = ParseJson(R"({"SessionsWithoutPurchase": 2, "HoursBetweenActivations": 24,
            "SessionsBetweenActivations": 2, "ActiveDurationMinutes": 60, "MaxPurchases": 1,
            "PromoRewards": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 50}]})");
    }

    BonusPromoService& Promo() { return Get<BonusPromoService>(); }
    double Rubies() { return Get<CurrencyService>().GetBalance(Currency::Rubies); }
};

TEST_F(BonusPromoTest, TheSecondLaunchSwitchesItOnOnceWithItsPopupAndAMarkedPurchasePaysExtraOnce) {
    BootToLobby();
    EXPECT_FALSE(Promo().IsActive());
    EXPECT_FALSE(Game().IsVisible(R"("BONUS TIME!")"));

    Game().Restart();
    Game().WaitFor(R"("TO THE SHOP")", 60);
    ASSERT_TRUE(Promo().IsActive());
    EXPECT_TRUE(Game().IsVisible(R"("+50 Extra")"));
    // The seconds are left open on purpose: 59:5 fits 59:50 to 59:59, so up to ten seconds may
    // pass between activation and this check.
    EXPECT_TRUE(Game().IsVisible(R"("Ends in: 59:5")"));
    EXPECT_TRUE(Game().IsVisible("ShopButton/PromoBadge/Plate"));
    Game().Tap("CloseButton");
    Game().WaitUntil([&] { return !Game().IsVisible(R"("BONUS TIME!")"); }, "the popup to close");

    Game().Restart();
    PlaySteps("lobby");
    EXPECT_TRUE(Promo().IsActive()) << "resumed";
    // Gives a popup time to appear before its absence is checked. Resuming a running promo must
    // not announce it again.
    Game().Wait(2);
    EXPECT_FALSE(Game().IsVisible(R"("BONUS TIME!")"));

    const double before = Rubies();
    Await(Promo().RecordPurchaseAndGrantReward({}));
    EXPECT_EQ(Rubies(), before + 50);
    EXPECT_FALSE(Promo().IsActive());
    EXPECT_FALSE(Game().IsVisible("ShopButton/PromoBadge/Plate"));
    Await(Promo().RecordPurchaseAndGrantReward({}));
    EXPECT_EQ(Rubies(), before + 50) << "an inactive promo pays nothing";

    Game().Restart();
    PlaySteps("lobby");
    EXPECT_FALSE(Promo().IsActive()) << "a day and two sessions must pass";
    // Being inactive could have other causes, so the log confirms that the 24-hour spacing refused
    // it.
    EXPECT_TRUE(GameLog().Has("Not enough time since last activation"));
}

TEST_F(BonusPromoTest, ItEndsWithItsTimeAndAnActivationThatExpiredOfflineIsCleared) {
    BootToLobby();
    Game().Restart();
    Game().WaitFor(R"("TO THE SHOP")", 60);
    ASSERT_TRUE(Promo().IsActive());
    Game().Tap("CloseButton");
    // 3600 seconds is the whole ActiveDurationMinutes of 60; the short wait after it lets the
    // running game notice the end.
    Game().SkipTime(3600);
    Game().Wait(2);
    EXPECT_FALSE(Promo().IsActive());
    EXPECT_EQ(Promo().RemainingTime(), TimeSpan::Zero());
    EXPECT_EQ(Promo().Data().RemainingPurchases, 0);
    EXPECT_FALSE(Promo().Data().ExpirationTimeUtc.has_value());

    // The saved record: no pending end, and the start kept in the round-trip form for the spacing.
    const Json saved = ParseJson(Engine::Preferences::GetString("BonusPromo"));
    EXPECT_TRUE(!saved.contains("ExpirationTimeUtc") || saved["ExpirationTimeUtc"].is_null()) << saved.dump();
    ASSERT_TRUE(saved.contains("LastActivationTimeUtc")) << saved.dump();
    EXPECT_TRUE(std::regex_match(saved["LastActivationTimeUtc"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{7}Z)")))
        << saved.dump();
    EXPECT_EQ(saved["RemainingPurchases"], 0);
}

TEST_F(BonusPromoTest, TheDeveloperPanelsCopyOfTheDocumentWritesItBackIndentedAsItReads) {
    BootToLobby();
    const BonusPromoConfig& config = Get<BonusPromoConfigHolder>().GetRemoteConfig();
    EXPECT_EQ(config.SessionsWithoutPurchase, 2);
    EXPECT_EQ(config.HoursBetweenActivations, 24);
    ASSERT_EQ(config.PromoRewards.size(), 1u);

    const std::string text = config.ToJson();
    // A line break followed by two spaces proves the indented form; compact output would fail
    // here.
    EXPECT_NE(text.find("\n  \"MaxPurchases\": 1"), std::string::npos) << text;
    const Json written = ParseJson(text);
    EXPECT_EQ(written["PromoRewards"][0]["SkuId"], "Currency") << text;
    EXPECT_EQ(written["PromoRewards"][0]["Currency"], "Rubies") << text;
    ASSERT_TRUE(Promo().Configuration().has_value());
    EXPECT_EQ(Promo().Configuration()->ToJson(), text) << "the service's own reading of the same document";
    EXPECT_EQ(FromJsonText<BonusPromoConfig>(text).ToJson(), text) << "it reads back as it was";
}

TEST(BonusPromoPopupViewTest, TheCountdownShowsHoursOnlyWhileOneIsLeft) {
    EXPECT_EQ(BonusPromoPopupView::FormatRemaining(TimeSpan::FromSeconds(3599)), "59:59");
    EXPECT_EQ(BonusPromoPopupView::FormatRemaining(TimeSpan::FromHours(1)), "1:00:00");
    // Whole days are dropped: 26.5 hours is one day and 2:30:00, and only the latter shows.
    EXPECT_EQ(BonusPromoPopupView::FormatRemaining(TimeSpan::FromHours(26.5)), "2:30:00");
}

} // namespace
} // namespace Vostrelin
