/*
 * Follows the stock of nitro charges from end to end: metres flown become free charges, rubies buy
 * packs, and the widget, the popup and the developer panel show or trigger both. Sums are checked
 * on NitroService directly, and the interface is tapped where its look or timing matters. Remote
 * settings and the development flag go into the options before the boot, and restarts show what
 * was saved. Tests in the lobby that claim or buy compare with a stock noted beforehand instead of
 * assuming it is zero.
 */
#include "engine/audio/Audio.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyService.h"
#include "game/flight/nitro/NitroFragment.h"
#include "game/flight/nitro/NitroService.h"
#include "game/saving/ProgressRecords.h"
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

    // The process is killed, not closed, so the stock and the leftover metres must already be
    // saved. The threshold of 3750 is 2500 times the factor of 1.5, so the city's factor has to
    // come back as well.
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_EQ(Get<NitroService>().Charges(), 2);
    EXPECT_EQ(Get<NitroService>().AccumulatedDistance(), 50);
    EXPECT_EQ(Get<NitroService>().FreeNitroThreshold(), 3750);
}

TEST_F(NitroTest, TheDeveloperPanelClaimsOneFreeChargeAndKeepsTheRestOfTheFlight) {
    options.development = true;
    BootToLobby();
    auto& nitro = Get<NitroService>();
    nitro.SetLevelMultiplier(1.5f);
    nitro.AddDistance(3000);
    const int before = nitro.Charges();
    std::vector<std::string> order;
    // Subscribing after the metres were added leaves in the list just what the claim raises, and
    // it fixes the order: charges first, then metres.
    nitro.OnChargesChanged.Subscribe(this, [&](int charges) { order.push_back(fmt::format("charges {}", charges)); });
    nitro.OnAccumulatedDistanceChanged.Subscribe(
        this, [&](float metres) { order.push_back(fmt::format("metres {}", metres)); });

    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Money");
    Game().TapPanelRow("Claim Free Nitro");
    // One threshold of 250 is taken; the next is 2500 times the city's factor, beyond the 2750 left.
    EXPECT_EQ(order, (std::vector<std::string>{fmt::format("charges {}", before + 1), "metres 2750"}));
    EXPECT_EQ(nitro.FreeNitroClaims(), 1);
    EXPECT_EQ(nitro.FreeNitroThreshold(), 3750);
    EXPECT_FALSE(nitro.CanClaimFreeNitro());

    // The 2750 metres left fall short of 3750, so a second press must raise no event.
    Game().TapPanelRow("Claim Free Nitro");
    EXPECT_EQ(order.size(), 2u);
    Game().TapPanelRow("Log Nitro Settings");
    EXPECT_EQ(GameLog().Count("\"PurchaseCurrency\": \"Rubies\""), 1);
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_EQ(Get<NitroService>().Charges(), before + 1);
    EXPECT_EQ(Get<NitroService>().AccumulatedDistance(), 2750);
}

TEST_F(NitroTest, ANonPositiveThresholdDoesNotPayForEver) {
    options.remoteConfig["nitro"] = ParseJson(R"({"FreeNitroThresholds": [100, 0]})");
    Boot();
    // A threshold of 0 takes nothing off the counter, so a loop that went on while the metres
    // reach the threshold would not end. Here the claim has to stop at two charges.
    Get<NitroService>().AddDistance(6000);
    EXPECT_EQ(Get<NitroService>().ClaimAllFreeNitro(), 2);
}

// A threshold far below what the counter can still lose a step of, as a configuration may make it, gives one charge a
// claim rather than a claim that never ends; a pack of any size leaves the stock within its range.
TEST_F(NitroTest, AnyThresholdOrPackEndsItsClaimAndKeepsTheStockInRange) {
    options.remoteConfig["nitro"] = ParseJson(
        R"({"FreeNitroThresholds": [0.001], "ChargesPerPurchase": 2147483647, "PurchaseCost": 1,
            "PurchaseCurrency": "Rubies"})");
    Boot();
    auto& nitro = Get<NitroService>();
    // Near 300,000 neighbouring floats are 0.03125 apart, so taking 0.001 away leaves the counter
    // unchanged. The claim cannot rely on the metres running out.
    nitro.AddDistance(300'000);
    EXPECT_EQ(nitro.ClaimAllFreeNitro(), 1);
    EXPECT_EQ(nitro.ClaimAllFreeNitro(), 1) << "and again at the next claim";
    EXPECT_EQ(nitro.Charges(), 2);
    // Each pack holds the largest 32-bit number, so adding it to a stock of 2 would overflow. The
    // sum has to stop at MaxStoredCount, and a purchase with the stock already full still
    // succeeds.
    Get<CurrencyService>().Add(Currency::Rubies, 2);
    ASSERT_TRUE(nitro.TryBuyCharges());
    ASSERT_TRUE(nitro.TryBuyCharges());
    EXPECT_EQ(nitro.Charges(), MaxStoredCount);
}

TEST_F(NitroTest, ThePopupSellsOnlyWhatThePlayerCanAfford) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Rubies, 19);
    const int before = Get<NitroService>().Charges();
    const auto purchases = [] { return std::ranges::count(Audio::History(), "Purchase"); };
    // The audio history may already hold this sound, so the test compares counts instead of
    // looking for its presence.
    const long heard = purchases();
    Game().WaitFor("NitroFragment");
    Game().Tap("NitroFragment");
    Game().WaitFor("Body/BuyButton");
    Game().Tap("Body/BuyButton");
    Game().Wait(2);
    EXPECT_EQ(purchases(), heard + 1) << "a bought pack sounds as a purchase in the shop does";
    // The first pack cost 10 of the 19 rubies. The 9 left are one short of the price, so this
    // press must change neither stock nor balance.
    Game().Tap("Body/BuyButton");
    Game().Wait(1);
    EXPECT_EQ(Get<NitroService>().Charges(), before + 5);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 9);
    EXPECT_EQ(purchases(), heard + 1) << "a press short of rubies buys nothing";
}

TEST_F(NitroTest, ABoughtPackFliesBottlesToTheWidgetWhichCountsThemUp) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Rubies, 10);
    const int before = Get<NitroService>().Charges();
    Game().WaitFor("NitroFragment");
    Game().Tap("NitroFragment");
    Game().WaitFor("Body/BuyButton");
    const auto text = [&](std::string_view target) -> Text& { return Game().Find(target).front()->Require<Text>(); };
    EXPECT_EQ(text("Body/BuyButton/Price").GetText(), "<size=150%><sprite=0><size=100%><voffset=5> 10");
    EXPECT_EQ(text("Body/BuyButton/Price").GetColor(), Color(1, 1, 1, 1));

    Game().Tap("Body/BuyButton");
    Game().WaitFor("NitroFlight");
    const auto& bottles = Game().Find("NitroFlight").front()->Require<ParticleSystem>();
    EXPECT_EQ(bottles.settings.sprite.Name(), "nitro");
    // The purchase is settled at the press, but the widget keeps the old number until the bottles
    // land. The price loses its plain white because the balance of 0 no longer covers it.
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 0);
    EXPECT_NE(text("Body/BuyButton/Price").GetColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(text("NitroFragment/Counter/Label").GetText(), std::to_string(before));

    Game().WaitUntil([&] { return Game().Find("NitroFlight").empty(); }, "the bottles to land");
    // The label counts up after the landing, so it needs a moment before it shows the full pack.
    Game().Wait(0.6);
    EXPECT_EQ(text("NitroFragment/Counter/Label").GetText(), std::to_string(before + 5));
}

TEST_F(NitroTest, TheWidgetShowsItsChargesInPlainDigitsAndTheBuyHintOnlyAtNone) {
    BootToLobby();
    Game().WaitFor("NitroFragment");
    auto& widget = Game().Find("NitroFragment").front()->Require<NitroFragment>();
    const auto& label = Game().Find("NitroFragment/Counter/Label").front()->Require<Text>();
    const struct {
        int charges;
        const char* text;
        bool hint;
    } cases[] = {{0, "0", true}, {3, "3", false}, {1234, "1234", false}};
    // The view is driven directly, without touching the stock. 1234 makes sure that no thousands
    // separator slips in.
    for (const auto& c : cases) {
        widget.UpdateView(c.charges);
        EXPECT_EQ(label.GetText(), c.text);
        EXPECT_EQ(widget.GetNode().Find("Buy")->IsActiveSelf(), c.hint) << c.charges;
    }
}

} // namespace

} // namespace Vostrelin
