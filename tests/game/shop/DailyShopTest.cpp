#include "engine/core/Strings.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyService.h"
#include "game/shop/NewShopConfig.h"
#include "game/shop/NewShopItems.h"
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

// The shop's cards show the offer: rarity titles, prices red while too dear, a countdown in whole hours, and a new
// offer within a second of the period's end while the shop stays open.
TEST_F(DailyShopTest, TheCardsShowTheOfferPricesTheyCannotPayAndTheNextOfferOnTime) {
    auto& currency = Get<CurrencyService>();
    currency.SetBalance(Currency::Rubies, 30);
    PlaySteps("lobby");
    Game().Tap("ShopButton");
    Game().WaitFor("\"FREE STUFF\"", 10);
    Game().Wait(1);
    const auto text = [](Node& card, std::string_view path) -> Text& { return card.Find(path)->Require<Text>(); };
    std::vector<Node*> cards = Game().Find("DailyItem");
    ASSERT_EQ(cards.size(), 3u);
    const std::vector<SlotPtr> slots = Shop().GetVisibleSlots(chances);
    const DailyShopSubCategoryInfo info;
    Color affordable{};
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::string rarity = Strings::ToUpper(std::string(EnumName(slots[i]->rarity)));
        EXPECT_EQ(text(*cards[i], "Ribbon/Label").GetText(), rarity + " ITEM");
        const int price = info.GetPrice(slots[i]->rarity);
        Text& label = text(*cards[i], "Buy/Label");
        EXPECT_EQ(label.GetText(), fmt::format("<sprite=0> {}", price));
        if (price <= 30) affordable = label.GetColor();
        EXPECT_EQ(label.GetColor() == UnaffordablePriceColor, price > 30) << rarity << " at " << price;
    }
    currency.SetBalance(Currency::Rubies, 1000);
    for (Node* card : cards)
        EXPECT_EQ(text(*card, "Buy/Label").GetColor(), affordable) << "rubies earned turn the prices back";

    const std::string timer = Game().Find("DailyShop").at(0)->Find("Timer/Label")->Require<Text>().GetText();
    const TimeSpan left = Shop().TimeUntilRefresh();
    EXPECT_EQ(timer.substr(0, 11), "Refresh in ");
    EXPECT_EQ(timer.size(), std::string("Refresh in 00:00:00").size()) << timer;
    EXPECT_EQ(std::stoi(timer.substr(11, 2)), static_cast<int>(left.TotalHours())) << timer;

    Game().SkipTime(left.TotalSeconds() + 0.5);
    Game().Wait(1.2);
    EXPECT_FALSE(Shop().IsStale());
    EXPECT_EQ(Game().Find("DailyItem").size(), 3u);
    EXPECT_EQ(JournalEvents("swag_daily_shop_shown").size(), 2u) << "the new period is reported while open";
}

} // namespace
} // namespace Vostrelin
