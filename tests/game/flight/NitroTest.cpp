#include "game/economy/CurrencyService.h"
#include "game/flight/nitro/NitroService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

using NitroTest = GameTest;

TEST_F(NitroTest, FlownMetresEarnChargesAtThresholdsFixedByTheCity) {
    Boot();
    auto& nitro = Get<NitroService>();
    EXPECT_FALSE(nitro.TryUseCharge());
    EXPECT_EQ(nitro.ClaimAllFreeNitro(), 0);
    nitro.AddDistance(300);
    nitro.AddDistance(5000);
    nitro.SetLevelMultiplier(1.5f);
    EXPECT_EQ(nitro.ClaimAllFreeNitroDouble(), 2);

    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_EQ(Get<NitroService>().Charges(), 2);
    EXPECT_EQ(Get<NitroService>().AccumulatedDistance(), 50);
    EXPECT_EQ(Get<NitroService>().FreeNitroThreshold(), 3750);
}

TEST_F(NitroTest, ANonPositiveThresholdDoesNotPayForEver) {
    options.remoteConfig["nitro"] = ParseJson(R"({"FreeNitroThresholds": [100, 0]})");
    Boot();
    Get<NitroService>().AddDistance(6000);
    EXPECT_EQ(Get<NitroService>().ClaimAllFreeNitro(), 2);
}

TEST_F(NitroTest, ThePopupSellsOnlyWhatThePlayerCanAfford) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Rubies, 19);
    const int before = Get<NitroService>().Charges();
    Game().WaitFor("NitroFragment");
    Game().Tap("NitroFragment");
    Game().WaitFor("Body/BuyButton");
    Game().Tap("Body/BuyButton");
    Game().Wait(2);
    Game().Tap("Body/BuyButton");
    EXPECT_EQ(Get<NitroService>().Charges(), before + 5);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 9);
}

} // namespace

} // namespace Vostrelin
