#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/RaceShopPopupController.h"
#include "game/swag/skins/SkinsService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using Engine::Json;

TEST(RaceShop, AnOfferWithoutItsOwnLookTakesItsRewardsAccent) {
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
    const double rubies = wallet.GetBalance(Currency::Rubies);
    Get<MultiplayerPopups>().ShowShop();
    Game().WaitFor("\"RACE SHOP\"");
    Game().Wait(1);

    Game().Tap("Body/Offers/First/BuyButton"); // 10 rubies for 20
    Game().Wait(2);
    EXPECT_EQ(wallet.GetBalance(Currency::MpDollar), 105);
    EXPECT_EQ(wallet.GetBalance(Currency::Rubies), rubies + 10);

    ASSERT_FALSE(Get<SkinsService>().IsUnlocked("robo"));
    Game().Tap("Body/Offers/Fourth/BuyButton"); // the robo skin for 100
    Game().Wait(1);
    EXPECT_EQ(wallet.GetBalance(Currency::MpDollar), 5);
    EXPECT_TRUE(Get<SkinsService>().IsUnlocked("robo"));
}

} // namespace
} // namespace Vostrelin
