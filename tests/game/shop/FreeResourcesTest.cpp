/*
 * Makes free claims in a running game and checks what they pay, how many are left and how long the
 * wait lasts, then checks the configuration behind them by parsing it alone. Each game fixture
 * writes its own entry into the remote configuration before it boots, and the tests then drive the
 * claims service by that entry's id. Claims go through one helper that measures the coins paid, so
 * a test can tell a refused claim from a paid one. Order matters throughout: each claim uses up
 * the next attempt of the list, and the wait begins once the list is spent.
 */
#include "game/economy/CurrencyService.h"
#include "game/levels/LevelController.h"
#include "game/shop/FreeResourcesService.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/states/GameStateMachine.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

// The id of the configured entry, not a currency: it must match the "unique_id" in the JSON of
// each fixture here, or the claims find no entry.
constexpr char Coins[] = "ShopCoins";
// The same span as "reset_time_seconds" in the base fixture, 14400 seconds. Change the two
// together.
constexpr double FourHours = 4 * 3600;

// The derived fixtures override SetUp without calling this one, so each has to give its own
// configuration and boot the game itself.
class FreeResourcesTest : public GameTest {
protected:
    // The configuration goes into the options first, because the boot that follows reads it.
    void SetUp() override {
        // Without the balance in the formula, the amounts stay put while the claims pay.
        options.remoteConfig["rv"] = ParseJson(R"({"free_resources": {"entries": [{"unique_id": "ShopCoins",
            "item_variant": "FreeResourcesYellow", "use_balance": false, "params": [{"reset_time_seconds": 14400,
            "attempt_types": ["Free", "RV", "RV"], "rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 100}]}]}]}})");
        BootToLobby();
    }

    FreeResourcesService& Free() { return Get<FreeResourcesService>(); }
    double Balance() { return Get<CurrencyService>().GetBalance(Currency::Coins); }

    /// Which of its two looks the lobby's badge shows.
    std::string BadgeLook() {
        // A lobby without the badge gives an empty list, which is answered before the first
        // element is touched.
        const std::vector<Node*> found = Game().Find("ShopFreeResourcesFragment");
        if (found.empty()) return "none";
        const bool free = found[0]->Find("Root/Free")->IsActiveSelf(),
                   wait = found[0]->Find("Root/Wait")->IsActiveSelf();
        // Exactly one look should be active. Equal flags mean that both or neither are, and the
        // text returned then matches no expected look, so the failed check says what was wrong.
        return free == wait ? "both or neither" : free ? "Free" : "Wait";
    }

    /// The claim, and the coins that it paid.
    std::pair<bool, double> Claim(bool closeTheVideo = false) {
        Game().Wait(1); // for the next video to load
        // Read before the claim starts, so that the difference at the end holds all that the claim
        // paid, and 0 when it paid nothing.
        const double before = Balance();
        // The task is kept and not awaited yet: a claim by video ends only when the video does,
        // and the test may have to close that video in between.
        const Task<bool> claimed = Free().TryPurchase(Coins, RVPlacement::ShopFreeResource, {});
        if (closeTheVideo) {
            Game().WaitFor("CloseAd");
            Game().Tap("CloseAd");
        }
        // A refused claim and a video closed early both end here with false, so the tests read one
        // result for every outcome.
        const bool ok = Await(claimed, 20);
        return {ok, Balance() - before};
    }
};

TEST_F(FreeResourcesTest, AFreeClaimThenVideosThenACooldownThatRefillsAcrossARestart) {
    EXPECT_TRUE(Get<FragmentService>().IsFragmentRegistered(FragmentId::ShopFreeResources));
    EXPECT_EQ(Free().GetMaxPurchases(Coins), 3);
    EXPECT_TRUE(Free().IsNextPurchaseFree(Coins));
    // The expected pay is what the service itself shows, asked before the claim, so the test holds
    // the shown and the paid amount together without fixing a number.
    const double shown = Free().GetDisplayRewardAmount(Coins);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(Claim(), std::pair(true, shown));
    EXPECT_EQ(Free().GetRemaining(Coins), 2);

    EXPECT_FALSE(Free().IsNextPurchaseFree(Coins));
    // The attempt is not used up: two were left before the closed video and two are left after it,
    // so the next two videos still fit.
    EXPECT_EQ(Claim(true), std::pair(false, 0.0)) << "a video closed early pays and counts nothing";
    EXPECT_EQ(Free().GetRemaining(Coins), 2);
    EXPECT_TRUE(Claim().first);
    EXPECT_TRUE(Claim().first);
    // One free claim and two watched videos make up the three attempts, which starts the wait.
    EXPECT_TRUE(Free().IsOnCooldown(Coins));
    // The configuration has a single shop entry, so its wait is the wait of them all.
    EXPECT_TRUE(Free().AreAllItemsOnCooldown(FreeResourceType::Shop));
    Game().Wait(0.1);
    EXPECT_EQ(BadgeLook(), "Wait") << "the lobby's badge, at once";
    EXPECT_EQ(Claim().first, false);
    // The tolerance of 0.01 hours is 36 seconds, room for the waits since the last paid claim. The
    // refused claim just above must not have started the four hours again.
    EXPECT_NEAR(Free().GetTimeUntilReset(Coins).TotalHours(), 4, 0.01);

    Game().Restart();
    PlaySteps("lobby");
    EXPECT_TRUE(Free().IsOnCooldown(Coins));
    std::vector<std::string> changed;
    // Subscribed after the restart, so that the list holds only what the running game tells about
    // the refill.
    Free().OnEntryChanged.Subscribe(this, [&](const std::string& id) { changed.push_back(id); });
    // A little of the wait has already passed, so skipping the full four hours surely goes beyond
    // its end. The two seconds after it let the running game notice.
    Game().SkipTime(FourHours);
    Game().Wait(2);
    // Exactly one notice: a refill told twice would fail here as well.
    EXPECT_EQ(changed, std::vector<std::string>{Coins});
    EXPECT_FALSE(Free().IsOnCooldown(Coins));
    EXPECT_EQ(Free().GetRemaining(Coins), 3);
    EXPECT_EQ(BadgeLook(), "Free");
}

TEST_F(FreeResourcesTest, TheDevelopersResetRefillsAnEntryAndPassesOverAnIdWithoutOne) {
    // Three claims spend the whole list, free, video, video, and so bring on the wait that the
    // reset is to end.
    for (int claim = 0; claim < 3; ++claim)
        EXPECT_TRUE(Claim().first);
    ASSERT_TRUE(Free().IsOnCooldown(Coins));
    Free().ResetCooldown(Coins);
    EXPECT_FALSE(Free().IsOnCooldown(Coins));
    EXPECT_EQ(Free().GetRemaining(Coins), 3);

    // Without free claims of its own the box has nothing to reset, and no error to log.
    Free().ResetCooldown("SwagBox");
    EXPECT_FALSE(Free().HasConfig("SwagBox"));
}

TEST_F(FreeResourcesTest, TheTutorialClaimIsFreeAndCountsNothingAndTheNextVideoPaysDouble) {
    EXPECT_TRUE(Free().OfferTutorialFreeClaim(Coins));
    EXPECT_TRUE(Claim().first);
    EXPECT_TRUE(Free().IsTutorialFreeClaimTaken(Coins));
    // The offer cannot be made twice: once the claim is taken, asking again is refused.
    EXPECT_FALSE(Free().OfferTutorialFreeClaim(Coins));
    // All three regular attempts are still there, the free one first, which is why the next claim
    // needs no video.
    EXPECT_EQ(Free().GetRemaining(Coins), 3);
    EXPECT_TRUE(Free().IsFirstRvBonusPending(Coins));

    // Taken while the free attempt is next, so it is the amount without the bonus. Asked later it
    // would already be doubled.
    const double regular = Free().GetDisplayRewardAmount(Coins);
    EXPECT_EQ(Claim().second, regular) << "a free claim pays the regular coins and keeps the bonus";
    EXPECT_TRUE(Free().IsFirstRvBonusPending(Coins));
    // The shown amount follows the next attempt, now a video, and the configuration names no
    // multiplier, so the default of 2 holds: a regular amount of 100 would show as 200.
    EXPECT_EQ(Free().GetDisplayRewardAmount(Coins), std::floor(regular * 2));
    EXPECT_EQ(Claim().second, std::floor(regular * 2));
    EXPECT_FALSE(Free().IsFirstRvBonusPending(Coins));
}

TEST_F(FreeResourcesTest, AVideoClaimThatACrashCutShortIsCountedOnceAndPaysEvenWithNoClaimLeft) {
    std::vector<std::string> changed;
    Free().OnEntryChanged.Subscribe(this, [&](const std::string& id) { changed.push_back(id); });
    // Never claimed: first the entry is marked as claimed, then the claim is counted, each told apart.
    ASSERT_EQ(Free().TakeRestoredRvPurchase(Coins).size(), 1u);
    EXPECT_TRUE(Free().WasEverPurchased(Coins));
    // Three less one is two: the restored video takes up an attempt even though the first in the
    // list was a free one.
    EXPECT_EQ(Free().GetRemaining(Coins), 2);
    EXPECT_EQ(changed, (std::vector<std::string>{Coins, Coins}));

    EXPECT_TRUE(Claim().first);
    EXPECT_TRUE(Claim().first);
    ASSERT_TRUE(Free().IsOnCooldown(Coins));
    // The two claims may have told of changes themselves, and the check below is only about the
    // restored one.
    changed.clear();
    const RewardList rewards = Free().TakeRestoredRvPurchase(Coins);
    ASSERT_EQ(rewards.size(), 1u) << "the watched video pays all the same";
    EXPECT_EQ(rewards[0]->GetAmount(), Free().GetDisplayRewardAmount(Coins));
    // With nothing left the count stays at zero and does not go below it, while the reward is
    // still handed over.
    EXPECT_EQ(Free().GetRemaining(Coins), 0);
    EXPECT_TRUE(changed.empty()) << "nothing changed, so nothing is told";
}

// Needs no running game: the text is parsed and the objects are asked directly.
TEST(FreeResourcesConfigTest, AnItemVariantMakesAShopEntryAndTheBandIsTheLastOneReached) {
    const FreeResourcesRemoteConfig config = FromJsonText<FreeResourcesRemoteConfig>(R"({"entries": [
        {"unique_id": "ShopCoins", "item_variant": "FreeResourcesBlue", "params": [{"unlock_level": 0},
            {"unlock_level": 5, "reset_time_seconds": 600, "attempt_types": ["Free", "RV", "RV"]}, {"unlock_level": 10}]},
        {"unique_id": "TamagochiFood", "is_enabled": false, "params": [{"unlock_level": 5}, {"unlock_level": 0}]}]})",
                                                                                     JsonForm::General, "rv");
    ASSERT_EQ(config.Entries.size(), 2u);
    const FreeResourceConfigEntry& shop = config.Entries[0];
    // What makes a shop entry is the presence of "item_variant", not the id. The checks after it
    // cover the defaults of fields that the document leaves out.
    EXPECT_TRUE(shop.IsShopEntry());
    EXPECT_TRUE(shop.IsEnabled);
    EXPECT_TRUE(shop.UseBalance);
    EXPECT_EQ(shop.FirstRvMultiplier, 2);
    EXPECT_EQ(shop.CrossedOutFormula, "a0");
    EXPECT_EQ(shop.TutorialRewardFormula, "(a+b+c)/3");
    EXPECT_FALSE(config.Entries[1].IsShopEntry());
    EXPECT_FALSE(config.Entries[1].IsEnabled);
    // A variant without a value still makes a shop card, of the default variant; a band given as null is none.
    const FreeResourcesRemoteConfig odd = FromJsonText<FreeResourcesRemoteConfig>(
        R"({"entries": [{"unique_id": "A", "item_variant": null, "params": [null, {"unlock_level": 5}]}]})");
    ASSERT_EQ(odd.Entries.size(), 1u);
    EXPECT_EQ(odd.Entries[0].ItemVariant, "FreeResourcesYellow");
    ASSERT_EQ(odd.Entries[0].Params.size(), 1u);
    EXPECT_EQ(odd.Entries[0].GetActiveParams(3), nullptr) << "no band below the first given";

    // Written out, each entry keeps its own fields: a plain one has none of a shop card's.
    const Json written = ToJson(config);
    EXPECT_EQ(written["entries"][0]["item_variant"], "FreeResourcesBlue");
    EXPECT_EQ(written["entries"][0]["use_balance"], true);
    EXPECT_EQ(written["entries"][0]["crossed_out_formula"], "a0");
    EXPECT_FALSE(written["entries"][1].contains("use_balance"));
    EXPECT_FALSE(written["entries"][1].contains("first_rv_multiplier"));
    EXPECT_EQ(written["entries"][1]["unique_id"], "TamagochiFood");
    // Leaving the shop fields out matters when reading back: even a null "item_variant" makes a
    // shop entry, as the odd document shows, so writing that key would turn this plain entry into
    // a shop card.
    EXPECT_FALSE(FromJson<FreeResourcesRemoteConfig>(written).Entries[1].IsShopEntry());

    // Levels between two bands stay in the lower one: 4 is short of 5 and gives 0, 7 gives 5, and
    // 12, past the last, gives 10.
    for (const auto& [level, unlock] : std::vector<std::pair<int, int>>{{4, 0}, {7, 5}, {12, 10}}) {
        const FreeResourceParams* band = shop.GetActiveParams(level);
        ASSERT_NE(band, nullptr) << level;
        EXPECT_EQ(band->UnlockLevel, unlock) << level;
    }
    // A level equal to the unlock level already belongs to the band.
    const FreeResourceParams& five = *shop.GetActiveParams(5);
    EXPECT_EQ(five.MaxPurchases(), 3);
    EXPECT_EQ(five.AttemptTypes[0], FreeResourceAttemptType::Free);
    EXPECT_EQ(five.AttemptTypes[1], FreeResourceAttemptType::RV);
    EXPECT_EQ(shop.GetActiveParams(0)->ResetTimeSeconds, 3600) << "an hour when the band names none";
    // Its bands are listed as 5, then 0. Level 3 would fit the second, but the walk ends at the
    // first that is too high, so bands must be listed in rising order.
    EXPECT_EQ(config.Entries[1].GetActiveParams(3), nullptr)
        << "the first band lies above the level and stops the walk";
}

class FreeResourceBandsTest : public FreeResourcesTest {
protected:
    // Three claims an hour apart in the first city, three ten minutes apart in the second, five in the third.
    void SetUp() override {
        // The first band names no reset time and so gets the default of 3600 seconds, the hour
        // that the test expects.
        options.remoteConfig["rv"] = ParseJson(R"({"free_resources": {"entries": [{"unique_id": "ShopCoins",
            "item_variant": "FreeResourcesYellow", "use_balance": false, "params": [
            {"unlock_level": 0, "attempt_types": ["Free", "RV", "RV"], "rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 100}]},
            {"unlock_level": 1, "reset_time_seconds": 600, "attempt_types": ["Free", "RV", "RV"], "rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 100}]},
            {"unlock_level": 2, "reset_time_seconds": 600, "attempt_types": ["Free", "RV", "RV", "RV", "RV"],
             "rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 100}]}]}]}})");
        BootToLobby();
    }
};

TEST_F(FreeResourceBandsTest, ANewBandShortensAPendingWaitAndItsExtraClaimsComeAtOnce) {
    for (int claim = 0; claim < 3; ++claim)
        ASSERT_TRUE(Claim().first) << claim;
    ASSERT_TRUE(Free().IsOnCooldown(Coins));
    EXPECT_NEAR(Free().GetTimeUntilReset(Coins).TotalMinutes(), 60, 0.5);

    // Cities count from zero here, so 1 is the second city and reaches the band with
    // "unlock_level" 1.
    Await(Get<LevelController>().JumpToCityCheatAsync(1, &Get<GameStateMachine>(), {}), 60);
    EXPECT_TRUE(Free().IsOnCooldown(Coins)) << "as many claims as before: still waiting";
    EXPECT_NEAR(Free().GetTimeUntilReset(Coins).TotalMinutes(), 10, 0.5) << "but 50 minutes less";

    // Subscribed between the two jumps, so that only the change made by the third city's band is
    // recorded.
    std::vector<std::string> changed;
    Free().OnEntryChanged.Subscribe(this, [&](const std::string& id) { changed.push_back(id); });
    Await(Get<LevelController>().JumpToCityCheatAsync(2, &Get<GameStateMachine>(), {}), 60);
    EXPECT_EQ(changed, std::vector<std::string>{Coins});
    EXPECT_EQ(Free().GetMaxPurchases(Coins), 5);
    EXPECT_FALSE(Free().IsOnCooldown(Coins));
    // Three claims are already used and the new band allows five, so two remain and the wait is
    // dropped.
    EXPECT_EQ(Free().GetRemaining(Coins), 2) << "the two claims that the band adds";
    EXPECT_EQ(Free().GetTimeUntilReset(Coins).Ticks(), 0);
}

class FreeResourcesLaterTest : public FreeResourcesTest {
protected:
    void SetUp() override {
        // The only band starts at level 1, so in the first city the entry has no active band and
        // the shop has no claim to offer.
        options.remoteConfig["rv"] = ParseJson(R"({"free_resources": {"entries": [{"unique_id": "ShopCoins",
            "item_variant": "FreeResourcesYellow", "params": [{"unlock_level": 1, "attempt_types": ["Free"],
            "rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 100}]}]}]}})");
        BootToLobby();
    }
};

TEST_F(FreeResourcesLaterTest, TheLobbysBadgeComesWithTheFirstLevelThatOpensAShopClaim) {
    EXPECT_FALSE(Free().IsEnabled(FreeResourceType::Shop));
    EXPECT_FALSE(Free().AreAllItemsOnCooldown(FreeResourceType::Shop)) << "no claim is open to wait for";
    EXPECT_FALSE(Get<FragmentService>().IsFragmentRegistered(FragmentId::ShopFreeResources));
    Await(Get<LevelController>().JumpToCityCheatAsync(1, &Get<GameStateMachine>(), {}), 60);
    EXPECT_TRUE(Free().IsEnabled(FreeResourceType::Shop));
    EXPECT_TRUE(Get<FragmentService>().IsFragmentRegistered(FragmentId::ShopFreeResources));
    // Exactly one line in the log shows that the jump registered the badge once, not again for the
    // same change.
    EXPECT_EQ(GameLog().Count("[ShopFreeResourceTypeHandler] Activated — fragment registered."), 1);
    Game().WaitFor("ShopFreeResourcesFragment");
    EXPECT_EQ(BadgeLook(), "Free");
}

} // namespace
} // namespace Vostrelin
