/*
 * Plays the piggy bank in a booted game: deposits put a share of an amount into the bank, a full
 * bank opens its popup, and breaking it pays the stored coins into the player's balance once. The
 * fixture unlocks the feature and fixes the share at one half, so a deposit of 500 stores 250.
 * Some tests call the service directly, others tap through the popup and read the journal, the
 * log, the coin counters and the visible nodes. After a restart the lobby steps have to be played
 * again before the bank is looked at.
 */
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyService.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/ui/fragments/FragmentService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"
#include "tests/support/Near.h"

#include <set>

namespace Vostrelin {

namespace {

class PiggyBankTest : public GameTest {
protected:
    void SetUp() override {
        // Both entries must be in place before the boot. The fixed rate of 0.5 is what the amounts
        // in all the tests are worked out from.
        options.remoteConfig["feature_unlock"] =
            ParseJson(R"({"features": [{"feature": "PiggyBank", "unlock_level": 1, "unlock_after_flights": 0}]})");
        options.remoteConfig["piggy_bank"] = ParseJson(R"({"ConversionRate": 0.5})");
        BootToLobby();
    }

    PiggyBankService& Piggy() { return Get<PiggyBankService>(); }
    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }
    bool WidgetShown() { return Get<FragmentService>().IsFragmentRegistered(FragmentId::PiggyBank); }

    /// Deposits without a card, as the developers' button and a card off screen do.
    void Deposit(double spent) { Await(Piggy().AddBalanceFromUserWinning(spent, {})); }
};

TEST_F(PiggyBankTest, DepositsRoundHalfToEvenAndTheFullBankOpensItsPopupOnce) {
    ASSERT_TRUE(Piggy().IterationActive());
    ASSERT_TRUE(WidgetShown());
    ASSERT_GT(Piggy().Threshold(), 0);
    std::vector<std::pair<double, double>> tweens;
    Piggy().OnBalanceTweenRequested.Subscribe(this, [&](double from, double to) { tweens.emplace_back(from, to); });
    Deposit(5); // 2.5: halves go to the even neighbour
    Deposit(1); // 0.5: nothing at all
    Deposit(7); // 3.5
    EXPECT_EQ(Piggy().StoredBalance(), 6);
    // Three deposits but two tweens: the one that rounds to zero changes no balance and asks for
    // no animation. 2 and then 4 coins make the 6.
    EXPECT_EQ(tweens, (std::vector<std::pair<double, double>>{{0, 2}, {2, 6}}));

    // Dividing by the rate turns the missing coins into the amount to deposit. The extra 10 adds 5
    // coins, so rounding cannot leave the bank short.
    const double toFill = (Piggy().Threshold() - Piggy().StoredBalance()) / 0.5 + 10;
    Deposit(toFill);
    EXPECT_GE(Piggy().StoredBalance(), Piggy().Threshold());
    EXPECT_TRUE(Piggy().Data().fullPopupShown);
    Game().WaitFor("BreakButton", 10);
    EXPECT_EQ(Piggy().GetPigSize(), 4);
    // The balance is over the threshold by now, and the progress stops at 1.
    EXPECT_EQ(Piggy().GetVisualProgress(), 1.0f);
    EXPECT_EQ(Piggy().OpenPopupIfFull(), std::nullopt) << "once an iteration";
}

// A card late on costs more coins than an int counts, and the share that the bank takes flies in as coins all the same;
// the bank, however many times over its threshold, shows itself full.
TEST_F(PiggyBankTest, ADepositBeyondWhatAnIntCountsFliesInFromItsCard) {
    const Ref<Node> card = Game().Find("PiggyBankFragment").at(0);
    std::vector<std::pair<double, double>> tweens;
    Piggy().OnBalanceTweenRequested.Subscribe(this, [&](double from, double to) { tweens.emplace_back(from, to); });
    // Half of 1e13 is 5e12, far above the 2147483647 of a 32-bit int. A double holds whole numbers
    // of this size exactly, so the comparisons can be exact.
    Await(Piggy().AddBalanceFromUserWinning(1e13, card));
    EXPECT_EQ(Piggy().StoredBalance(), 5e12);
    EXPECT_EQ(tweens, (std::vector<std::pair<double, double>>{{0, 5e12}}));
    EXPECT_EQ(Piggy().GetPigSize(), 4) << "full, however many times over";
}

TEST_F(PiggyBankTest, BreakingPaysOnceFromThePopupAndTheBankStaysClosedAcrossARestart) {
    Deposit(500);
    const double stored = Piggy().StoredBalance();
    ASSERT_EQ(stored, 250);
    const double before = Coins();
    // Every coin counter, the HUD's and the bank's own, reads the same while the bank breaks.
    const auto counters = [&] {
        // As a set the labels lose their order and number; what is compared is which values are on
        // show.
        std::set<std::string> shown;
        for (Engine::Node* label : Game().Find("CoinCounter/Label"))
            shown.insert(label->Require<Text>().PlainText());
        return shown;
    };
    const std::set<std::string> beforeBreak = counters();
    Game().Tap("PiggyBankFragment");
    Game().WaitFor("BreakButton", 10);
    Game().Tap("BreakButton");
    // The balance is paid at once, while the labels checked next keep the old value until the
    // coins arrive.
    EXPECT_EQ(Coins(), before + stored) << "paid at the tap, before the crush plays";
    for (const int quarter : {1, 2}) {
        Game().Wait(0.25);
        EXPECT_EQ(counters(), beforeBreak) << quarter << " quarters of a second into the break";
    }
    EXPECT_EQ(Piggy().LastClaimedAmount(), stored);
    const std::vector<Json> breaks = JournalEvents("piggy_bank_break");
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]["params"]["reward_id"], "coins");
    EXPECT_EQ(breaks[0]["params"]["reward_amount"], stored);
    // Claiming empties the bank, so a repeated call has nothing left to pay.
    EXPECT_EQ(Piggy().ClaimStoredReward(), 0) << "a second break grants nothing";
    Game().WaitUntil([&] { return !Game().IsVisible("BreakButton"); }, "the popup to close itself", 15);
    EXPECT_EQ(Coins(), before + stored);
    EXPECT_FALSE(WidgetShown());
    Game().Wait(1);
    EXPECT_NE(counters(), beforeBreak) << "the coins have landed";

    Game().Restart();
    PlaySteps("lobby");
    // The claim is saved with the record, which is why the restarted game neither shows the widget
    // nor takes the next deposit.
    EXPECT_TRUE(Piggy().Data().isClaimed);
    EXPECT_FALSE(WidgetShown());
    Deposit(500);
    EXPECT_EQ(Piggy().StoredBalance(), 0) << "a broken bank takes nothing more";
    EXPECT_EQ(Coins(), before + stored);
}

TEST_F(PiggyBankTest, ABreakThatFindsTheBankEmptiedStillCrushesAndReportsNothingGranted) {
    Deposit(500);
    Game().Tap("PiggyBankFragment");
    Game().WaitFor("BreakButton", 10);
    // Claims behind the open popup's back, so the tap that follows finds nothing stored.
    const double granted = Piggy().ClaimStoredReward();
    ASSERT_EQ(granted, 250) << "emptied while the popup is open";
    const double after = Coins();
    Game().Tap("BreakButton");
    const std::vector<Json> breaks = JournalEvents("piggy_bank_break");
    ASSERT_EQ(breaks.size(), 1u) << "the break is reported though it grants nothing";
    // The last claimed amount would be 250 at this point, so the report must use what this break
    // itself granted.
    EXPECT_EQ(breaks[0]["params"]["reward_amount"], 0) << "not the amount of the earlier claim";
    Game().WaitUntil([&] { return !Game().IsVisible("BreakButton"); }, "the popup to close itself", 15);
    EXPECT_EQ(Coins(), after);
    Game().Wait(1);
    const std::vector<Json> closed = JournalEvents("piggy_bank_popup_closed");
    ASSERT_EQ(closed.size(), 1u);
    // The flag says that the pig was broken, not that coins were paid.
    EXPECT_EQ(closed[0]["params"]["was_purchased"], true);
}

TEST_F(PiggyBankTest, AnIterationThatEndsLosesItsCoinsAndTheNextOneStartsAfresh) {
    Deposit(500);
    const std::string first = Piggy().Data().LastIterationId;
    ASSERT_FALSE(first.empty());
    // First a restart within the same iteration: the id and the balance must both come back from
    // the save.
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_EQ(Piggy().Data().LastIterationId, first) << "restored, not started again";
    EXPECT_EQ(Piggy().StoredBalance(), 250);
    EXPECT_TRUE(WidgetShown());

    // Long enough for the iteration to be over, so the game finishes it and starts another after
    // the restart.
    Game().SkipTime(8 * 24 * 3600);
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_EQ(Piggy().Data().LastFinishedIterationId, "");
    EXPECT_NE(Piggy().Data().LastIterationId, first);
    EXPECT_EQ(Piggy().StoredBalance(), 0);
    EXPECT_TRUE(WidgetShown());
    // The new start has already cleared the finished id from the record, so the log is where the
    // finish can still be seen.
    EXPECT_TRUE(GameLog().Has("[PiggyBank]: Finishing Iteration " + first));
}

TEST_F(PiggyBankTest, TheFillStepAndTheTimeLeft) {
    // Writing to the live record sets threshold and balance directly, without the rounding and the
    // popup that a deposit brings.
    PiggyBankData& data = Piggy().Data();
    data.piggyBankThreshold = 1000;
    // The values fit one step for each fifth of the threshold begun, capped at 4: 200 of 1000 is
    // exactly one fifth and gives 1, 201 begins the second, and 2500 stays at 4.
    const std::pair<double, int> steps[] = {{0, 0}, {200, 1}, {201, 2}, {610, 4}, {2500, 4}};
    for (const auto& [balance, step] : steps) {
        data.StoredBalance = balance;
        EXPECT_EQ(Piggy().GetPigSize(), step) << balance;
    }
    data.StoredBalance = 500;
    EXPECT_EQ(Piggy().GetVisualProgress(), 0.5f);
    EXPECT_FALSE(Piggy().GetFormattedTimeRemaining().empty());
    // The format depends on what is left: from a day up, days and hours, with the 5 minutes of the
    // first case dropped; below that, hours, minutes and seconds; below an hour, minutes and
    // seconds. A time already past reads as zero.
    const std::pair<double, const char*> times[] = {
        {27 * 3600 + 300, "1d 03h"}, {2 * 3600 + 309, "2:05:09"}, {3599, "59:59"}, {0, "00:00"}, {-5, "00:00"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(PiggyBankService::FormatTimeRemaining(TimeSpan::FromSeconds(seconds)), text) << seconds;
}

TEST_F(PiggyBankTest, ThePopupKeepsThePigAndStandOfTheFillAndTheStandWeighsTheBankUntilThePigBreaks) {
    PiggyBankData& data = Piggy().Data();
    data.piggyBankThreshold = 1000;
    data.StoredBalance = 500; // half full: fill step 3
    Game().Tap("PiggyBankFragment");
    Game().WaitFor("BreakButton", 10);
    // Exactly one pig and one stand may show, both of the same step.
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(Game().IsVisible(fmt::format("Pig{}", step)), step == 3) << step;
        EXPECT_EQ(!Game().Find(fmt::format("Stand{}", step)).empty(), step == 3) << step;
    }
    // Follows a point at the needle's tip instead of comparing angles, as -177.5 and 182.5 degrees
    // are the same turn. A missing needle gives a zero vector, which matches neither expected
    // direction.
    const auto needleTip = [&] {
        const std::vector<Engine::Node*> needle = Game().Find("Stand3/Model/Dial/Needle");
        return needle.empty() ? Vector3(0) : needle.front()->LocalRotation() * Vector3(0, 1, 0);
    };
    // GetText keeps the markup, so the expected texts include the tag of the coin sprite.
    const auto number = [&] { return Game().Find("Stand3/Number/Label").front()->Require<Text>().GetText(); };
    Game().WaitUntil([&] { return number() == "500  <sprite=0>"; }, "the stand to count up to the balance", 10);
    // The needle is given a moment to settle after the number has arrived.
    Game().Wait(1);
    EXPECT_TRUE(Near(needleTip(), Euler(Vector3(0, 0, -177.5f)) * Vector3(0, 1, 0))) << "half of the needle's turn";

    // A tap wobbles the pig; taps during the wobble's second play none.
    const Animator& pig = Game().Find("Pig3").front()->Require<Animator>();
    Game().Tap("Pig3/TapArea");
    Game().Wait(0.1);
    ASSERT_EQ(pig.CurrentState().name, "Push");
    const float played = pig.CurrentState().normalizedTime;
    Game().Tap("Pig3/TapArea");
    // A wobble started anew would be in Push with less time played than before the tap; either a
    // later time or another state passes.
    EXPECT_FALSE(pig.CurrentState().name == "Push" && pig.CurrentState().normalizedTime < played);
    // Together with the waits before it, this takes the pig past the wobble's second.
    Game().Wait(1.2);
    Game().Tap("Pig3/TapArea");
    Game().Wait(0.1);
    EXPECT_EQ(pig.CurrentState().name, "Push") << "once the wobble is over, a tap plays another";

    Game().Tap("BreakButton");
    // The bank is emptied by the break, and the stand follows: the number runs down to zero before
    // the needle is checked.
    Game().WaitUntil([&] { return number() == "0  <sprite=0>"; }, "the broken pig to leave the stand at zero", 10);
    Game().Wait(1);
    EXPECT_TRUE(Near(needleTip(), Vector3(0, 1, 0))) << "the needle drops back";
}

TEST_F(PiggyBankTest, AFullBanksPigIsTheTurboOneGlossyAndInItsCloak) {
    PiggyBankData& data = Piggy().Data();
    data.piggyBankThreshold = 1000;
    // 950 of 1000 is enough for the last step, so the turbo look does not need a bank filled to
    // its threshold.
    data.StoredBalance = 950; // fill step 4
    Game().Tap("PiggyBankFragment");
    Game().WaitFor("BreakButton", 10);
    ASSERT_TRUE(Game().IsVisible("Pig4"));
    EXPECT_TRUE(Game().IsVisible("Pig4/Body/Turn/Pieces/Cloak"));
    // These pieces take the glossy material, while the crown checked below must not.
    for (const char* part : {"Belly", "Head", "Tail"})
        EXPECT_GT(
            Game().Find(fmt::format("Pig4/Body/Turn/Pieces/{}", part)).front()->Require<MeshRenderer>().material.gloss,
            0.5f)
            << part;
    EXPECT_EQ(Game().Find("Pig4/Body/Turn/Pieces/Crown").front()->Require<MeshRenderer>().material.gloss, 0)
        << "the crown keeps its own look";
}

} // namespace
} // namespace Vostrelin
