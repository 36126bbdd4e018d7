#include "game/economy/CurrencyService.h"
#include "game/shop/NewShopConfig.h"
#include "game/shop/daily/DailyShopService.h"
#include "game/swag/SwagBoxService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"
#include "tools/driver/Saves.h"

namespace Vostrelin {

namespace {

class DailyShopTest : public GameTest {
protected:
    DailyShopService& Shop() { return Get<DailyShopService>(); }

    /// The swag boxes open from the fifth city on.
    void SetUp() override {
        Launch().WaitForBoot();
        Tools::JumpToCity(Game(), 1, 5);
        ASSERT_TRUE(Shop().IsAvailable());
        Shop().SetSchedule(24, 0);
        Shop().ForceRefresh();
    }

    const std::vector<SwagDropSlot> chances = DailyShopSubCategoryInfo{}.SlotChances();
};

// The offer is rolled at the first look of a period, kept through it, reported once, and rolled anew at its end.
TEST_F(DailyShopTest, AnOfferLastsItsPeriodAndIsReportedOnceInIt) {
    const std::vector<SlotPtr> first = Shop().GetVisibleSlots(chances);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->rarity, SwagRarity::Common);
    EXPECT_EQ(first[1]->rarity, SwagRarity::Common);
    EXPECT_TRUE(first[2]->rarity == SwagRarity::Rare || first[2]->rarity == SwagRarity::Legendary);
    Shop().ReportShown(first);
    Shop().ReportShown(Shop().GetVisibleSlots(chances));
    EXPECT_EQ(Shop().GetVisibleSlots(chances), first) << "the same slots through the period";
    Game().Wait(1); // The analytics go out as the consent allows, within a frame or two.
    const std::vector<Json> shown = JournalEvents("swag_daily_shop_shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["params"]["count"], 3);

    const TimeSpan left = Shop().TimeUntilRefresh();
    EXPECT_GT(left.Ticks(), 0);
    EXPECT_LE(left.Ticks(), TimeSpan::FromDays(1).Ticks());
    Game().SkipTime(left.TotalSeconds() + 1);
    EXPECT_TRUE(Shop().IsStale());
    const int64_t period = Shop().CurrentPeriod();
    Shop().ReportShown(Shop().GetVisibleSlots(chances));
    EXPECT_EQ(Shop().Data().day, period);
    Game().Wait(1);
    EXPECT_EQ(JournalEvents("swag_daily_shop_shown").size(), 2u);
}

// A slot sells its item for its price and offers another of its rarity at once; too few rubies buy nothing.
TEST_F(DailyShopTest, ASoldSlotOffersAnotherItemAtOnceAndTooFewRubiesBuyNothing) {
    auto& currency = Get<CurrencyService>();
    auto& swag = Get<SwagBoxService>();
    const SlotPtr slot = Shop().GetVisibleSlots(chances).at(0);
    const std::string offered = slot->itemId.value();

    currency.SetBalance(Currency::Rubies, 9);
    EXPECT_FALSE(Shop().CanAfford(10));
    EXPECT_EQ(Shop().TryBuy(slot, 10, chances), nullptr);
    EXPECT_EQ(currency.GetBalance(Currency::Rubies), 9);
    EXPECT_FALSE(swag.IsOwned(offered));
    EXPECT_EQ(slot->itemId, offered);

    currency.SetBalance(Currency::Rubies, 30);
    const SwagBoxItemConfig* bought = Shop().TryBuy(slot, 10, chances);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->id, offered);
    EXPECT_TRUE(swag.IsOwned(offered));
    EXPECT_EQ(currency.GetBalance(Currency::Rubies), 20);
    EXPECT_EQ(slot->rarity, SwagRarity::Common) << "a common slot stays common";
    ASSERT_TRUE(slot->itemId);
    EXPECT_NE(*slot->itemId, offered);
    EXPECT_NE(Shop().TryBuy(slot, 10, chances), nullptr) << "the new item is for sale at once";

    Game().Wait(1);
    const std::vector<Json> purchases = JournalEvents("swag_daily_shop_purchase");
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0]["params"]["itemName"], offered);
    EXPECT_EQ(purchases[0]["params"]["rubies"], 10);
    EXPECT_EQ(purchases[0]["params"]["slot"], 1);
}

// The period turns at the offset's hour of UTC; an offset longer than the period counts what is left over.
TEST_F(DailyShopTest, TheScheduleTurnsAtItsOffsetTakenWithinThePeriod) {
    Shop().SetSchedule(24, 6);
    const int64_t six = Shop().CurrentPeriod();
    const TimeSpan sixLeft = Shop().TimeUntilRefresh();
    Shop().SetSchedule(24, 30);
    EXPECT_EQ(Shop().CurrentPeriod(), six);
    EXPECT_EQ(Shop().TimeUntilRefresh().Ticks(), sixLeft.Ticks());
    Shop().SetSchedule(0, 0);
    const TimeSpan dayLeft = Shop().TimeUntilRefresh();
    Shop().SetSchedule(24, 0);
    EXPECT_EQ(Shop().TimeUntilRefresh().Ticks(), dayLeft.Ticks()) << "a period of nothing is a day";
    const DateTime now = Shop().Now();
    EXPECT_EQ((now.Ticks() + dayLeft.Ticks()) % TimeSpan::FromDays(1).Ticks(), 0) << "midnight UTC";
}

} // namespace
} // namespace Vostrelin
