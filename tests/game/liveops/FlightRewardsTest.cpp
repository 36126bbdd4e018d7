/*
 * Plays the flight bar in a booted game, from filling it to paying out its popup. The fixtures
 * write the remote documents into the options before the boot, and the variants change them
 * through fields that the shared set-up reads. The tests then fly, force the bar full, claim
 * through the service or tap the popup, and compare balances, journal events and nodes on screen.
 * Expected amounts are read before a claim, because the free claim moves the bar on to the next
 * step.
 */
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/GameEvents.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/levels/LevelController.h"
#include "game/liveops/flight/FlightRewardPopups.h"
#include "game/liveops/flight/FlightRewardsService.h"
#include "game/ui/fragments/FragmentService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {

namespace {

/// Two flights or so fill the bar; a new player plays one first step of coins (x1 free, x3 for a video) before a
/// loop of rubies.
class FlightRewardsTest : public GameTest {
protected:
    void SetUp() override {
        // Both thresholds are zero, so the bar is open from the first lobby.
        options.remoteConfig["feature_unlock"] =
            ParseJson(R"({"features": [{"feature": "FlightRewards", "unlock_level": 0, "unlock_after_flights": 0}]})");
        // Two flights per level and one fill per level make a fill cost two flights. Coin amounts
        // are multiples of the player's coin base, while ruby amounts are paid as written.
        options.remoteConfig["flight_rewards"] = ParseJson(R"({"avg_flights_per_level": 2, "fills_per_level": 1,
            "fill": {"half_ratio": 0.02, "power": 0.7},
            "first_steps": [{"claim": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 1}],
                             "rv": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 3}]}],
            "steps": [{"claim": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 5}],
                       "rv": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 15}]}]})");
        options.remoteConfig["flight_rewards"]["classic_popup"] = classic;
        // The unknown reward joins the rubies rather than replacing them, so the step still has
        // something to pay after cleaning.
        if (unknownReward)
            options.remoteConfig["flight_rewards"]["steps"][0]["claim"].push_back(ParseJson(R"({"SkuId": "Kite"})"));
        // Only the free part is replaced; the first step keeps its video of three times the base.
        if (firstClaim) options.remoteConfig["flight_rewards"]["first_steps"][0]["claim"] = *firstClaim;
        // The boot comes last, so the game starts with the finished documents.
        BootToLobby();
    }

    FlightRewardsService& Bar() { return Get<FlightRewardsService>(); }
    double Balance(Currency currency) { return Get<CurrencyService>().GetBalance(currency); }
    // Waits until the claim has run to its end and tells whether it paid, so balances can be read
    // straight after.
    bool Claim(bool rv) { return Await(Bar().Claim(rv)); }
    /// The end of another flight as long as the last one.
    void EndFlight() { Get<LevelController>().OnPlainDistanceCommitted.Raise(0); }

    // These fields have to be set before the set-up runs, either in a fixture's constructor or
    // just ahead of an explicit call. A later change does not reach the documents.
    bool classic = false;
    bool unknownReward = false;
    std::optional<Json> firstClaim;
};

/// Each test boots with a free part of its own for the first step.
class FirstClaimFlightRewardsTest : public FlightRewardsTest {
protected:
    // Left empty so that the framework's own call boots nothing. A test has to call Boot before it
    // touches the game.
    void SetUp() override {}
    void Boot(std::string_view claim) {
        firstClaim = ParseJson(claim);
        FlightRewardsTest::SetUp();
    }
};

class UnknownRewardFlightRewardsTest : public FlightRewardsTest {
protected:
    // The framework constructs the fixture before it calls SetUp, so the flag is in place when the
    // document is built.
    UnknownRewardFlightRewardsTest() { unknownReward = true; }
};

class ClassicFlightRewardsTest : public FlightRewardsTest {
protected:
    ClassicFlightRewardsTest() { classic = true; }

    // The button must be on screen, since the first match is taken without a check.
    bool Interactable(std::string_view button) {
        return Game().Find(button).front()->Require<Button>().IsInteractable();
    }
};

} // namespace

TEST_F(FlightRewardsTest, FlightsFillTheBarWhichWaitsFullUntilItsClaim) {
    ASSERT_TRUE(Bar().IsUnlocked());
    EXPECT_EQ(Get<FlightRewardsRemoteConfigHolder>().Config().AvgFlightsPerLevel, 2) << "the bar's document";
    EXPECT_EQ(Bar().Config().AvgFlightsPerLevel, 2);
    EXPECT_TRUE(Get<FragmentService>().IsFragmentRegistered(FragmentId::FlightRewards));
    EXPECT_TRUE(Bar().IsInFirstSteps()) << "a new player";
    PlaySteps("fly");
    const float afterOne = Bar().Progress();
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(afterOne, 100);
    EXPECT_EQ(Bar().Data().FlightsInCycle, 1);
    EXPECT_TRUE(Bar().PeekUnseenGain());
    // The gain stays unseen after the flight until the lobby's bar has shown it, which takes some
    // frames.
    Game().WaitUntil([&] { return !Bar().PeekUnseenGain(); }, "the lobby's bar to show the gain", 5);

    Bar().ForceComplete();
    ASSERT_TRUE(Bar().IsReady());
    // Raises the end of a flight without flying, so the bar alone is tested: the count has to stay
    // at the 1 of the real flight.
    EndFlight();
    EXPECT_EQ(Bar().Data().FlightsInCycle, 1) << "a full bar counts no flight";

    // Nothing is claimed before the restart, so the full bar can only come back from what was
    // saved.
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_TRUE(Bar().IsReady()) << "a full bar outlasts a restart";
}

// The bar takes its document from the holder as the holder reads it, cleaned once for every reading.
TEST_F(UnknownRewardFlightRewardsTest, EachReadingOfTheDocumentIsCleanedAndReportedOnce) {
    // Reads the journal anew on every call, so the same lambda serves for counting now and for
    // polling later.
    const auto reports = [] { return JournalEvents("flight_rewards_unknown_sku"); };
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports().front()["params"]["count"], "1");
    EXPECT_EQ(Bar().GetStep(0)->Claim.size(), 1u) << "the reward that did not read is dropped";
    // The holder still has the rubies and the unknown entry, two in all, while the bar's cleaned
    // document has one.
    EXPECT_EQ(Get<FlightRewardsRemoteConfigHolder>().Config().Steps.at(0).Claim.size(), 2u)
        << "the holder's document stays as read";
    // Asking again and letting a second of frames pass are both chances for a repeated cleaning,
    // which would show as a second report.
    Bar().Config();
    Game().Wait(1);
    EXPECT_EQ(reports().size(), 1u) << "the same document is not cleaned again";

    // Dropping the cache forces a new reading. The bar has to notice it and clean again, so the
    // step has one reward once more and a second report follows.
    Get<FlightRewardsRemoteConfigHolder>().InvalidateCache();
    EXPECT_EQ(Bar().GetStep(0)->Claim.size(), 1u);
    Game().WaitUntil([&] { return reports().size() == 2; }, "a new reading to be reported", 5);
}

// A step without a free reward has no icon at the bar's end; the next step's comes back however often the bar
// was redrawn meanwhile.
TEST_F(FirstClaimFlightRewardsTest, TheRewardIconHiddenForAStepWithoutAFreeRewardComesBackWithTheNextStep) {
    // An empty free part leaves the first step with its video only.
    Boot("[]");
    // The icon is looked up on each call and is null until the lobby's bar exists, so the lambda
    // can be polled before that.
    const auto icon = [&] {
        const std::vector<Engine::Node*> found = Game().Find("FlightRewardsFragment/IconHolder/Icon");
        return found.empty() ? nullptr : &found.front()->Require<Image>();
    };
    Game().WaitUntil([&] { return icon() != nullptr; }, "the lobby's bar", 5);
    ASSERT_TRUE(Bar().CurrentStepRewards(false).empty());
    // Two redraws in a row while the icon is hidden: the second must not lose what is needed to
    // show it again.
    Bar().SetProgressPercent(10);
    Bar().SetProgressPercent(20);
    EXPECT_FALSE(icon()->IsEnabled());
    // Goes to the loop's first step, whose free part is rubies, so the sprite has to change along
    // with the icon coming back.
    Bar().GoToStep(0);
    ASSERT_TRUE(icon()->IsEnabled()) << "the rubies of the loop's step";
    EXPECT_EQ(icon()->GetSprite(), Sprite("ruby"));
}

// A reward that the wallet does not take, such as a box, comes from the bar as well.
TEST_F(FirstClaimFlightRewardsTest, ABoxOfTheBarOpensAsComingFromTheBar) {
    // A box is not a balance in the wallet, so its origin is checked in the journal instead.
    Boot(R"([{"SkuId": "SwagBox", "Count": 1, "BoxType": "Swag"}])");
    Bar().ForceComplete();
    ASSERT_TRUE(Bar().ApplyClaim(false));
    Game().Wait(1);
    // The box may end as received or as lost. Either event names its source, so the two lists are
    // joined and exactly one entry is expected.
    std::vector<Json> boxes = JournalEvents("swag_box_item_received");
    for (const Json& lost : JournalEvents("swag_box_reward_lost"))
        boxes.push_back(lost);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["params"]["source"], "flight_reward");
}

TEST_F(FlightRewardsTest, TheGainNamesTheFlightsDistanceInTheLongUnitAndCountsThePercentUpToTheBar) {
    PlaySteps("fly");
    Game().WaitUntil([&] { return !Bar().PeekUnseenGain(); }, "the lobby's bar to show the gain", 5);
    // Gives an empty text for a label that is not there, so a condition that polls it simply goes
    // on waiting.
    const auto label = [&](std::string_view path) {
        const std::vector<Engine::Node*> found = Game().Find(path);
        return found.empty() ? std::string() : found.front()->Require<Text>().GetText();
    };
    const std::string distance =
        PriceFormatterUtility::FormatMultiplier(static_cast<float>(Get<LevelController>().LastDistance()));
    EXPECT_EQ(label("FlightRewardsFragment/Meters"), "+ " + distance + " " + MeasurementUnits::DistanceLong());
    // The percent is cut, not rounded: a progress of 57.9 reads 57%.
    const std::string percent = fmt::format("{}%", static_cast<int>(Bar().Progress()));
    // The number climbs together with the solid fill, so it reaches the bar's value some time
    // after the gain has appeared.
    Game().WaitUntil([&] { return label("FlightRewardsFragment/Bar/Percent") == percent; },
                     "the solid fill to catch up", 3);
    Game().WaitUntil([&] { return !Game().IsVisible("FlightRewardsFragment/Meters"); }, "the labels to fade", 3);
}

TEST_F(FlightRewardsTest, EachPartPaysOnceAndTheVideoWaitsOnlyUntilTheNextFlight) {
    Bar().ForceComplete();
    const RewardList free = Bar().CurrentRewards(false);
    const RewardList video = Bar().CurrentRewards(true);
    ASSERT_EQ(free.size(), 1u);
    // The balance is taken before any claim, and the sums below are built on it.
    const double coins = Balance(Currency::Coins);
    const double base = Bar().Data().CoinsBase;
    ASSERT_GT(base, 0);
    // The product is cut after multiplying. With a base of 100.5 the free part is 100 and the
    // video 301, not three times 100.
    EXPECT_EQ(free.front()->GetAmount(), std::floor(base));
    EXPECT_EQ(video.front()->GetAmount(), std::floor(3 * base));

    ASSERT_TRUE(Claim(false));
    EXPECT_EQ(Balance(Currency::Coins), coins + std::floor(base));
    EXPECT_FALSE(Claim(false)) << "the free part is paid once";
    EXPECT_EQ(Bar().Progress(), 0) << "the bar moves on at the first claim";
    EXPECT_FALSE(Bar().IsInFirstSteps());
    // The bar already stands on the loop's step, which pays rubies, while the video still on offer
    // belongs to the step before. The two must not be mixed up.
    EXPECT_EQ(Bar().CurrentStepRewards(false).front()->As<CurrencyReward>()->Currency, Currency::Rubies);
    ASSERT_TRUE(Bar().CanClaim(true)) << "the collected step's video is still on offer";
    ASSERT_TRUE(Claim(true));
    EXPECT_EQ(Balance(Currency::Coins), coins + std::floor(base) + std::floor(3 * base))
        << "the frozen coins of the collected step, not the next step's rubies";
    EXPECT_EQ(Balance(Currency::Rubies), 0);
    // With the video paid, the collected step has nothing left to give.
    EXPECT_FALSE(Claim(true));

    // A second bar: the free part taken, the video left, and then a flight.
    Bar().ForceComplete();
    // This bar is on the loop's step, so the free part is five rubies, and its video of fifteen is
    // left unclaimed.
    ASSERT_TRUE(Claim(false));
    EXPECT_EQ(Balance(Currency::Rubies), 5);
    EXPECT_TRUE(Bar().CanClaim(true));
    PlaySteps("fly");
    EXPECT_FALSE(Bar().CanClaim(true)) << "the next counted flight closes the collected step";
    EXPECT_GT(Bar().Progress(), 0);
}

TEST_F(FlightRewardsTest, TheFullBarOpensItsPopupWhichPaysTheFreePartEvenWhenTheVideoIsMissed) {
    const double coins = Balance(Currency::Coins);
    Bar().ForceComplete();
    // Read before the popup opens, as the popup's own claim moves the bar on to another step.
    const double free = Bar().CurrentRewards(false).front()->GetAmount();
    Game().WaitFor("\"Tap to miss\"", 20);
    EXPECT_EQ(Balance(Currency::Coins), coins + free) << "paid as the popup shows it";
    // The badge is the video's amount over the free one, 3 to 1 in the document.
    EXPECT_TRUE(Game().IsVisible("\"x3\""));
    // Skipping gives up the video, so the balance must stay where the free part left it.
    Game().Tap("Body/Skip");
    Game().WaitUntil([&] { return !Game().IsVisible("\"Tap to miss\""); }, "the popup to close", 10);
    EXPECT_EQ(Balance(Currency::Coins), coins + free);
    EXPECT_FALSE(Bar().IsReady());
    EXPECT_FALSE(Bar().IsInFirstSteps());
}

// A Skipit in place of the popup's video pays the video's part in the Skipit's write, before the cell's hop flies it:
// a kill just after that write finds both. Without a kill the part is paid once, and the popup closes.
TEST_F(FlightRewardsTest, ASkipitPaysTheVideosPartInItsOwnWrite) {
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill);
        Bar().ForceComplete();
        const RewardPtr video = Bar().CurrentRewards(true).front();
        // The two passes can stand on different steps, coins first and rubies after, so the
        // currency is taken from the reward itself.
        const Currency currency = video->As<CurrencyReward>()->Currency;
        Game().WaitFor("\"Tap to miss\"", 20);
        Game().WaitFor("Video/RvButton", 10);
        Game().Wait(0.5);
        // Read once the popup has paid the free part, so the difference at the end is the video's
        // part alone.
        const double before = Balance(currency);
        Get<CurrencyService>().SetBalance(Currency::Skipits, 1);
        int writes = 0;
        // Writes pass freely while the Skipit is unspent. After that the counter lets one through,
        // as 0 < 1, and refuses the next, as 1 < 1 fails. The kill then finds just what the
        // spending write held, so a part paid in a later write would be missing.
        if (kill) Preferences::SetWriteGate([&] { return Balance(Currency::Skipits) > 0 || writes++ < 1; });
        Game().Tap("Video/RvButton");
        Game().Wait(0.2);
        // The gate refers to locals of this pass, so it has to be taken off before they go, and
        // before the restarted game writes again.
        Preferences::SetWriteGate({});
        if (kill) {
            Game().KillAndRestart();
            PlaySteps("lobby");
        } else {
            Game().WaitUntil([&] { return !Game().IsVisible("\"Tap to miss\""); }, "the popup to close", 15);
        }
        // The Skipit gone and the part paid exactly once must hold on both paths: through the
        // saved data after a kill, and through the running game without one.
        EXPECT_EQ(Balance(Currency::Skipits), 0);
        EXPECT_EQ(Balance(currency), before + video->GetAmount());
    }
}

TEST_F(FlightRewardsTest, ThePopupShowsOnlyTheCounterOfWhatFliesOverTheLobbysOwn) {
    // Both parts of the coin step are claimed first, so that the next bar's popup flies rubies.
    Bar().ForceComplete();
    ASSERT_TRUE(Claim(false));
    ASSERT_TRUE(Claim(true));
    Bar().ForceComplete();
    ASSERT_EQ(Bar().CurrentRewards(false).front()->As<CurrencyReward>()->Currency, Currency::Rubies);
    Game().WaitFor("\"Tap to miss\"", 20);

    Node& coins = *Game().Find("Counters/CurrencyBar/Coins").at(0);
    Node& rubies = *Game().Find("Counters/CurrencyBar/Rubies").at(0);
    Node& lobbyRubies = *Game().Find("Top/CurrencyBar/RubyCounter").at(0);
    EXPECT_TRUE(coins.IsActive()) << "it keeps its place in the bar";
    // The counter is active but scaled to nothing, so its slot stays taken and the rubies are not
    // shifted.
    EXPECT_EQ(coins.LocalScale(), Vector3(0)) << "nothing is drawn over the lobby's coins";
    // The counters sit in different parts of the tree, so their centres are compared on the
    // screen, with less than one unit of tolerance.
    EXPECT_LT(Length(UiRect::Of(rubies).ScreenCenter() - UiRect::Of(lobbyRubies).ScreenCenter()), 1)
        << "the rubies' counter stands on the lobby's";
}

// The video's amount counts up from the free one and grows into the size that fits it; each cell stands on a carrier
// of its own in the centre slot: the video's bounces in to its final scale, the free one, shrunk into its claimed
// place, is checked off at the check mark's laid-out size; the confetti fades away.
TEST_F(FlightRewardsTest, TheRevealCountsTheVideoAmountUpAsItGrowsAndChecksTheFreeCellAtItsLaidOutSize) {
    Bar().ForceComplete();
    const double free = Bar().CurrentRewards(false).front()->GetAmount();
    const double video = Bar().CurrentRewards(true).front()->GetAmount();
    // Waits only for the second carrier to exist, because the checks that follow are about the
    // state before the video's cell has bounced in. The free cell's carrier comes first.
    Game().WaitUntil([&] { return Game().Find("Center/RewardCarrier").size() == 2; }, "the video cell", 20);
    const std::vector<Node*> carriers = Game().Find("Center/RewardCarrier");
    Node& freeCarrier = *carriers.at(0);
    Node& videoCarrier = *carriers.at(1);
    EXPECT_EQ(videoCarrier.LocalScale(), Vector3(0)) << "hidden until it bounces in";
    EXPECT_EQ(UiRect::Of(videoCarrier).Size(), UiRect::Of(*videoCarrier.Parent()).Size());
    Text& amount = videoCarrier.Find("Cell/Card/Amount")->Require<Text>();
    EXPECT_EQ(amount.GetText(), PriceFormatterUtility::ToKiloFormat(free));
    // Automatic sizing is off during the growth, as it would fight the animated size, and is on
    // again at the end.
    EXPECT_FALSE(amount.IsAutoSized());
    const float startSize = amount.FontSize();
    const Ref<Node> confetti = Game().Find("ConfettiLeft").at(0);

    Game().WaitFor("\"Tap to miss\"", 20);
    EXPECT_EQ(amount.GetText(), PriceFormatterUtility::ToKiloFormat(video));
    EXPECT_TRUE(amount.IsAutoSized());
    // A final size of 100 would mean a start at 70.
    EXPECT_NEAR(amount.FontSize() * 0.7f, startSize, 0.01f) << "it starts at 0.7 of the final size";
    EXPECT_FLOAT_EQ(videoCarrier.LocalScale().x, 1.084f);
    Node& videoButton = *Game().Find("Video/RvButton").at(0);
    Game().WaitUntil(
        [&] {
            // The faces must all be enlarged in the same poll, so they have to pulse together.
            const std::vector<Ref<Node>> faces = videoButton.Children();
            return std::ranges::all_of(faces, [](const Ref<Node>& face) { return face->LocalScale().x > 1.03f; });
        },
        "the faces of the video button to pulse", 2);
    EXPECT_EQ(videoButton.LocalScale(), Vector3(1)) << "its faces pulse, not the button";

    Node& check = *freeCarrier.Find("Check");
    EXPECT_EQ(check.Parent(), &freeCarrier);
    EXPECT_TRUE(check.IsActive());
    EXPECT_FLOAT_EQ(freeCarrier.LocalScale().x, 0.5f);
    // The mark is a child of the half-size carrier, so its offset is halved as well: (110, 120)
    // appears as (55, 60).
    EXPECT_EQ(UiRect::Of(check).AnchoredPosition(), Vector2(110, 120));
    EXPECT_EQ(UiRect::Of(check).SizeDelta(), Vector2(120)) << "shown at its laid-out 60 on the half-size cell";
    EXPECT_FALSE(confetti->IsActiveSelf()) << "faded and put away";
}

// The plain popup pays each part on its button, keeps its close button off while a claim flies, and stays open until
// it is closed.
TEST_F(ClassicFlightRewardsTest, EachButtonPaysItsPartOnceAndThePopupCannotCloseWhileAClaimRuns) {
    const double coins = Balance(Currency::Coins);
    Bar().ForceComplete();
    const double free = Bar().CurrentRewards(false).front()->GetAmount();
    const double video = Bar().CurrentRewards(true).front()->GetAmount();
    Game().WaitFor("Free/ClaimButton", 20);
    // Gives the popup time to settle before its buttons are checked.
    Game().Wait(1);
    EXPECT_TRUE(Game().IsVisible("RvPanel/RvButton"));
    EXPECT_TRUE(Interactable("Free/ClaimButton"));
    auto& view = Game().Find("FlightRewardPopup").front()->Require<FlightRewardPopupView>();
    // Drives the view directly to show that one switch covers the claim, video and close buttons
    // alike.
    view.SetButtonsInteractable(false);
    for (const char* button : {"Free/ClaimButton", "RvPanel/RvButton", "FlightRewardPopup/CloseButton"})
        EXPECT_FALSE(Interactable(button)) << button;
    view.SetButtonsInteractable(true);
    EXPECT_TRUE(Interactable("RvPanel/RvButton"));
    Game().Tap("Free/ClaimButton");
    // Checked right after the tap with no wait, so a second tap could not start another claim.
    EXPECT_FALSE(Interactable("Free/ClaimButton")) << "before the claim has flown";
    EXPECT_FALSE(Interactable("FlightRewardPopup/CloseButton")) << "no way out while it flies";
    Game().WaitUntil([&] { return Interactable("FlightRewardPopup/CloseButton"); }, "the claim to end", 10);
    EXPECT_EQ(Balance(Currency::Coins), coins + free);
    // The close button is back, but the paid part's button stays off, so the end of a claim does
    // not simply enable everything.
    EXPECT_FALSE(Interactable("Free/ClaimButton"));
    EXPECT_TRUE(Game().IsVisible("Free/ClaimButton")) << "it never closes by itself";

    ASSERT_TRUE(Bar().CanClaim(true)) << "the collected step's video is still on offer";
    Game().Tap("RvPanel/RvButton");
    // The ad has to report its reward before it is closed; the test closes it only then.
    Game().WaitFor("\"Reward earned!\"");
    Game().Tap("CloseAd");
    // The money and the end of the claim are awaited one after the other, because the balance may
    // be right while the close button is still off.
    Game().WaitUntil([&] { return Balance(Currency::Coins) == coins + free + video; }, "the video's part", 10);
    Game().WaitUntil([&] { return Interactable("FlightRewardPopup/CloseButton"); }, "the claim to end", 10);
    EXPECT_FALSE(Bar().CanClaim(true) || Bar().CanClaim(false));
    Game().Tap("FlightRewardPopup/CloseButton");
    Game().WaitUntil([&] { return !Game().IsVisible("Free/ClaimButton"); }, "the popup to close", 10);
    // Closing pays nothing more: the total is still one free part and one video part.
    EXPECT_EQ(Balance(Currency::Coins), coins + free + video);
}

} // namespace Vostrelin
