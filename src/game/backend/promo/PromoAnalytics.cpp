#include "game/backend/promo/PromoAnalytics.h"

#include "engine/core/Strings.h"
#include "game/backend/promo/PromoCodeInput.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin::PromoAnalytics {
namespace {

struct Description {
    std::string type;
    std::string item;
    std::optional<double> amount;
};

Description Describe(const IReward& reward, const RewardResolver& resolver) {
    if (const auto* money = reward.As<CurrencyReward>())
        return {"currency", EnumName(money->Currency), resolver.AmountOf(*money)};
    if (const auto* box = reward.As<SwagBoxReward>())
        return {"swagbox", EnumName(box->BoxType), std::max(box->Count, 1)};
    if (const auto* skin = reward.As<SkinReward>()) return {"skin", skin->SkinId, 1};
    if (const auto* prop = reward.As<PropReward>()) return {"prop", prop->PropId, 1};
    if (reward.As<NoAdsReward>()) return {"noads", "", 1};
    return {EnumName(reward.Sku()) + "Reward", "", reward.GetAmount()};
}

} // namespace

AnalyticsParams Redeemed(const std::string& code, int64_t latencyMs, const PromoRedeemOutcome& outcome) {
    std::string kind = outcome.Kind;
    if (kind.empty() || kind == "none") kind = PromoCodeInput::LooksLikeCoupon(code) ? "coupon" : "public";
    const bool isNamedByCode = outcome.Campaign.empty() && kind == "public";
    return {{"code", code},
            {"result", outcome.Result},
            {"kind", kind},
            {"campaign", isNamedByCode ? Strings::ToUpper(code) : outcome.Campaign},
            {"replay", outcome.Replay},
            {"latency_ms", latencyMs},
            {"error", outcome.Error}};
}

AnalyticsParams Granted(const PromoPendingRedemption& redemption, const IReward& reward, std::string_view status,
                        const RewardResolver& resolver) {
    const Description description = Describe(reward, resolver);
    return {{"campaign", redemption.Campaign},
            {"kind", redemption.Kind},
            {"redemption_id", redemption.Id},
            {"reward_type", description.type},
            {"item", description.item},
            {"amount", description.amount.value_or(0)},
            {"status", description.amount ? status : "formula_failed"}};
}

} // namespace Vostrelin::PromoAnalytics
