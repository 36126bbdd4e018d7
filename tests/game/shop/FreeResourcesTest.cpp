#include "game/economy/CurrencyService.h"
#include "game/shop/FreeResourcesService.h"
#include "game/ui/fragments/FragmentService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

constexpr char Coins[] = "ShopCoins";
constexpr double FourHours = 4 * 3600;

class FreeResourcesTest : public GameTest {
protected:
    void SetUp() override {
        // Without the balance in the formula, the amounts stay put while the claims pay.
        options.remoteConfig["rv"] = ParseJson(R"({"free_resources": {"entries": [{"unique_id": "ShopCoins",
            "item_variant": "FreeResourcesYellow", "use_balance": false, "params": [{"reset_time_seconds": 14400,
            "attempt_types": ["Free", "RV", "RV"], "rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 100}]}]}]}})");
        BootToLobby();
    }

    FreeResourcesService& Free() { return Get<FreeResourcesService>(); }
    double Balance() { return Get<CurrencyService>().GetBalance(Currency::Coins); }

    /// The claim, and the coins that it paid.
    std::pair<bool, double> Claim(bool closeTheVideo = false) {
        Game().Wait(1); // for the next video to load
        const double before = Balance();
        const Task<bool> claimed = Free().TryPurchase(Coins, RVPlacement::ShopFreeResource, {});
        if (closeTheVideo) {
            Game().WaitFor("CloseAd");
            Game().Tap("CloseAd");
        }
        const bool ok = Await(claimed, 20);
        return {ok, Balance() - before};
    }
};

TEST_F(FreeResourcesTest, AFreeClaimThenVideosThenACooldownThatRefillsAcrossARestart) {
    EXPECT_TRUE(Get<FragmentService>().IsFragmentRegistered(FragmentId::ShopFreeResources));
    EXPECT_EQ(Free().GetMaxPurchases(Coins), 3);
    EXPECT_TRUE(Free().IsNextPurchaseFree(Coins));
    const double shown = Free().GetDisplayRewardAmount(Coins);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(Claim(), std::pair(true, shown));
    EXPECT_EQ(Free().GetRemaining(Coins), 2);

    EXPECT_FALSE(Free().IsNextPurchaseFree(Coins));
    EXPECT_EQ(Claim(true), std::pair(false, 0.0)) << "a video closed early pays and counts nothing";
    EXPECT_EQ(Free().GetRemaining(Coins), 2);
    EXPECT_TRUE(Claim().first);
    EXPECT_TRUE(Claim().first);
    EXPECT_TRUE(Free().IsOnCooldown(Coins));
    EXPECT_TRUE(Free().AreAllItemsOnCooldown(FreeResourceType::Shop));
    EXPECT_EQ(Claim().first, false);
    EXPECT_NEAR(Free().GetTimeUntilReset(Coins).TotalHours(), 4, 0.01);

    Game().Restart();
    PlaySteps("lobby");
    EXPECT_TRUE(Free().IsOnCooldown(Coins));
    std::vector<std::string> changed;
    Free().OnEntryChanged.Subscribe(this, [&](const std::string& id) { changed.push_back(id); });
    Game().SkipTime(FourHours);
    Game().Wait(2);
    EXPECT_EQ(changed, std::vector<std::string>{Coins});
    EXPECT_FALSE(Free().IsOnCooldown(Coins));
    EXPECT_EQ(Free().GetRemaining(Coins), 3);
}

TEST_F(FreeResourcesTest, TheTutorialClaimIsFreeAndCountsNothingAndTheNextVideoPaysDouble) {
    EXPECT_TRUE(Free().OfferTutorialFreeClaim(Coins));
    EXPECT_TRUE(Claim().first);
    EXPECT_TRUE(Free().IsTutorialFreeClaimTaken(Coins));
    EXPECT_FALSE(Free().OfferTutorialFreeClaim(Coins));
    EXPECT_EQ(Free().GetRemaining(Coins), 3);
    EXPECT_TRUE(Free().IsFirstRvBonusPending(Coins));

    const double regular = Free().GetDisplayRewardAmount(Coins);
    EXPECT_EQ(Claim().second, regular) << "a free claim pays the regular coins and keeps the bonus";
    EXPECT_TRUE(Free().IsFirstRvBonusPending(Coins));
    EXPECT_EQ(Free().GetDisplayRewardAmount(Coins), std::floor(regular * 2));
    EXPECT_EQ(Claim().second, std::floor(regular * 2));
    EXPECT_FALSE(Free().IsFirstRvBonusPending(Coins));
}

} // namespace
} // namespace Vostrelin
