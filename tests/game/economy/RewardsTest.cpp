/*
 * Exercises rewards from end to end: reading and writing them as JSON, resolving amounts,
 * combining and cloning lists, granting them through RewardService, and showing them in the plain
 * popup, the universal popup and the reward row. The plain TEST cases work on reward classes
 * directly, with no game running. The RewardsTest cases boot to the lobby, act through services or
 * simulated taps, and compare the balances the player ends up with against what the screen shows.
 * Much of it turns on one rule: a popup pays its rewards once however it ends, and a reward that
 * is rejected or fails costs none of the others. The order of taps, waits and closes is part of
 * what a case states, so moving a wait can change what is being checked.
 */
#include "game/economy/rewards/Rewards.h"

#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardAcquisitionHandler.h"
#include "game/economy/rewards/RewardPreview.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/economy/rewards/popup/RewardsPopupController.h"
#include "game/economy/rewards/universal/UniversalRewardsPopup.h"
#include "game/economy/rewards/universal/UniversalRewardsService.h"
#include "game/flight/nitro/NitroService.h"
#include "game/swag/PropsService.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/icons/IconService.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

using enum Currency;

RewardList Parse(std::string_view json) {
    return FromJsonText<RewardList>(json);
}

// Starts each case in the lobby with no coins and no rubies, so balances of those two can be
// checked as absolute numbers. Other currencies and nitro keep what the boot gave them; a case
// that needs those sets them itself or measures the difference.
class RewardsTest : public GameTest {
protected:
    void SetUp() override {
        BootToLobby();
        for (Currency currency : {Coins, Rubies})
            Get<CurrencyService>().SetBalance(currency, 0);
    }

    double Balance(Currency currency) { return Get<CurrencyService>().GetBalance(currency); }

    /// The next credit of coins throws, after it has changed the balance.
    void BreakCoins() {
        // The handler throws on each change of coins while the subscription lasts, not just on the
        // first, and AFailedGrantCostsNoOtherRewardInEitherPopup relies on that to break two
        // popups in a row. Call this after SetUp, which sets the coin balance itself.
        Get<CurrencyService>().OnCurrencyChanged.Subscribe(this, [](Currency currency, double, double) {
            if (currency == Coins) throw std::runtime_error("broken till");
        });
    }

    // Goes through the three steps of a prepared modal: make it, fill it, open it. It returns once
    // the opening is over, with the popup still waiting to be claimed or closed through the
    // handle.
    PopupHandle OpenPopup(RewardList rewards) {
        const auto [handle, popup] = Get<PopupService>().PrepareModal<RewardsPopupController>();
        popup->Setup({.rewards = std::move(rewards), .mainLine = "Reward restored!", .showBox = true});
        // Subscribed before the popup opens, so that no grant can be missed.
        popup->Granted.Subscribe(this, [this](const RewardPtr& reward) { granted.push_back(reward); });
        Await(Get<PopupService>().OpenPreparedModal(popup));
        return handle;
    }

    // Filled by the Granted event of popups opened with OpenPopup, in the order the grants are
    // reported. OpenPopup does not empty it, so a case that opens several popups has to clear it
    // between them.
    RewardList granted;
};

// Of the six entries the first three fail: the key of the first is spelled skuId, and neither
// "Coins" nor 9 names a kind. The other three show that a kind may be given as a number in a
// string or as a name in any of the cases used here.
TEST_F(RewardsTest, RejectedEntriesAreEmptyAndCostNoOtherReward) {
    const RewardList rewards = Parse(R"([{"skuId": 1}, {"SkuId": "Coins"}, {"SkuId": 9},
        {"SkuId": "1", "Currency": "Rubies", "Amount": 12.9}, {"SkuId": "skin", "SkinId": "nobody"},
        {"SkuId": "currency", "Amount": 500}])");
    // A rejected entry leaves a null in its place instead of being dropped, which is why the skin
    // is still at index 4 and the last currency at index 5.
    EXPECT_EQ(std::ranges::count(rewards, nullptr), 3);
    EXPECT_TRUE(GameLog().Has("No type registered for SkuId '9'"));
    EXPECT_EQ(ToJsonText(rewards[4]), R"({"SkuId":"Skin","SkinId":"nobody"})");
    // The entry named no currency, yet three fields are written: kind, currency and amount. The
    // missing currency took its default, which the final balance shows to be coins.
    EXPECT_EQ(ToJson(rewards[5]).size(), 3u);

    // The grant starts running at the call and goes on until it first has to wait. The rubies,
    // 12.9 in the text and 12 in the balance, are paid by then; the coins stand behind the skin in
    // the list and arrive only once the task is awaited.
    const Task<> grant = Get<RewardService>().AcquireRewards(rewards);
    EXPECT_EQ(Balance(Rubies), 12);
    EXPECT_EQ(Balance(Coins), 0);
    Await(grant);
    EXPECT_EQ(Balance(Coins), 500);
}

// A prop is the player's at once under its catalogue id, and its grant lasts as long as its preview; without an icon
// none opens.
TEST_F(RewardsTest, APropIsUnlockedAndItsGrantLastsAsLongAsItsPreview) {
    auto prop = std::make_shared<PropReward>();
    prop->PropId = "Wheat_Straw";
    const Task<> grant = Get<RewardService>().AcquireReward(prop);
    EXPECT_TRUE(Get<PropsService>().IsUnlocked("wheat_straw"));
    EXPECT_FALSE(Get<PropsService>().IsUnlocked("Wheat_Straw")) << "saved under the reward's spelling";
    // A selector in quotes looks for text on the screen; one without quotes, such as OkButton,
    // looks for a node by name.
    Game().WaitFor("\"Wheat Straw\"");
    Game().Wait(0.5);
    // Half a second into the preview the task must still be open. The tap on OkButton is what lets
    // it finish, so awaiting the grant before the tap would wait on a preview that nobody closes.
    EXPECT_FALSE(grant.IsDone());
    Game().Tap("OkButton");
    Await(grant);
    EXPECT_FALSE(Game().IsVisible("\"Wheat Straw\""));

    // With an empty sprite the returned task is already complete, so a caller that awaits it is
    // not held up. The wait afterwards gives a wrongly opened preview time to appear before its
    // absence is checked.
    EXPECT_TRUE(RewardPreview::ShowAsync(Get<PopupService>(), Sprite(), "Nothing to see").IsDone());
    Game().Wait(0.5);
    EXPECT_FALSE(Game().IsVisible("\"Nothing to see\""));
}

// The evaluator passed to Resolve ignores the formula's text and answers with a fixed number, so
// the case checks only what Resolve makes of a result: 99.7 becomes 99.
TEST(CurrencyReward, AFormulaMustGiveAWholePositiveAmountOfCoins) {
    CurrencyReward reward(Coins, 7);
    reward.Formula = "x";
    // Captures the reward by reference, so the change of currency further down is seen by the same
    // lambda.
    const auto resolve = [&](double value) { return reward.Resolve([=](const std::string&, bool) { return value; }); };
    EXPECT_EQ(resolve(99.7), 99);
    // Each value fails in its own way: 0.4 is positive but has no whole unit, -3 is negative, and
    // infinity and NaN have no whole value. The answer is then empty rather than 0 or the reward's
    // own amount of 7.
    for (double useless : {0.4, -3.0, double{Infinity}, std::nan("")})
        EXPECT_EQ(resolve(useless), std::nullopt);
    // The formula counts for coins alone. With rubies the evaluator's 99.7 is passed over and the
    // plain amount of 7 comes back.
    reward.Currency = Rubies;
    EXPECT_EQ(resolve(99.7), 7);
}

// A reward is written with its kind first and its fields in order, leaves out what the code alone sets, and reads back.
TEST(CurrencyReward, IsWrittenKindFirstWithoutWhatOnlyTheCodeSetsAndReadsBack) {
    const auto coins = MakeReward(Coins, 500);
    // Formula and UseBalance are absent because they still have their defaults; the next reward
    // changes both, and both appear. The amount is a double and is written with its decimal point
    // even when whole.
    EXPECT_EQ(ToJsonText(coins), R"({"SkuId":"Currency","Currency":"Coins","Amount":500.0})");
    auto priced = std::make_shared<CurrencyReward>(Coins, 5);
    priced->Formula = "x";
    priced->UseBalance = false;
    const std::string text = ToJsonText(RewardPtr(priced));
    EXPECT_EQ(text, R"({"SkuId":"Currency","Currency":"Coins","Amount":5.0,"Formula":"x","UseBalance":false})");
    // Reading through RewardPtr makes the SkuId choose the class. As returns null for another
    // class, so the check for null has to come before the fields are read.
    const RewardPtr again = FromJsonText<RewardPtr>(text);
    const auto* read = again->As<CurrencyReward>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::tie(read->Currency, read->Amount, read->Formula, read->UseBalance),
              std::tie(priced->Currency, priced->Amount, priced->Formula, priced->UseBalance));

    auto box = std::make_shared<SwagBoxReward>();
    // Origin is set here precisely because it must not show up in the text on the next line.
    box->Origin = SwagBoxOrigin("shop");
    EXPECT_EQ(ToJsonText(RewardPtr(box)), R"({"SkuId":"SwagBox","Count":1,"BoxType":"Swag"})");
    // The kind is given as a number and Count and BoxType are left out, so they must come back as
    // 1 and Swag. The Origin in the text must be ignored, or data could set a field that belongs
    // to the code.
    const RewardPtr onlyKind = FromJsonText<RewardPtr>(R"({"SkuId": 3, "Origin": {"Source": "shop"}})");
    const auto* bare = onlyKind->As<SwagBoxReward>();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(std::tie(bare->Count, bare->BoxType), std::tuple(1, SwagBoxType::Swag));
    EXPECT_FALSE(bare->Origin);
}

// A handler given a reward of another class refuses it by name, before it applies anything.
TEST(RewardAcquisitionHandler, RefusesARewardOfAnotherClassByName) {
    // Counts how often a reward gets past the class check in Handle. HandleInternal never waits,
    // so the count is up to date as soon as Handle returns.
    struct CurrencyOnly final : RewardAcquisitionHandler<CurrencyReward> {
        int handled = 0;
        Task<> HandleInternal(CurrencyReward, std::string, CancellationToken) override {
            ++handled;
            co_return;
        }
    } handler;
    try {
        // The refusal is thrown out of this statement itself, not stored in a task for later,
        // which is why a plain try block catches it. Without the failure on the next line, a
        // handler that accepted the skin would pass unnoticed here.
        handler.Handle(SkinReward(), CurrencySource::Reward, {}).Forget();
        ADD_FAILURE() << "a skin was taken for a currency";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid reward type. Expected CurrencyReward, got SkinReward");
    }
    EXPECT_EQ(handler.handled, 0);
    handler.Handle(CurrencyReward(Coins, 5), CurrencySource::Reward, {}).Forget();
    EXPECT_EQ(handler.handled, 1);
}

// Combining merges each currency at its first place and keeps the rest after, in order; cloning keeps every place
// and shares what is no currency. Neither keeps a null entry.
TEST(RewardsUtility, CombinesByCurrencyAndClonesInPlace) {
    const RewardPtr noAds = std::make_shared<NoAdsReward>();
    // Rubies appear twice with other entries between them, and a null sits in the middle, so that
    // merging, order and the dropping of nulls all show in one list.
    const RewardList rewards{MakeReward(Rubies, 10), noAds, nullptr, MakeReward(Coins, 7), MakeReward(Rubies, 5)};
    // Writes a list as one string, so that order and amounts are compared together. It
    // dereferences each entry without a check and therefore also depends on the results holding no
    // null.
    const auto describe = [](const RewardList& list) {
        std::string text;
        for (const RewardPtr& reward : list)
            text += reward->As<CurrencyReward>()
                        ? fmt::format("{}:{} ", EnumName(reward->As<CurrencyReward>()->Currency),
                                      reward->As<CurrencyReward>()->Amount)
                        : "NoAds ";
        return text;
    };
    // Rubies give (10 + 5) x 2 = 30 and coins 7 x 2 = 14. The NoAds reward was second in the input
    // but moves behind the currencies.
    EXPECT_EQ(describe(RewardsUtility::CombineRewards(rewards, 2)), "Rubies:30 Coins:14 NoAds ");
    // The clone multiplies entry by entry: 10, 7 and 5 become 15, 10.5 and 7.5. Nothing is merged
    // and no fraction is rounded away.
    const RewardList clone = RewardsUtility::Clone(rewards, 1.5);
    EXPECT_EQ(describe(clone), "Rubies:15 NoAds Coins:10.5 Rubies:7.5 ");
    EXPECT_EQ(clone[1], noAds) << "shared";
    EXPECT_NE(clone[0], rewards[0]) << "a new currency reward";

    CurrencyAccumulator extra;
    EXPECT_TRUE(extra.IsEmpty());
    extra.AddReward(Rubies, 20);
    extra.AddReward(Rubies, 10);
    EXPECT_EQ(extra.GetTotal(Rubies), 30);
    // Asking for a currency that was never added gives 0 and must not create an entry for it, so
    // the list below still has just the rubies.
    EXPECT_EQ(extra.GetTotal(Coins), 0);
    EXPECT_EQ(extra.GetAll().size(), 1u);
}

// The video's offer: currency rewards multiplied up to a multiple of five, then raised by the accumulator; what
// neither changes is the same reward, and amplified rewards stand in for the whole offer.
TEST(UniversalRewardsPopupModel, TheVideoOfferMultipliesToFivesAddsTheAccumulatorAndKeepsTheRest) {
    const auto prop = std::make_shared<PropReward>();
    const RewardPtr coins = MakeReward(Coins, 7);
    const RewardPtr rubies = MakeReward(Rubies, 10);
    const auto amount = [](const RewardPtr& reward) { return reward->As<CurrencyReward>()->Amount; };

    // 7 coins doubled are 14, which goes up to 15. The prop is no currency and comes back as the
    // same pointer.
    UniversalRewardsPopupModel doubled{.Rewards = {coins, prop}, .MultiplierRewards = 2};
    RewardList offer = doubled.VideoOffer();
    ASSERT_EQ(offer.size(), 2u);
    EXPECT_EQ(amount(offer[0]), 15);
    EXPECT_EQ(offer[1], prop);
    // 100 x 1.5 is exactly 150, already a multiple of five, so rounding must not push it on to
    // 155.
    doubled.MultiplierRewards = 1.5f;
    doubled.Rewards = {MakeReward(Coins, 100)};
    EXPECT_EQ(amount(doubled.VideoOffer()[0]), 150);

    CurrencyAccumulator extra;
    extra.AddReward(Rubies, 30);
    // Without a multiplier nothing is rounded: rubies are 10 + 30 = 40, and the 7 coins stay 7 in
    // the very same object instead of becoming 10.
    UniversalRewardsPopupModel accumulated{.Rewards = {rubies, coins}, .AdditionalRewardsAccumulator = extra};
    offer = accumulated.VideoOffer();
    EXPECT_EQ(amount(offer[0]), 40);
    EXPECT_EQ(offer[1], coins) << "a currency the accumulator lacks keeps its reward";
    accumulated.MultiplierRewards = 2;
    // 10 x 2 + 30 = 50. Adding before multiplying would have given 80.
    EXPECT_EQ(amount(accumulated.VideoOffer()[0]), 50) << "multiplied first";

    // The multiplier and the accumulator are still set at this point, and the amplified list wins
    // over both.
    accumulated.AmplifiedRewards = {prop};
    EXPECT_EQ(accumulated.VideoOffer(), RewardList{prop});
}

// Goes through three endings: claim alone, close alone, and a claim followed by a close while the
// popup may still be busy paying. Each must pay the list exactly once.
TEST_F(RewardsTest, ThePopupGrantsOnceWhenClaimedOrClosedOrBoth) {
    const RewardList rewards{MakeReward(Coins, 1500), MakeReward(Tickets, 2), MakeReward(Nitro, 3),
                             MakeReward(Rubies, 20)};
    // The boot may leave charges in place, so nitro is measured from here.
    const int nitro = Get<NitroService>().Charges();
    for (int round = 1; const auto [claims, closes] : {std::pair(true, false), {false, true}, {true, true}}) {
        granted.clear();
        const PopupHandle popup = OpenPopup(rewards);
        Game().WaitFor("ClaimButton");
        if (claims) Game().Tap("ClaimButton");
        Game().Wait(0.3);
        if (closes) popup.Close();
        Await(popup.Closed());
        // Balances are not reset between rounds, so they grow to 1500, 3000 and 4500 coins. A
        // double payment in the last round would show as 6000.
        EXPECT_EQ(Balance(Coins), 1500 * round);
        EXPECT_EQ(Balance(Rubies), 20 * round);
        EXPECT_EQ(Get<NitroService>().Charges(), nitro + 3 * round);
        // Four rewards go in and three reports come out. The balances checked above cover coins,
        // rubies and nitro; tickets are the one reward whose balance is not looked at.
        EXPECT_EQ(granted.size(), 3u);
        ++round;
    }
}

// The counters slide in for the claim; a popup that flies to the screen's counters has none of its own, and leaves
// their place as it is while it hides.
TEST_F(RewardsTest, OnlyThePopupsOwnCountersSlideAwayAsItHides) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own);
        const auto [handle, popup] = Get<PopupService>().PrepareModal<RewardsPopupController>();
        popup->Setup({.rewards = {MakeReward(Coins, 10)}, .useOwnCurrencyCounters = own});
        Await(Get<PopupService>().OpenPreparedModal(popup));
        Game().WaitFor("ClaimButton");
        Game().Tap("ClaimButton");
        Game().Wait(0.5);
        // Looked up half a second after the tap, when the slide in is over, so that the position
        // read next is the resting place.
        const Ref<Node> counters = Get<UILayerProvider>().GetLayer(UILayerType::Modal)->FindDescendant("Counters");
        const Vector3 slidIn = counters->LocalPosition();
        const Task<> closed = handle.Closed();
        Vector3 last = slidIn;
        Game().WaitUntil(
            [&] {
                // Samples the position on each check until the popup has closed, so last holds the
                // final one seen. The test of counters guards against the node being gone before
                // the task reports the end.
                if (counters && !closed.IsDone()) last = counters->LocalPosition();
                return closed.IsDone();
            },
            "the popup to close", 20);
        // With its own counters the last position must differ from the resting one; without them
        // it must be the same. Comparing with !own states both in one line.
        EXPECT_EQ(last == slidIn, !own);
    }
}

// A long additional line becomes a paragraph: smaller type that wraps, no wider than the screen allows.
TEST_F(RewardsTest, ThePopupsLongAdditionalLineWrapsWithinTheScreen) {
    for (const bool isLong : {false, true}) {
        const auto [handle, popup] = Get<PopupService>().PrepareModal<RewardsPopupController>();
        popup->Setup({.rewards = {MakeReward(Coins, 10)},
                      .additionalLine = "The reward of the video that was cut short is yours after all.",
                      .longAdditionalLine = isLong});
        Await(Get<PopupService>().OpenPreparedModal(popup));
        Game().WaitFor("ClaimButton");
        // This refers into the open popup, so everything read from it has to be read before the
        // popup is closed below.
        const Text& line =
            *Get<UILayerProvider>().GetLayer(UILayerType::Modal)->FindDescendant("AdditionalLine")->Get<Text>();
        const float screen = line.GetRect().RootCanvas()->GetRect().Width();
        if (isLong) {
            EXPECT_FLOAT_EQ(line.FontSize(), 32.1f);
            // The width is 820 unless the canvas is too narrow: a canvas 800 wide would give 720,
            // which leaves 80 free.
            EXPECT_FLOAT_EQ(line.GetRect().Width(), std::min(820.0f, screen - 80));
            EXPECT_FLOAT_EQ(line.GetRect().Height(), 110);
            EXPECT_GT(line.GetLayout().lines.size(), 1u) << "wrapped";
        } else {
            EXPECT_FLOAT_EQ(line.FontSize(), 56) << "as the template has it";
        }
        // Closed before the next round, because the search by name under the modal layer could
        // otherwise find this popup's line again.
        handle.Close();
        Await(handle.Closed());
    }
}

// The coins come first in the list, so their exception is thrown before the rubies are paid. One
// popup is closed unclaimed and the other is claimed, and both must carry on to pay 20 rubies, 40
// together.
TEST_F(RewardsTest, AFailedGrantCostsNoOtherRewardInEitherPopup) {
    BreakCoins();
    const RewardList rewards{MakeReward(Coins, 100), MakeReward(Rubies, 20)};
    const PopupHandle plain = OpenPopup(rewards);
    plain.Close();
    Await(plain.Closed());
    const PopupHandle universal = Get<UniversalRewardsService>().ShowRewardsPopupSchedule({.Rewards = rewards});
    Game().WaitFor("ClaimButton");
    Game().Tap("ClaimButton");
    Await(universal.Closed());
    EXPECT_EQ(Balance(Rubies), 40);
    EXPECT_GE(GameLog().Count("broken till"), 2); // the log also echoes what analytics is sent
}

TEST_F(RewardsTest, TheUniversalPopupGrantsEvenWhenDestroyed) {
    UniversalRewardsPopupModel model{
        .Rewards = {MakeReward(Rubies, 10), MakeReward(Skipits, 3), MakeReward(Food, 1), MakeReward(Coins, 7)},
        .MainLine = "Gold league",
        .AdditionalLine = "Finished at 2 position",
        .ShowRV = true,
        .MultiplierRewards = 2,
        .AdditionalRewardsAccumulator = CurrencyAccumulator()};
    // The model has to be given an accumulator, even an empty one, before the arrow can reach it.
    model.AdditionalRewardsAccumulator->AddReward(Rubies, 30);
    Get<UniversalRewardsService>().ShowRewardsPopupModal(model);
    Game().WaitFor("ClaimButton");
    Game().Wait(1.5);
    // The offer names the rewards in the order they were given, whatever the order of the cards.
    EXPECT_TRUE(Game().IsVisible("\"50 Rubies 10 Skipits 5 Food 15\""));
    const Ref<Node> grid = Get<UILayerProvider>().GetLayer(UILayerType::Modal)->FindDescendant("Grid4");
    ASSERT_TRUE(grid && grid->IsActive()) << "the grid made for four";
    std::string amounts;
    for (const auto& slot : grid->Find("Slots")->ChildList())
        amounts += slot->GetInChildren<Text>()->GetText() + " ";
    // The cards show the plain amounts, not the offer's, and coins come first although they were
    // given last.
    EXPECT_EQ(amounts, "7 10 3 1 ");
    // Destroys the popup's node with neither a claim nor a close. The player must still get the
    // plain 7 coins and 10 rubies, not the 15 and 50 of the video.
    Get<UILayerProvider>().GetLayer(UILayerType::Modal)->GetInChildren<UniversalRewardsPopup>()->GetNode().Destroy();
    Game().Wait(0.1);
    EXPECT_EQ(Balance(Coins), 7);
    EXPECT_EQ(Balance(Rubies), 10);
}

// An offer that holds no currency still reads as one: the label keeps its lead word and its blank.
TEST_F(RewardsTest, TheUniversalVideoOfferOfNoCurrencyLeavesOnlyItsLeadWord) {
    Get<UniversalRewardsService>().ShowRewardsPopupModal(
        {.Rewards = {MakeReward(Coins, 5)}, .ShowRV = true, .AmplifiedRewards = {std::make_shared<PropReward>()}});
    Game().WaitFor("ClaimButton");
    Game().Wait(1.5);
    const Ref<Node> offer = Get<UILayerProvider>().GetLayer(UILayerType::Modal)->FindDescendant("VideoButton");
    EXPECT_EQ(offer->Find("Label")->Require<Text>().GetText(), "Get ");
    Game().Tap("ClaimButton");
    // The claim pays the original 5 coins; the amplified list belongs to the video alone.
    Game().WaitUntil([&] { return Balance(Coins) == 5; }, "the coins");
}

// The cells take the slots of the grid made for their number, or of the largest; the burst plays and goes out.
TEST_F(RewardsTest, TheUniversalPopupLaysItsCellsInAPreparedGridUnderABurst) {
    Get<UniversalRewardsService>().ShowRewardsPopupModal({.Rewards = {MakeReward(Rubies, 30), MakeReward(Coins, 100)}});
    Game().WaitFor("ClaimButton");
    const Ref<Node> popup = Get<UILayerProvider>().GetLayer(UILayerType::Modal)->FindDescendant("Grid")->Parent();
    // Exactly one of the six prepared grids may be on, the one for two cards. A second active grid
    // would draw empty or doubled slots.
    for (int count = 1; count <= 6; ++count)
        EXPECT_EQ(popup->FindDescendant(fmt::format("Grid{}", count))->IsActive(), count == 2) << count;
    const auto slots = popup->FindDescendant("Grid2")->Find("Slots")->ChildList();
    EXPECT_EQ(slots[0]->GetInChildren<Text>()->GetText(), "100") << "coins lead";
    EXPECT_EQ(slots[1]->GetInChildren<Text>()->GetText(), "30");
    const Ref<Node> burst = popup->Parent()->FindDescendant("Burst");
    for (const char* emitter : {"BurstLeft", "SparkleRight"})
        EXPECT_TRUE(burst->Find(emitter)->IsActive()) << emitter;
    // Long enough for the burst to end by itself; nothing is tapped meanwhile, so the emitters
    // must switch themselves off.
    Game().Wait(3.5);
    for (const char* emitter : {"BurstLeft", "SparkleRight"})
        EXPECT_FALSE(burst->Find(emitter)->IsActive()) << emitter;
    Game().Tap("ClaimButton");
    Game().WaitUntil([&] { return Balance(Coins) == 100; }, "the coins");
}

TEST_F(RewardsTest, TheUniversalPopupGrantsOnceWhenTappedTwiceClosedOrUpgradedByVideo) {
    // Sends raw pointer events to the button's centre. A press takes 0.1 seconds, so a second one
    // follows quickly enough to arrive while the first claim is still being handled.
    const auto press = [this](std::string_view button) {
        const Ref<Node> node = Get<UILayerProvider>().GetLayer(UILayerType::Modal)->FindDescendant(button);
        const Vector2 point = UiRect::Of(*node).ScreenCenter();
        Input::SendPointerDown(0, point);
        Game().Wait(0.05);
        Input::SendPointerUp(0, point);
        Game().Wait(0.05);
    };
    const int nitro = Get<NitroService>().Charges();
    double coins = 0, rubies = 0;
    int charges = nitro;
    // The rounds are a double tap, a close with no claim, and a video followed by a double tap.
    // The totals add up over them: coins 100, 200 and 400, nitro 2, 4 and 9 charges above the
    // start.
    for (int round = 1; const auto [video, claims] : {std::pair(false, 2), {false, 0}, {true, 2}}) {
        const PopupHandle popup = Get<UniversalRewardsService>().ShowRewardsPopupModal(
            {.Rewards = {MakeReward(Rubies, 10), MakeReward(Coins, 100), MakeReward(Nitro, 2.5)},
             .ShowRV = video,
             .MultiplierRewards = 2});
        Game().WaitFor("ClaimButton");
        Game().Wait(1.5);
        if (video) {
            EXPECT_EQ(Game().Find("VideoButton/Label").at(0)->Require<Text>().GetText(),
                      "Get 20 Rubies <sprite=2>200 5 Nitro")
                << "the offer in the order of the rewards";
            // The offer is paid after the ad has been watched and closed. The claim taps that
            // follow must then not add the plain rewards on top.
            Game().Tap("VideoButton");
            Game().WaitFor("\"Reward earned!\"");
            Game().Tap("CloseAd");
            Game().Wait(0.1);
        }
        for (int tap = 0; tap < claims; ++tap)
            press("ClaimButton");
        press("CloseButton"); // while acquiring, it waits for the rewards
        Await(popup.Closed());
        coins += video ? 200 : 100;
        rubies += video ? 20 : 10;
        charges += video ? 5 : 2; // 2.5 and 5 charges, rounded half to even
        EXPECT_EQ(Balance(Coins), coins) << round;
        EXPECT_EQ(Balance(Rubies), rubies) << round;
        EXPECT_EQ(Get<NitroService>().Charges(), charges) << round;
        ++round;
    }
}

// A Skipit on the universal popup pays the upgraded rewards in the write that spends it, before their count-up: a
// kill just after it finds them paid.
TEST_F(RewardsTest, TheUniversalPopupsSkipitPaysInTheWriteThatSpendsIt) {
    Get<CurrencyService>().SetBalance(Skipits, 1);
    Get<UniversalRewardsService>().ShowRewardsPopupModal(
        {.Rewards = {MakeReward(Coins, 100), MakeReward(Rubies, 10)}, .ShowRV = true, .MultiplierRewards = 2});
    Game().WaitFor("ClaimButton");
    Game().Wait(1.5);
    int writes = 0;
    // Lets writes through while the Skipit is unspent, and after that just one more. The counter
    // moves only once the balance is 0, because the left side of the test is decided first.
    // Whatever is not in the write that spends the Skipit is lost at the kill.
    Preferences::SetWriteGate([&] { return Balance(Skipits) > 0 || writes++ < 1; });
    Game().Tap("VideoButton");
    Game().Wait(0.2);
    Game().KillAndRestart(); // a kill writes nothing on its way out
    // Lifted after the kill, so that no late write slips in, and before the boot is awaited, so
    // that the new run can save. The gate also refers to a local counter and must not outlive this
    // case.
    Preferences::SetWriteGate({});
    Game().WaitForBoot();
    EXPECT_EQ(Balance(Skipits), 0);
    EXPECT_EQ(Balance(Coins), 200);
    EXPECT_EQ(Balance(Rubies), 20);
}

namespace {

/// What the universal popup shows: the active grid, the amounts in its slots and the balances of its strip.
struct UniversalLayout {
    // Joins the names of all active grids, so two grids shown at once would read like Grid1Grid2
    // and fail the comparison.
    std::string grid;
    std::string amounts;
    std::string balances;
};

UniversalLayout ReadUniversalLayout(const Node& modal) {
    UniversalLayout layout;
    for (int count = 1; count <= 6; ++count) {
        const Ref<Node> grid = modal.FindDescendant(fmt::format("Grid{}", count));
        if (!grid->IsActive()) continue;
        layout.grid += grid->Name();
        // An amount is followed by a blank, the last one too, which is why the expected strings
        // end in one. A slot without text adds nothing.
        for (const auto& slot : grid->Find("Slots")->ChildList())
            if (const Text* amount = slot->GetInChildren<Text>()) layout.amounts += amount->GetText() + " ";
    }
    for (const auto& panel : modal.FindDescendant("Balances")->ChildList())
        if (panel->IsActive())
            layout.balances += panel->Name() + "=" + panel->Find("Label")->Get<Text>()->GetText() + " ";
    return layout;
}

} // namespace

// Each currency takes its own prepared card, in the grid made for their number; the strip shows the rewarded
// currencies' balances and, beside any of them, the lobby's. A reward that is no currency gets no card.
TEST_F(RewardsTest, TheUniversalPopupLaysOutItsCardsAndBalancesByTheRewards) {
    EXPECT_TRUE(UniversalRewardsService::AwaitPopup(Get<UniversalRewardsService>().ShowRewardsPopupModal({})).IsDone())
        << "no rewards, no popup to wait for";
    // Cards write amounts in full, as in 2 500, while the strip shortens 12500 to 12.5k and shows
    // 3.5 food as 4. Nitro alone brings up no balances at all. The grid of six reads coins,
    // rubies, tickets, food, Skipits, nitro; elsewhere the grid of four has Skipits before food,
    // so slot order depends on the grid.
    const struct {
        RewardList rewards;
        UniversalLayout expected;
    } cases[] = {
        {{MakeReward(Coins, 2500)}, {"Grid1", "2 500 ", "Coins=12.5k Rubies=7 Skipits=2 "}},
        {{MakeReward(Food, 5)}, {"Grid1", "5 ", "Coins=12.5k Rubies=7 Skipits=2 Food=4 "}},
        {{MakeReward(Nitro, 2), std::make_shared<NoAdsReward>()}, {"Grid1", "2 ", ""}},
        {{MakeReward(Food, 1), MakeReward(Tickets, 2), MakeReward(Skipits, 3), MakeReward(Rubies, 4),
          MakeReward(Coins, 5), MakeReward(Nitro, 6)},
         {"Grid6", "5 4 2 1 3 6 ", "Coins=12.5k Rubies=7 Skipits=2 Food=4 Tickets=4 "}},
    };
    for (int index = 0; const auto& [rewards, expected] : cases) {
        // Set afresh in each round, because closing the popup pays its rewards: after the first
        // case the coins would otherwise stand at 15000.
        for (const auto [currency, balance] :
             {std::pair(Coins, 12500.0), {Rubies, 7}, {Skipits, 2}, {Food, 3.5}, {Tickets, 4}})
            Get<CurrencyService>().SetBalance(currency, balance);
        const PopupHandle popup = Get<UniversalRewardsService>().ShowRewardsPopupModal({.Rewards = rewards});
        Game().WaitFor("ClaimButton");
        const UniversalLayout layout = ReadUniversalLayout(*Get<UILayerProvider>().GetLayer(UILayerType::Modal));
        EXPECT_EQ(layout.grid, expected.grid) << index;
        EXPECT_EQ(layout.amounts, expected.amounts) << index;
        EXPECT_EQ(layout.balances, expected.balances) << index;
        popup.Close();
        Await(popup.Closed());
        ++index;
    }
}

// The strip reads the balances as they were until the currency lands, and then counts up to the new ones; an amount
// below 1 flies nothing, so its balance keeps the old text.
TEST_F(RewardsTest, TheUniversalBalancesCountUpWhenTheirCurrencyLands) {
    Get<CurrencyService>().SetBalance(Coins, 12500);
    const PopupHandle popup = Get<UniversalRewardsService>().ShowRewardsPopupModal(
        {.Rewards = {MakeReward(Rubies, 0.5), MakeReward(Coins, 2500)}});
    Game().WaitFor("ClaimButton");
    const Node& modal = *Get<UILayerProvider>().GetLayer(UILayerType::Modal);
    // Finds the label anew at each call, so it reads what is on the screen at that moment.
    const auto balance = [&](const char* panel) {
        return modal.FindDescendant("Balances")->Find(panel)->Find("Label")->Get<Text>()->GetText();
    };
    EXPECT_EQ(balance("Coins"), "12.5k");
    EXPECT_EQ(balance("Rubies"), "0");
    Game().Tap("ClaimButton");
    // The credit comes first and the strip follows: the service already holds 15000 while the
    // label still says 12.5k.
    Game().WaitUntil([&] { return Balance(Coins) == 15000; }, "the coins");
    EXPECT_EQ(balance("Coins"), "12.5k") << "until the first coin lands";
    Game().WaitUntil([&] { return balance("Coins") == "15k"; }, "the coins' count");
    // The half ruby is paid in full even though the strip keeps showing 0, so the label alone does
    // not tell what was granted.
    EXPECT_EQ(Balance(Rubies), 0.5);
    EXPECT_EQ(balance("Rubies"), "0");
    Await(popup.Closed());
}

// A caller that records what was paid, as the arena's leagues do, is told of each reward once, inside the save
// batch of its grant, so that a kill leaves the credit and the record both or neither.
TEST_F(RewardsTest, TheUniversalPopupRecordsEachGrantInItsBatch) {
    const RewardList rewards{MakeReward(Coins, 50), std::make_shared<NoAdsReward>(), MakeReward(Rubies, 5)};
    std::vector<std::pair<RewardPtr, bool>> recorded;
    const PopupHandle popup = Get<UniversalRewardsService>().ShowRewardsPopupModal(
        {.Rewards = rewards, .Source = CurrencySource::Leagues, .Granted = [&](const RewardPtr& reward) {
             // Notes whether a save batch is open at the moment of the call. Calling back after
             // the batch had closed would let a kill separate the payment from its record.
             recorded.emplace_back(reward, Preferences::Batch::IsOpen());
         }});
    Game().WaitFor("ClaimButton");
    Game().Tap("ClaimButton");
    Await(UniversalRewardsService::AwaitPopup(popup));
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].first, rewards[0]);
    EXPECT_EQ(recorded[1].first, rewards[2]) << "the currencies first";
    EXPECT_EQ(recorded[2].first, rewards[1]);
    for (const auto& [reward, inBatch] : recorded)
        EXPECT_TRUE(inBatch);
    EXPECT_EQ(Balance(Coins), 50);
}

// Food with amount 0 is left out, so two of three remain. Rubies, given order 5, move ahead of
// coins. They set no scale and keep the global 1.2, while the coins' own 0.8 wins over it: a layer
// replaces just the fields it sets.
TEST_F(RewardsTest, TheRowSortsByOrderAndLayersItsOverrides) {
    const auto row = Game().Services().Instantiate<RewardVisualizer>(Template("ui/rewards/row"));
    row->Setup(
        {MakeReward(Coins, 12500), MakeReward(Food, 0), MakeReward(Rubies, 3)},
        {.GlobalOverrides = {.Scale = 1.2f}, .Overrides = {{"Coins", {.Scale = 0.8f}}, {"Rubies", {.Order = 5}}}});
    ASSERT_EQ(row->Rewards().size(), 2u);
    EXPECT_EQ(row->Rewards()[0]->Icon().GetNode().LocalScale().x, 1.2f);
    EXPECT_EQ(row->Rewards()[1]->Icon().GetNode().LocalScale().x, 0.8f);
    EXPECT_EQ(row->Rewards()[1]->AmountText().GetText(), "12.5k");
}

// Every kind of reward gets its amount from the default formatter and its icon by kind; a reward without an icon stays
// in the row, hidden, until an icon is laid over it. The template's own defaults give way to the call's layers.
TEST_F(RewardsTest, EachKindOfRewardFindsItsIconAndItsAmount) {
    const auto row = Game().Services().Instantiate<RewardVisualizer>(Template("ui/rewards/row"));
    const auto& icons = Get<IconService>();
    const auto box = [](SwagBoxType type) {
        auto reward = std::make_shared<SwagBoxReward>();
        reward->Count = 3;
        reward->BoxType = type;
        return reward;
    };
    // Unlike an amount of 0, the negative amount stays in the row. No order is given, so the
    // visuals must keep the order of this list, which the table below relies on.
    row->Setup({MakeReward(Coins, 9999), MakeReward(Rubies, -5), std::make_shared<SkinReward>(), box(SwagBoxType::Swag),
                box(SwagBoxType::GigaMog), box(SwagBoxType::Sigma)},
               {.GlobalOverrides = {.Scale = 1.2f, .TextColor = Palette::Ink}});
    ASSERT_EQ(row->Rewards().size(), 6u);
    const std::vector<std::pair<std::string, Sprite>> expected{{"9 999", icons.Get(Currency::Coins)},
                                                               {"-5", icons.Get(Currency::Rubies)},
                                                               {"1", Sprite()},
                                                               {"3", icons.Get(RewardIcons::SwagBoxIconId)},
                                                               {"3", icons.Get(RewardIcons::GigaMogBoxIconId)},
                                                               {"3", icons.Get(RewardIcons::SigmaBoxIconId)}};
    for (size_t index = 0; index < expected.size(); ++index) {
        const VisualizedReward& visual = *row->Rewards()[index];
        EXPECT_EQ(visual.AmountText().GetText(), expected[index].first) << index;
        EXPECT_EQ(visual.Icon().GetSprite(), expected[index].second) << index;
        // A visual is active exactly when it has an icon; the skin has none and is therefore
        // hidden but still counted.
        EXPECT_EQ(visual.GetNode().IsActive(), static_cast<bool>(expected[index].second)) << index;
        EXPECT_EQ(visual.Icon().GetNode().LocalScale().x, 1.2f) << index;
    }
    EXPECT_NE(row->Rewards()[3]->Icon().GetSprite(), row->Rewards()[4]->Icon().GetSprite());
    EXPECT_EQ(row->Rewards()[0]->AmountText().GetColor(), Palette::Ink)
        << "the call's colour replaces the template's default for coins";

    const Sprite laid = icons.Get(Currency::Tickets);
    // A second Setup on the same row replaces the earlier six visuals instead of adding to them,
    // hence the size of 1.
    row->Setup({std::make_shared<SkinReward>()}, {.GlobalOverrides = {.Icon = laid}});
    ASSERT_EQ(row->Rewards().size(), 1u);
    EXPECT_TRUE(row->Rewards()[0]->GetNode().IsActive());
    EXPECT_EQ(row->Rewards()[0]->Icon().GetSprite(), laid);
}

// A reward's look may carry no amount at all; the row's rewards, wherever they stand, go when the row does.
TEST_F(RewardsTest, ARowOfIconsAloneShowsThemAndTakesThemAwayWithIt) {
    // The row puts its visuals under Strip, a sibling and not a child, and the prefab names an
    // icon but no amount text.
    const Ref<Node> holder =
        Game().Services().Instantiate(Template::FromJson(Json::parse(R"({"UiRect": {}, "children": [
        {"name": "Row", "UiRect": {}, "RewardVisualizer": {"_root": "../Strip", "_defaultOverrides": {"Coins": {"TextColor": "gold"}},
         "_rewardPrefab": {"UiRect": {}, "VisualizedReward": {"_icon": "Icon"}, "children": [{"name": "Icon", "UiRect": {}, "Image": {}}]}}},
        {"name": "Strip", "UiRect": {}}]})")));
    auto& row = holder->Find("Row")->Require<RewardVisualizer>();
    row.Setup({MakeReward(Coins, 5), MakeReward(Rubies, 3)});
    ASSERT_EQ(row.Rewards().size(), 2u);
    for (const auto& visual : row.Rewards())
        EXPECT_TRUE(visual->GetNode().IsActive() && visual->Icon().GetSprite());

    Node& strip = *holder->Find("Strip");
    // Destroying the row does not reach Strip through the tree, so the row itself has to remove
    // the visuals it placed there.
    row.GetNode().Destroy();
    Game().Wait(0.1);
    EXPECT_EQ(strip.ChildCount(), 0);
}

// A video button whose video look names no background of its own keeps the one it was drawn with, and takes the
// Skipit look's while Skipits are there to spend.
TEST_F(RewardsTest, AVideoButtonKeepsItsBackgroundWhenItsLookHasNone) {
    // A dot in a reference means the node itself, so the button and its background image are both
    // on the root.
    const Ref<Node> button = Game().Services().Instantiate(Template::FromJson(Json::parse(R"({"UiRect": {},
        "Image": {"sprite": "style:yellow"}, "Button": {},
        "SkipitsButton": {"_button": ".", "_buttonsImage": ".", "_skipitsSprite": "style:purple", "_rvSprite": null,
          "_skipits": "Skipit", "_rv": "Video", "_skipitsAmount": "Skipit/Amount"},
        "children": [{"name": "Video", "UiRect": {}, "Image": {}},
          {"name": "Skipit", "UiRect": {}, "Image": {}, "children": [{"name": "Amount", "UiRect": {}, "Text": {}}]}]})")),
                                                           Get<UILayerProvider>().GetNode());
    const Image& image = button->Require<Image>();
    const Sprite drawn = image.GetSprite();
    ASSERT_TRUE(drawn) << "the video look took the background away";

    Get<CurrencyService>().SetBalance(Currency::Skipits, 2);
    // The button is switched off and on so that it chooses its look again for the new balance.
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_NE(image.GetSprite(), drawn);
    EXPECT_TRUE(image.GetSprite());
    Get<CurrencyService>().SetBalance(Currency::Skipits, 0);
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_TRUE(image.GetSprite()) << "the video look took the background away";
}

} // namespace

} // namespace Vostrelin
