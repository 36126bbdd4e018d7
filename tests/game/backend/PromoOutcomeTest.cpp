/*
 * Checks how a promo code redemption travels from the backend's answer to paid rewards.
 * PromoOutcomeMapper::Map turns an answer into a result, a result to display and an error, and
 * puts owed rewards into a PromoPendingQueue, whose DeliverAsync later grants or skips them one by
 * one. The queue works on a PromoCodesData record that outlives it: Pending holds what is still
 * owed, GrantedRedemptions the ids once taken in. Tests clear Pending to stand for a delivery and
 * count saves to see when the record would be written.
 */
#include "game/backend/promo/PromoAnalytics.h"
#include "game/backend/promo/PromoOutcomeMapper.h"
#include "game/backend/promo/PromoPendingQueue.h"
#include "game/backend/promo/PromoRewardRules.h"

#include <gtest/gtest.h>

#include <set>

namespace Vostrelin {
namespace {

using enum PromoRedeemResult;

/// A player who owns the skin "ninja" and the prop "hat", among the skins "ninja" and "king" and the props "hat" and
/// "cape".
struct Collection final : IPromoRewardGate {
    // Known and owned are separate questions: "king" and "cape" are known but not owned, so they
    // can be granted, while "queen" and "wig" in the tests below are not known at all.
    bool IsKnownSkin(const std::string& id) const override { return id == "ninja" || id == "king"; }
    bool OwnsSkin(const std::string& id) const override { return id == "ninja"; }
    bool IsKnownProp(const std::string& id) const override { return id == "hat" || id == "cape"; }
    bool OwnsProp(const std::string& id) const override { return id == "hat"; }
};

constexpr char OwnedSkin[] = R"({"SkuId":"Skin","SkinId":"ninja"})";
constexpr char OwnedProp[] = R"({"SkuId":"Prop","PropId":"hat"})";
constexpr char Rubies[] = R"({"SkuId":"Currency","Currency":"Rubies","Amount":5})";

class PromoOutcomeTest : public testing::Test {
protected:
    // The queue is built anew for each call over the same record, so a second Map in a test knows
    // of the first only through what the record holds.
    PromoRedeemOutcome Map(Json answer, BackendCallStatus status = BackendCallStatus::Ok, std::string error = {}) {
        PromoPendingQueue queue(record);
        return PromoOutcomeMapper::Map({.Status = status, .Data = std::move(answer), .Error = std::move(error)}, queue,
                                       gate, [this] { ++saves; });
    }
    // The redemption id is fixed at "r-1", so two answers made in one test count as the same
    // redemption. The "replay" key is left out, not set to false, unless it is asked for.
    static Json Answer(std::string_view result, std::vector<std::string> rewards, bool replay = false) {
        Json answer = {{"result", result}, {"redemption_id", "r-1"}, {"kind", "public"}, {"campaign", "spring"}};
        if (replay) answer["replay"] = true;
        answer["rewards"] = Json::array();
        for (const std::string& reward : rewards)
            answer["rewards"].push_back(ParseJson(reward));
        return answer;
    }

    PromoCodesData record;
    Collection gate;
    int saves = 0;
};

TEST_F(PromoOutcomeTest, FailuresAndAnswersThatNameNoResultAreServerErrors) {
    // Map gets the error "offline" for each row, but only a failed call passes it on: as it is for
    // NetworkError, behind the status name for Throttled. With Ok the text comes from the answer:
    // an "error" that is not a string (3) yields to "reason". Result names match in any letter
    // case, and "5" is read as a number. NetworkError and Empty exist in the enum, yet a server
    // that names them gets ServerError, as the unknown "Oink" does.
    const struct {
        Json answer;
        BackendCallStatus status;
        PromoRedeemResult result;
        std::string error;
    } cases[] = {
        {nullptr, BackendCallStatus::NetworkError, NetworkError, "offline"},
        {nullptr, BackendCallStatus::Throttled, ServerError, "Throttled: offline"},
        {"text", BackendCallStatus::Ok, ServerError, "BadFunctionResult"},
        {{{"result", "alreadyused"}}, BackendCallStatus::Ok, AlreadyUsed, ""},
        {{{"result", "5"}, {"reason", "spent"}}, BackendCallStatus::Ok, AlreadyUsed, "spent"},
        {{{"result", "Expired"}, {"error", 3}, {"reason", "late"}}, BackendCallStatus::Ok, Expired, "late"},
        {{{"result", "NetworkError"}}, BackendCallStatus::Ok, ServerError, ""},
        {{{"result", "Empty"}}, BackendCallStatus::Ok, ServerError, ""},
        {{{"result", "Oink"}}, BackendCallStatus::Ok, ServerError, ""},
        {{{"result", "Success"}, {"rewards", {ParseJson(Rubies)}}},
         BackendCallStatus::Ok,
         ServerError,
         "MissingRedemptionId"},
    };
    for (const auto& c : cases) {
        const PromoRedeemOutcome outcome = Map(c.answer, c.status, "offline");
        EXPECT_EQ(outcome.Result, c.result) << c.answer;
        EXPECT_EQ(outcome.Display, c.result) << c.answer;
        EXPECT_EQ(outcome.Error, c.error) << c.answer;
        EXPECT_FALSE(outcome.Enqueued) << c.answer;
    }
    // Even the Success row leaves the record untouched: without a redemption id its rewards are
    // neither queued nor saved, since a repeat of it could not be recognised.
    EXPECT_TRUE(record.Pending.empty());
    EXPECT_EQ(saves, 0);
}

/// A replay whose rewards never came here is queued; the same answer again is not, and once delivered the answer's
/// own result is shown.
TEST_F(PromoOutcomeTest, AReplayIsQueuedOnceAndShowsItsOwnResultWhenDelivered) {
    // The answer says AlreadyUsed but carries the replay flag, and the record does not know "r-1".
    // So Result keeps the server's word while Display becomes Success, because rewards are now on
    // their way.
    const Json replay = Answer("AlreadyUsed", {Rubies}, /*replay=*/true);
    PromoRedeemOutcome outcome = Map(replay);
    EXPECT_EQ(std::tuple(outcome.Result, outcome.Display, outcome.Enqueued), std::tuple(AlreadyUsed, Success, true));
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(record.Pending.size(), 1u);
    // The record keeps a reward as dumped JSON text, so the expected text goes through the same
    // parse and dump; the spacing and key order of the literal then do not matter.
    EXPECT_EQ(record.Pending[0].Rewards, std::vector<std::string>{DumpJson(ParseJson(Rubies))});
    EXPECT_EQ(record.Pending[0].Campaign, "spring");

    outcome = Map(replay);
    EXPECT_EQ(std::tuple(outcome.Display, outcome.Enqueued), std::tuple(Success, false)) << "still pending";
    // Emptying Pending alone imitates a finished delivery. The id stays in GrantedRedemptions,
    // which is why the next replay queues nothing and shows AlreadyUsed.
    record.Pending.clear();
    EXPECT_EQ(Map(replay).Display, AlreadyUsed) << "delivered before";
    EXPECT_EQ(Map(Answer("Success", {Rubies})).Display, Success);
    // Four answers with "r-1" have been mapped by now, and they left one granted id and one save:
    // an answer that queues nothing does not write the record.
    EXPECT_EQ(record.GrantedRedemptions, std::vector<std::string>{"r-1"});
    EXPECT_EQ(saves, 1);
    // "r-2" is new to the record, so its id alone would let it in. The missing replay flag keeps
    // it out: a plain AlreadyUsed owes this player nothing, even if it lists rewards.
    EXPECT_FALSE(Map({{"result", "AlreadyUsed"}, {"redemption_id", "r-2"}, {"rewards", {ParseJson(Rubies)}}}).Enqueued)
        << "not a replay";
}

TEST_F(PromoOutcomeTest, RewardsThePlayerOwnsAreQueuedButToldAsOwned) {
    // Owning both rewards changes only Display. They are queued all the same, and the skipping is
    // left to the delivery, which asks the gate again.
    const PromoRedeemOutcome outcome = Map(Answer("Success", {OwnedSkin, OwnedProp}));
    EXPECT_EQ(std::tuple(outcome.Result, outcome.Display, outcome.Enqueued), std::tuple(Success, AlreadyOwned, true));
    EXPECT_EQ(PromoPendingQueue(record).PendingRewardCount(), 2);
}

TEST(PromoRewardRules, SkinsAndPropsMustExistAndBeNewAmountsMustNotBeNegativeEverythingElseIsPaid) {
    using enum PromoRewardDecision;
    const Collection gate;
    // For skins and props an id that is empty or unknown gives SkipInvalid, a known and owned one
    // SkipOwned, a known and new one Grant. Currency is judged by its amount: -1 is refused, while
    // 0 beside a formula is paid.
    const std::pair<std::string, PromoRewardDecision> cases[] = {
        {"{not a reward", SkipInvalid},
        {R"({"SkuId":"Skin","SkinId":""})", SkipInvalid},
        {R"({"SkuId":"Skin","SkinId":"queen"})", SkipInvalid},
        {OwnedSkin, SkipOwned},
        {R"({"SkuId":"Skin","SkinId":"king"})", Grant},
        {R"({"SkuId":"Prop","PropId":"wig"})", SkipInvalid},
        {OwnedProp, SkipOwned},
        {R"({"SkuId":"Prop","PropId":"cape"})", Grant},
        {Rubies, Grant},
        // A code pays: an amount below nothing would take from the wallet.
        {R"({"SkuId":"Currency","Currency":"Coins","Amount":-500})", SkipInvalid},
        {R"({"SkuId":"Currency","Currency":"Nitro","Amount":-1})", SkipInvalid},
        {R"({"SkuId":"Currency","Currency":"Coins","Amount":0,"Formula":"level*10"})", Grant},
    };
    for (const auto& [json, decision] : cases)
        EXPECT_EQ(PromoRewardRules::Decide(PromoPendingQueue::ParseReward(json), gate), decision) << json;

    // An unreadable text keeps its place as an empty pointer, so the parsed list stays in step
    // with the texts: three in, three out, the middle one empty.
    const auto rewards = PromoPendingQueue::ParseRewards({OwnedSkin, "{not a reward", OwnedProp});
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_FALSE(rewards[1]);
    // One unreadable entry is enough for a false answer, though the two beside it are owned. An
    // empty list is false too, so a code without rewards is not told as owned; it takes a list of
    // owned rewards to get true.
    EXPECT_FALSE(PromoRewardRules::GivesNothingNew(rewards, gate));
    EXPECT_FALSE(PromoRewardRules::GivesNothingNew({}, gate));
    EXPECT_TRUE(PromoRewardRules::GivesNothingNew(PromoPendingQueue::ParseRewards({OwnedSkin, OwnedProp}), gate));
}

TEST(PromoPendingQueue, ARedemptionIsQueuedOnceEverAndOnlyWithAnId) {
    PromoCodesData record;
    PromoPendingQueue queue(record);
    EXPECT_FALSE(queue.Enqueue("", "spring", {Rubies}, "public"));
    // Duplicates are judged by the redemption id and not by the rewards: the same reward twice in
    // one redemption counts as two, while a second call with "r-1" is refused whatever it brings.
    EXPECT_TRUE(queue.Enqueue("r-1", "spring", {Rubies, Rubies}, "public"));
    EXPECT_FALSE(queue.Enqueue("r-1", "spring", {Rubies}, "public"));
    EXPECT_TRUE(queue.IsPending("r-1"));
    EXPECT_FALSE(queue.IsPending(""));
    EXPECT_EQ(queue.PendingRewardCount(), 2);
    record.Pending.clear();
    EXPECT_FALSE(queue.HasPending());
    EXPECT_FALSE(queue.Enqueue("r-1", "spring", {Rubies}, "public")) << "delivered, still granted";
}

TEST(PromoPendingQueue, EachRewardLeavesTheRecordBeforeItIsGrantedAndARedemptionOnlyOnceItHasNoneLeft) {
    PromoCodesData record;
    // "r-1" brings one reward of each fate, namely granted, owned and unreadable, and "r-2" has a
    // single one, so its first reward is also its last.
    record.Pending = {{.Id = "r-1", .Campaign = "spring", .Rewards = {Rubies, OwnedSkin, "{not a reward"}},
                      {.Id = "r-2", .Campaign = "summer", .Rewards = {Rubies}}};
    PromoPendingQueue queue(record);
    const Collection gate;
    int saves = 0;
    std::vector<std::string> seen;
    // The trace is written at the moment of the grant, from the redemption that was passed in and
    // from the live record, so it shows what had already been removed and saved before the payment
    // began.
    const auto grant = [&](RewardPtr, PromoPendingRedemption redemption, CancellationToken) -> Task<> {
        seen.push_back(fmt::format("grant {} with {} left, {} pending, {} saves", redemption.Id,
                                   redemption.Rewards.size(), record.Pending.size(), saves));
        co_return;
    };
    const auto skipped = [&](const PromoPendingRedemption& redemption, const std::string& text,
                             PromoRewardDecision decision) {
        seen.push_back(fmt::format("skip {} {} {}", redemption.Id, text, static_cast<int>(decision)));
    };
    // Neither callback waits for anything, so the delivery runs to its end inside this call and
    // its result can be read without running frames.
    const Task<PromoDeliveryReport> delivery = queue.DeliverAsync(gate, grant, [&] { ++saves; }, skipped, {});
    ASSERT_EQ(delivery.Status(), TaskStatus::Succeeded);
    const PromoDeliveryReport report = delivery.Result();
    EXPECT_EQ(std::tuple(report.Granted, report.SkippedOwned, report.Invalid), std::tuple(2, 1, 1));
    // The saves add up as one for each reward taken out and one for each redemption removed. "r-1"
    // makes three and then one, and taking out the reward of "r-2" makes five, which its grant
    // sees; removing "r-2" makes six. A crash between save and grant loses a reward rather than
    // paying it twice.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "grant r-1 with 2 left, 2 pending, 1 saves",
                        fmt::format("skip r-1 {} {}", OwnedSkin, static_cast<int>(PromoRewardDecision::SkipOwned)),
                        fmt::format("skip r-1 {{not a reward {}", static_cast<int>(PromoRewardDecision::SkipInvalid)),
                        "grant r-2 with 0 left, 1 pending, 5 saves",
                    }))
        << "a redemption stays, empty, through the grant of its last reward";
    EXPECT_TRUE(record.Pending.empty());
    EXPECT_EQ(saves, 6);

    record.Pending = {{.Id = "r-3", .Rewards = {Rubies}}};
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. Without
    // it the exception would leave the call itself instead of being kept in a failed Task.
    const auto failing = [](RewardPtr, PromoPendingRedemption, CancellationToken) -> Task<> {
        throw std::runtime_error("the shop is shut");
        co_return;
    };
    EXPECT_EQ(queue.DeliverAsync(gate, failing, [&] { ++saves; }, skipped, {}).Status(), TaskStatus::Failed);
    ASSERT_EQ(record.Pending.size(), 1u);
    EXPECT_TRUE(record.Pending.front().Rewards.empty()) << "a failed grant is never paid again";
    seen.clear();
    // The failed delivery left "r-3" in the record with no rewards. The next one only clears it
    // away: nothing is granted, and neither callback is called.
    EXPECT_EQ(queue.DeliverAsync(gate, grant, [&] { ++saves; }, skipped, {}).Result().Granted, 0);
    EXPECT_TRUE(record.Pending.empty());
    EXPECT_TRUE(seen.empty());
}

TEST(PromoAnalytics, ABoxFromACodeComesFromItsCampaignAndKind) {
    // Source is the fixed word "promo_code", while campaign and kind are taken over from the
    // redemption; its id is not part of the origin.
    const SwagBoxOrigin origin = PromoAnalytics::BoxOrigin({.Id = "r-1", .Campaign = "spring", .Kind = "coupon"});
    EXPECT_EQ(std::tuple(origin.Source, origin.Campaign, origin.Kind), std::tuple("promo_code", "spring", "coupon"));
}

TEST(PromoCodeMessages, EachResultHasItsText) {
    // The second argument is the city that the SwagLocked text names. A disabled code reads as an
    // invalid one, and a number without a text of its own falls back to the general apology.
    EXPECT_EQ(PromoCodeMessages::For(SwagLocked, 4), "Available after city 4");
    EXPECT_EQ(PromoCodeMessages::For(Disabled, 1), "Invalid code");
    EXPECT_EQ(PromoCodeMessages::For(Empty, 1), "Enter a promo code");
    EXPECT_EQ(PromoCodeMessages::For(static_cast<PromoRedeemResult>(40), 1), "Something went wrong. Try again later");
    // Of sets Display to the same value as Result. A kind or campaign that is not set prints as
    // nothing, which leaves the gap before the comma.
    EXPECT_EQ(PromoRedeemOutcome::Of(NetworkError, "down").ToString(),
              "NetworkError (display NetworkError, kind , campaign , replay False, enqueued False, error down)");
}

} // namespace
} // namespace Vostrelin
