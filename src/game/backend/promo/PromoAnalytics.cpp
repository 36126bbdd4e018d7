/*
 * Builds the parameters of the promo code events from redemption outcomes and rewards. `Redeemed`
 * settles the kind first, because `CampaignOf` depends on it. `Granted` reduces a reward to a
 * type, an item and an amount through `Describe`. Nothing is kept between calls.
 */
#include "game/backend/promo/PromoAnalytics.h"

#include "engine/core/Strings.h"
#include "game/backend/promo/PromoCodeInput.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin::PromoAnalytics {
namespace {

// An empty `amount` means that none could be worked out; `item` is empty for rewards without an id
// of their own.
struct Description {
    std::string type;
    std::string item;
    std::optional<double> amount;
};

// Tries the concrete reward types in turn. Any other reward is named after its SKU, so one called
// "Gem" would be reported as "GemReward".
Description Describe(const IReward& reward, const RewardResolver& resolver) {
    if (const auto* money = reward.As<CurrencyReward>())
        return {"currency", EnumName(money->Currency), resolver.AmountOf(*money)};
    // A count of zero or less is reported as one box.
    if (const auto* box = reward.As<SwagBoxReward>())
        return {"swagbox", EnumName(box->BoxType), std::max(box->Count, 1)};
    if (const auto* skin = reward.As<SkinReward>()) return {"skin", skin->SkinId, 1};
    if (const auto* prop = reward.As<PropReward>()) return {"prop", prop->PropId, 1};
    if (reward.As<NoAdsReward>()) return {"noads", "", 1};
    return {EnumName(reward.Sku()) + "Reward", "", reward.GetAmount()};
}

} // namespace

std::string KindOf(const std::string& code, const PromoRedeemOutcome& outcome) {
    // The backend's "none" is treated like a missing kind, so the code's shape decides.
    if (!outcome.Kind.empty() && outcome.Kind != KindNone) return outcome.Kind;
    return PromoCodeInput::LooksLikeCoupon(code) ? KindCoupon : KindPublic;
}

std::string CampaignOf(const std::string& code, const std::string& kind, const PromoRedeemOutcome& outcome) {
    if (!outcome.Campaign.empty()) return outcome.Campaign;
    // With no campaign from the backend, the public code "summer" is reported as "SUMMER", while
    // any other kind gets an empty campaign.
    return kind == KindPublic ? Strings::ToUpper(code) : "";
}

AnalyticsParams Redeemed(const std::string& code, int64_t latencyMs, const PromoRedeemOutcome& outcome) {
    const std::string kind = KindOf(code, outcome);
    return {{"code", code},
            {"result", outcome.Result},
            {"kind", kind},
            {"campaign", CampaignOf(code, kind, outcome)},
            {"replay", outcome.Replay},
            {"latency_ms", latencyMs},
            {"error", outcome.Error}};
}

// A reward without an amount is sent with amount 0, and "formula_failed" replaces the status that
// the caller passed.
AnalyticsParams Granted(const PromoPendingRedemption& redemption, const IReward& reward, std::string_view status,
                        const RewardResolver& resolver) {
    const Description description = Describe(reward, resolver);
    return {{"campaign", redemption.Campaign},
            {"kind", redemption.Kind},
            {"redemption_id", redemption.Id},
            {"reward_type", description.type},
            {"item", description.item},
            {"amount", description.amount.value_or(0)},
            {"status", description.amount ? status : StatusFormulaFailed}};
}

SwagBoxOrigin BoxOrigin(const PromoPendingRedemption& redemption) {
    return {CurrencySource::PromoCode, redemption.Campaign, redemption.Kind};
}

} // namespace Vostrelin::PromoAnalytics
