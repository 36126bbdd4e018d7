/*
 * Exercises the economy in the booted game, from balances and prices to the icons that fly to an
 * on-screen counter. A credit reaches CurrencyService at once, while CurrencyDisplayService and
 * CurrencyAnimationService make the counter catch up later, so several tests compare the stored
 * balance with the label's text at chosen moments. Remote settings must be placed in the options
 * before Boot, and services are fetched only after it.
 */
#include "engine/audio/Audio.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/display/CurrencyAnimationService.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/display/CurrencyDisplayView.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/icons/IconService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

class EconomyTest : public GameTest {
protected:
    // Puts a counter under the UI layer and returns its text. Set the balance first when the test
    // needs a known starting figure on the label.
    Ref<Text> ShowCounter(const char* path) {
        return Game().Services().Instantiate(Template(path), Get<UILayerProvider>().GetNode())->GetInChildren<Text>();
    }
    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }
};

TEST_F(EconomyTest, BalancesAreAnnouncedAndSurviveAKill) {
    Boot();
    auto& currency = Get<CurrencyService>();
    // Done before subscribing, so that this change is not part of what is heard.
    currency.SetBalance(Currency::Coins, 0);
    std::string heard;
    currency.OnCurrencyChanged.Subscribe(
        this, [&](Currency, double from, double to) { heard += fmt::format("{}>{} ", from, to); });
    currency.OnCurrencyTransaction.Subscribe(
        this, [&](const CurrencyTransaction& t) { heard += fmt::format("{}{} ", t.IsEarned ? '+' : '-', t.Amount); });

    // Coins keep whole units only, so 2.5 adds 2, while rubies keep the fraction.
    currency.Add(Currency::Coins, 2.5, true);
    currency.Add(Currency::Rubies, 2.5, true);
    currency.Add(Currency::Tickets, 1);
    // A refused spend announces nothing: 2.01 is more than the 2 coins held.
    EXPECT_FALSE(currency.TrySpend(Currency::Coins, 2.01));
    EXPECT_TRUE(currency.TrySpend(Currency::Coins, 2));
    currency.SetBalance(Currency::Food, 7);
    currency.SetBalance(Currency::Food, 7);
    // Each change is heard before its transaction. Setting a balance is a change without a
    // transaction, and setting the same value again is silent, so food appears once.
    EXPECT_EQ(heard, "0>2 +2 0>2.5 +2.5 2>0 -2 0>7 ");

    currency.MultiplyBaseMultiplier(3);
    // Balances outlive the kill but the multiplier does not: it was raised to 3 and reads 1
    // afterwards. The service is fetched again, not read through the earlier reference.
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 2.5);
    EXPECT_EQ(Get<CurrencyService>().Multiplier(), 1);
}

TEST_F(EconomyTest, BuiltInPricesMatchThoseWorkedOutByHand) {
    Boot();
    const auto& economy = Get<EconomyService>();
    const struct {
        int city, step;
        float base;
        double price;
    } cases[] = {
        {0, 0, 1, 59},  {0, 39, 1, 109064}, {0, 0, 2.5f, 150}, {11, 1, 1, 99}, {-3, -1, 1, 59},
        {1, 0, 1, 130}, {1, 10, 1, 2895},   {0, 40, 1, 47895}, // 6.667 attempts over a weight of 6.25, 14 967 m, income
                                                               // 9, three cards: 47 893
    };
    // City -3 with step -1 costs the same 59 as city 0 with step 0, so negative input counts as
    // the start. Prices need not rise with the step: step 40 is cheaper than step 39.
    for (const auto& c : cases)
        EXPECT_EQ(economy.GetUpgradeCost(c.city, c.step, c.base), c.price) << c.city << ", " << c.step;
    EXPECT_EQ(economy.GetSequentialUpgradesCost(0, 4), 3 * 59 + 99);
    EXPECT_FLOAT_EQ(economy.IncomeMultiplierWithBase(2, 7), 4.4f);
    // The displayed figure is twice the income plus one, so 2.25 reads as 5.5.
    for (const auto& [income, read] : {std::pair{1.0f, 3.0f}, {0.0f, 1.0f}, {2.25f, 5.5f}})
        EXPECT_FLOAT_EQ(EconomyService::GetDisplayMultiplier(income), read) << income;
}

TEST_F(EconomyTest, AFetchRereadsTheRecordUntilTheServiceIsDisposed) {
    Boot();
    auto& economy = Get<EconomyService>();
    // The record is loaded on demand, so this first read keeps the initial load out of the
    // baseline.
    economy.Config();
    const auto loads = [this] { return GameLog().Count("[Economy] Loaded config:\n"); };
    const auto before = loads();
    RemoteConfigLoader::ConfigsFetched().Raise();
    // The fetch only marks the record as stale; this read is what may load it again. After Dispose
    // the same pair of calls adds no load.
    economy.Config();
    EXPECT_EQ(loads(), before + 1);

    economy.Dispose();
    RemoteConfigLoader::ConfigsFetched().Raise();
    economy.Config();
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(EconomyTest, RemoteListsReplaceTheBuiltInOnes) {
    options.remoteConfig["economy"] =
        ParseJson(R"({"levels": [{"hardparams": [7]}, {"hardparams": [8]}], "upgrade_ruby_cost_step": 2,
        "upgrade_ruby_prices_by_city": [{"from_city": 3, "prices": [20]}, {"from_city": 0, "prices": [5, 10]}]})");
    Boot();
    const auto& economy = Get<EconomyService>();
    // City 3 lies past the two listed levels and is still priced, from the second.
    EXPECT_EQ(economy.GetUpgradeCost(3, 0), 8);
    EXPECT_EQ(economy.GetRubyUpgradeCost(2, 0), 5u);
    // Step 4 is three past the last listed price, at index 1, so it costs 10 + 3 * 2 = 16.
    EXPECT_EQ(economy.GetRubyUpgradeCost(2, 4), 16u);
    // City 3 satisfies both entries and takes the one with the higher from_city.
    EXPECT_EQ(economy.GetRubyUpgradeCost(3, 0), 20u);
    // No entry covers a negative city, and the remote step still applies: 1 + 4 * 2 = 9.
    EXPECT_EQ(economy.GetRubyUpgradeCost(-1, 4), 9u);
}

TEST_F(EconomyTest, CoinsAreCreditedAtOnceAndCountedUpWhenTheyLand) {
    Boot();
    Get<CurrencyService>().SetBalance(Currency::Coins, 1000);
    const auto label = ShowCounter("ui/economy/coin_counter");
    const Task<> flight =
        Get<CurrencyDisplayService>().AddCurrencyVisualized(Currency::Coins, 250, {.ScreenCenterOffset = Vector3(0)});
    EXPECT_EQ(Coins(), 1250);
    const auto heardCollect = [] { return std::ranges::count(Audio::History(), "CoinCollect"); };
    // Sounds are compared with a baseline, because the history may already hold some.
    const auto collectsBefore = heardCollect();
    Game().Wait(0.6);
    EXPECT_EQ(label->GetText(), "1 000");
    EXPECT_EQ(heardCollect(), collectsBefore);
    // The emitter is the newest child of the UI layer, so it is found at the back of the list.
    EXPECT_EQ(Get<UILayerProvider>().GetNode().ChildList().back()->Require<ParticleSystem>().ParticleCount(), 16);
    Game().Wait(0.35);
    // About 0.95 s in, the first icon has landed and the label is counting, so it shows neither
    // the old nor the new figure.
    EXPECT_NE(label->GetText(), "1 000");
    EXPECT_NE(label->GetText(), "1 250");
    EXPECT_EQ(heardCollect(), collectsBefore + 1);
    Await(flight);
    EXPECT_EQ(heardCollect(), collectsBefore + 1) << "the last icon to land counts nothing more";
    Game().Wait(0.6);
    EXPECT_EQ(label->GetText(), "1 250");
}

// The icon is switched on or off only when a picture comes or goes, so that one hidden by hand stays hidden.
TEST_F(EconomyTest, ACountersIconShowsOnlyWhenItHasAPicture) {
    Boot();
    const Ref<Text> label = ShowCounter("ui/economy/coin_counter");
    auto& view = label->GetNode().GetInParent<CurrencyDisplay>()->View();
    auto& icon = view.GetNode().FindDescendant("Icon")->Require<Image>();
    // The first swap below is only a picture for a picture if the counter starts with one.
    ASSERT_TRUE(icon.GetSprite());
    icon.SetEnabled(false);
    view.SetIcon(Sprite("rubies"));
    EXPECT_FALSE(icon.IsEnabled()) << "a picture swapped for another";
    view.SetIcon(Sprite());
    EXPECT_FALSE(icon.IsEnabled());
    view.SetIcon(Sprite("coin"));
    EXPECT_TRUE(icon.IsEnabled()) << "a picture where there was none";
    // This is the step that proves the switching off, since the icon was already off when the
    // picture was first removed.
    view.SetIcon(Sprite());
    EXPECT_FALSE(icon.IsEnabled());
}

TEST_F(EconomyTest, AnInterruptedFlightLeavesNoCounterFrozen) {
    Boot();
    Get<CurrencyService>().SetBalance(Currency::Coins, 0);
    const auto label = ShowCounter("ui/economy/coin_counter");
    const Ref<Node> popup = Node::Create("Popup", Get<UILayerProvider>().GetNode());
    auto& displays = Get<CurrencyDisplayService>();
    const Task<> flight = displays.AddCurrencyVisualized(Currency::Coins, 40, {.CustomParent = popup});
    popup->Destroy();
    // The flight must still finish after its parent is gone, or this would wait on it; the label
    // then jumps to the full 40.
    Await(flight);
    EXPECT_EQ(label->GetText(), "40");

    // With a fake balance the flight is only for show: it plays from 35 to 40 and the stored 40
    // gets no extra 5.
    Await(displays.AddCurrencyVisualized(Currency::Coins, 5, {.FakeBalance = 35}));
    EXPECT_EQ(Coins(), 40);
}

// A counter destroyed before it was ever shown never said that it went: on top of its stack, it leaves the currency
// without a place to fly to, and the credit shows at once on the counters that remain.
TEST_F(EconomyTest, ACounterGoneBeforeItWasShownTakesNoFlights) {
    Boot();
    Get<CurrencyService>().SetBalance(Currency::Coins, 10);
    const auto label = ShowCounter("ui/economy/coin_counter");
    const Ref<Node> hidden = Node::Create("Hidden", Get<UILayerProvider>().GetNode());
    // Under an inactive parent the counter is created but never becomes active.
    hidden->SetActive(false);
    Game().Services().Instantiate(Template("ui/economy/coin_counter"), hidden);
    hidden->Destroy();
    Game().Wait(0.1);
    auto& displays = Get<CurrencyDisplayService>();
    // The first counter is still on screen, yet the lookup finds nothing, because the destroyed
    // one was on top.
    EXPECT_FALSE(displays.TryGetDisplay(Currency::Coins));

    Await(displays.AddCurrencyVisualized(Currency::Coins, 5));
    EXPECT_TRUE(
        GameLog().Has("[CurrencyDisplayService] No display registered for Coins and no fallback found. Currency "
                      "added without visualization."));
    EXPECT_EQ(label->GetText(), "15");
}

// An exact count is no more than the emitter itself would give, and one where it would give without end.
TEST_F(EconomyTest, AnExactCountIsCappedByTheEmittersOwn) {
    Boot();
    // The product of rate and duration, 3e39, is beyond the largest float, about 3.4e38, which
    // stands for emission without end.
    Content::Provide("test/endless", ParseJson(R"({"UiRect": {}, "ParticleSystem": {"rate": 3e38, "duration": 10}})"));
    Content::Provide("test/few", ParseJson(R"({"UiRect": {}, "ParticleSystem": {"rate": 2.5, "duration": 1}})"));
    const Ref<Node> target = Node::Create("Target", Get<UILayerProvider>().GetNode());
    const struct {
        const char* emitter;
        int requested;
        size_t bursts;
    } cases[] = {{"test/endless", 5, 1}, {"test/few", 5, 2}, {"test/few", 1, 1}, {"test/few", 0, 1}};
    for (const auto& c : cases) {
        const Task<> flight = Get<CurrencyAnimationService>().AnimateCurrencyFlight(
            Currency::Coins, target, {.CustomParticlesPrefab = Template(c.emitter), .ExactParticleCount = c.requested});
        const auto& emitter = Get<UILayerProvider>().GetNode().ChildList().back()->Require<ParticleSystem>();
        // The burst count equals the icons allowed. The second emitter gives 2.5 by itself, so 5
        // is cut to 2, 1 stays 1 and a request for 0 is raised to 1.
        EXPECT_EQ(emitter.settings.bursts.size(), c.bursts) << c.emitter << " " << c.requested;
        EXPECT_EQ(emitter.settings.rate, 0);
        // Removing the emitter ends the flight early, so each case starts without waiting for
        // icons to land.
        emitter.GetNode().Destroy();
        Await(flight);
    }
}

TEST_F(EconomyTest, IconsFallBackToTheNearestTier) {
    Boot();
    for (const Currency currency : EnumValues<Currency>())
        for (const IconTier tier : EnumValues<IconTier>())
            EXPECT_TRUE(Get<IconService>().Get(EnumName(currency), tier));
    EXPECT_FALSE(GameLog().Has("[IconService]"));

    auto config = FromJsonText<IconsConfig>(R"({"_icons": [
        {"_id": "gap", "_tierIcons": [{"_tier": "Bundle", "_icon": "coins"}, {"_tier": "Pile"}, {"_icon": "coin"}]},
        {"_id": "default", "_tierIcons": [{"_tier": "Bundle", "_icon": "rubies"}, {"_tier": "Pile", "_icon": "ruby"}]}]})");
    const IconService icons(config, nullptr);
    // The Pile row has no picture, so the row without a tier answers rather than the Bundle one.
    EXPECT_EQ(icons.Get("gap", IconTier::Pile).Name(), "coin");
    // No id leads to the default entry, and without a black-and-white picture the coloured one is
    // used.
    EXPECT_EQ(icons.GetBw(IconData::None()).Name(), "ruby");
    // An id that is not configured gives an empty sprite and does not borrow the default entry.
    EXPECT_FALSE(icons.Get("Coins"));

    // A currency's name in its own case finds the currency; an entry whose rows have no artwork ends the search.
    auto named = FromJsonText<IconsConfig>(R"({
        "_currencyIcons": [{"_currency": "Coins", "_tierIcons": [{"_icon": "coin"}]},
                           {"_currency": "Rubies", "_tierIcons": [{"_icon": "ruby"}]},
                           {"_currency": "Coins", "_tierIcons": [{"_icon": "coins"}]}],
        "_icons": [{"_id": "Rubies", "_tierIcons": [{"_tier": "Pile"}]}, {"_id": "Rubies", "_tierIcons": []}]})");
    EXPECT_FALSE(GameLog().Has("Duplicate")) << "told when first looked up";
    const IconService byName(named, nullptr);
    // The first of two entries for a currency wins, so this is "coin" and not "coins". This lookup
    // also reports the duplicate icon entry, though it asks for neither Rubies row.
    EXPECT_EQ(byName.Get("Coins").Name(), "coin");
    EXPECT_EQ(GameLog().Count("[IconsConfig] Duplicate currency entry for Coins, skipping."), 1);
    EXPECT_EQ(GameLog().Count("[IconsConfig] Duplicate icon entry for Rubies, skipping."), 1);
    EXPECT_FALSE(byName.Get("coins"));
    EXPECT_TRUE(GameLog().Has("[IconService] No icons configured for IconId 'coins'."));
    // Looked up by name, the icon entry comes before the currency of the same name, and its empty
    // row hides the currency's picture. Asking by the enum value, as below, goes past that entry
    // and finds "ruby".
    EXPECT_FALSE(byName.Get("Rubies"));
    EXPECT_TRUE(GameLog().Has("[IconService] No valid icons found for 'Rubies'."));
    EXPECT_EQ(byName.Get(Currency::Rubies).Name(), "ruby");
}

} // namespace
} // namespace Vostrelin
