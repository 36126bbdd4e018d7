/*
 * Checks the race shop from two sides: the popup controller's lookups of accent, refusal text and
 * default offers, and the popup itself in a booted game. The booted tests set the balance, open
 * the shop through MultiplayerPopups, buy by tap or by raising the view's event, and read the
 * outcome from the wallet, the skins service, the journal and the node tree. A remote config has
 * to be set before BootToLobby, and the shop is opened only after the balance is set.
 */
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/RaceShopPopupController.h"
#include "game/swag/skins/SkinsService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {
namespace {

using Engine::Json;

TEST(RaceShop, AnOfferWithoutItsOwnLookTakesItsRewardsAccent) {
    // A colour that cannot be parsed counts as no colour, so the accent comes from the reward's
    // currency. Once Color holds a valid hex value, that value wins.
    RaceShopOffer coins{.Price = 5, .Reward = MakeReward(Currency::Coins, 50), .Color = "not a colour"};
    EXPECT_EQ(RaceShopPopupController::AccentOf(coins), Color::FromBytes(255, 209, 51));
    coins.Color = "#112233";
    EXPECT_EQ(RaceShopPopupController::AccentOf(coins), Color::FromBytes(0x11, 0x22, 0x33));
    EXPECT_EQ(RaceShopPopupController::AccentOf({.Reward = MakeReward(Currency::Rubies, 10)}),
              Color::FromBytes(255, 51, 77));
    EXPECT_EQ(RaceShopPopupController::RefusalText("owned"), "You already have this skin.");
    EXPECT_EQ(RaceShopConfig::Default().Offers.size(), 4u);
}

class RaceShopTest : public GameTest {};

TEST_F(RaceShopTest, RaceDollarsBuyRubiesAndASkinAndThePriceLeavesWithTheReward) {
    BootToLobby();
    CurrencyService& wallet = Get<CurrencyService>();
    wallet.SetBalance(Currency::MpDollar, 125);
    // The ruby balance is read and not set, so the check below is on the gain of 10 and does not
    // depend on what a new player starts with.
    const double rubies = wallet.GetBalance(Currency::Rubies);
    Get<MultiplayerPopups>().ShowShop();
    Game().WaitFor("\"RACE SHOP\"");
    Game().Wait(1);

    Game().Tap("Body/Offers/First/BuyButton"); // 10 rubies for 20
    Game().Wait(2);
    EXPECT_EQ(wallet.GetBalance(Currency::MpDollar), 105);
    EXPECT_EQ(wallet.GetBalance(Currency::Rubies), rubies + 10);

    // The skin has to be locked at this point, or finding it unlocked after the tap would prove
    // nothing about the purchase. The balance is 125 - 20 = 105 here, enough for the price of 100
    // with 5 left over.
    ASSERT_FALSE(Get<SkinsService>().IsUnlocked("robo"));
    Game().Tap("Body/Offers/Fourth/BuyButton"); // the robo skin for 100
    Game().Wait(1);
    EXPECT_EQ(wallet.GetBalance(Currency::MpDollar), 5);
    EXPECT_TRUE(Get<SkinsService>().IsUnlocked("robo"));
}

// Of five offers the four slots show the first four that the player may still buy: a skin already owned gives its
// slot to the next. A bought skin leaves its slot at once; a bought item of the swag inventory keeps its own.
TEST_F(RaceShopTest, TheSlotsSkipAnOwnedSkinAndABoughtSkinAloneLeavesItsSlot) {
    options.remoteConfig["race_shop"] = ParseJson(R"({"Offers": [
        {"Price": 10, "Reward": {"SkuId": "Skin", "SkinId": "robo"}},
        {"Price": 10, "Reward": {"SkuId": "SwagItem", "ItemId": "cowboy_hat"}},
        {"Price": 1, "Reward": {"SkuId": "Currency", "Currency": "Rubies", "Amount": 1}},
        {"Price": 2, "Reward": {"SkuId": "Currency", "Currency": "Rubies", "Amount": 10}},
        {"Price": 3, "Reward": {"SkuId": "Currency", "Currency": "Rubies", "Amount": 30}}]})");
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::MpDollar, 100);
    const auto open = [this] {
        Get<MultiplayerPopups>().ShowShop();
        Game().WaitFor("\"RACE SHOP\"");
        Game().Wait(1);
    };
    // Looks the slot up afresh on each call, so the same helper still works after the restart
    // below, when the nodes of the first run are gone.
    const auto slot = [this](const char* name) { return Game().Find("Body/Offers").at(0)->Find(name); };
    const auto amount = [&](const char* name) {
        return slot(name)->FindDescendant("Amount")->Require<Text>().GetText();
    };

    open();
    EXPECT_EQ(amount("Second"), "") << "an offer of one shows no amount";
    // Nothing is owned yet, so the slots follow the config's order and the fourth shows the offer
    // of 10 rubies. The fifth, of 30, has no slot.
    EXPECT_EQ(amount("Fourth"), "10");
    // Both bought in one go, as two quick taps would.
    RaceShopPopupView& view = *slot("First")->GetInParent<RaceShopPopupView>();
    // Raising the event skips the taps and lets no frame run in between. Index 1 must still mean
    // the hat after the skin at index 0 is sold: the other slots do not shift up while the popup
    // is open. Two prices of 10 take the balance from 100 to 80.
    view.BuyClicked.Raise(0);
    view.BuyClicked.Raise(1);
    EXPECT_FALSE(slot("First")->IsActiveSelf()) << "the bought skin";
    EXPECT_TRUE(slot("Second")->IsActiveSelf()) << "the bought hat";
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::MpDollar), 80);
    // A reward of a kind without its own name is told by its class.
    Game().Wait(1);
    const std::vector<Json> purchases = JournalEvents("mp_shop_purchase");
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0]["params"]["reward"], "skin");
    EXPECT_EQ(purchases[0]["params"]["item"], "robo");
    // The journal counts offers from 1, so the slot raised as index 1 is logged as 2.
    EXPECT_EQ(purchases[1]["params"]["offer"], 2);
    EXPECT_EQ(purchases[1]["params"]["reward"], "swagitemreward");
    EXPECT_EQ(purchases[1]["params"]["item"], "unknown");

    // The restart shows that the skin's ownership is kept, and has the slots filled anew: the
    // owned skin drops out, and the hat, 1, 10 and 30 rubies take the four places.
    Game().Restart();
    Game().WaitForState("LobbyState", 60);
    ASSERT_TRUE(Get<SkinsService>().IsUnlocked("robo"));
    open();
    EXPECT_EQ(amount("First"), "") << "the hat, offered again";
    EXPECT_EQ(amount("Fourth"), "30") << "the fifth offer takes the owned skin's slot";
}

// The balance and the prices are bare whole numbers, with no groups of digits.
TEST_F(RaceShopTest, TheBalanceAndThePricesAreBareWholeNumbers) {
    // Both the price and the balance below are above a thousand, so a separator between groups of
    // digits would show up in the text.
    options.remoteConfig["race_shop"] = ParseJson(R"({"Offers": [
        {"Price": 1269, "Reward": {"SkuId": "Currency", "Currency": "Rubies", "Amount": 5000}}]})");
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::MpDollar, 12'345);
    Get<MultiplayerPopups>().ShowShop();
    Game().WaitFor("\"RACE SHOP\"");
    Game().Wait(1);
    const auto shown = [this](const char* path) { return Game().Find(path).at(0)->Require<Text>().GetText(); };
    EXPECT_EQ(shown("Body/Balance/Label"), "12345");
    EXPECT_EQ(shown("Body/Offers/First/BuyButton/Line/Price"), "1269");
}

// Each purchase is paid and credited at once; the banner then shows them landing one by one, each held a moment.
TEST_F(RaceShopTest, QuickPurchasesOfRubiesLandOneAfterAnotherInABannerThatSlidesInAndOut) {
    BootToLobby();
    CurrencyService& wallet = Get<CurrencyService>();
    CurrencyDisplayService& displays = Get<CurrencyDisplayService>();
    // The balance of 60 pays for exactly three purchases at 20, and starting from no rubies makes
    // the totals to look for 10, 20 and 30.
    wallet.SetBalance(Currency::MpDollar, 60);
    wallet.SetBalance(Currency::Rubies, 0);
    Get<MultiplayerPopups>().ShowShop();
    Game().WaitFor("\"RACE SHOP\"");
    Game().Wait(1);
    const std::vector<Node*> banners = Game().Find("Banner");
    // More than one node may be called "Banner"; the one wanted carries a CurrencyDisplay. The
    // search must have succeeded before the iterator is dereferenced below.
    const auto found = std::ranges::find_if(banners, [](Node* node) { return node->Get<CurrencyDisplay>(); });
    ASSERT_NE(found, banners.end());
    Node& banner = **found;
    const auto bannerY = [&] { return UiRect::Of(banner).AnchoredPosition().y; };
    EXPECT_FLOAT_EQ(bannerY(), 88 + RaceShopPopupView::BannerHiddenMargin) << "above the top, out of sight";

    for (int i = 0; i < 3; ++i)
        Game().Tap("Body/Offers/First/BuyButton"); // 10 rubies for 20 each
    EXPECT_EQ(wallet.GetBalance(Currency::MpDollar), 0);
    EXPECT_EQ(wallet.GetBalance(Currency::Rubies), 30) << "credited at once, whatever the banner shows";
    EXPECT_TRUE(displays.IsAnimating(Currency::Rubies));
    EXPECT_EQ(banner.Require<CurrencyDisplay>().GetCurrency(), Currency::Rubies);

    std::set<std::string> shown;
    bool slidIn = false;
    // Samples the banner ten times a second for at most 12 seconds. The step limit turns an
    // animation that never ends into a failed check below instead of an endless loop. A total is
    // caught only if it stays on the label for about one sample, which is what the hold provides.
    for (int step = 0; step < 120 && displays.IsAnimating(Currency::Rubies); ++step) {
        Game().Wait(0.1);
        shown.insert(banner.FindDescendant("Label")->Require<Text>().GetText());
        // The resting place in view is y = -20. The flag stays set once reached, because the
        // banner slides out again before the loop's results are checked.
        slidIn = slidIn || std::abs(bannerY() - -20) < 1;
    }
    EXPECT_FALSE(displays.IsAnimating(Currency::Rubies)) << "every hold is released at the end";
    EXPECT_TRUE(slidIn);
    for (const char* landed : {"10", "20", "30"})
        EXPECT_TRUE(shown.contains(landed)) << landed << ": each flight lands and holds before the next";
    Game().Wait(1);
    EXPECT_FLOAT_EQ(bannerY(), 88 + RaceShopPopupView::BannerHiddenMargin) << "and out of sight again";
}

} // namespace
} // namespace Vostrelin
