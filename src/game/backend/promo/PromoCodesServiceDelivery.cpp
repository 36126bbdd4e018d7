#include "engine/core/ScopeExit.h"
#include "game/analytics/AnalyticsService.h"
#include "game/backend/promo/PromoAnalytics.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/swag/PropsService.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

RewardPtr PromoCodesService::ParseReward(const std::string& json) {
    try {
        return FromJsonText<RewardPtr>(json);
    } catch (const JsonError&) {
        return nullptr;
    }
}

PromoCodesService::PromoRewardDecision PromoCodesService::Decide(const RewardPtr& reward) const {
    using enum PromoRewardDecision;
    if (!reward) return SkipInvalid;
    if (const auto* skin = reward->As<SkinReward>()) {
        if (!_skins->FindSkin(skin->SkinId)) return SkipInvalid;
        if (_skins->IsUnlocked(skin->SkinId)) return SkipOwned;
    } else if (const auto* prop = reward->As<PropReward>()) {
        const PropConfig* config = _props->GetPropConfig(prop->PropId);
        if (!config) return SkipInvalid;
        if (_props->IsUnlocked(config->Prop)) return SkipOwned;
    }
    return Grant;
}

Task<> PromoCodesService::DeliverPendingWhenIdleAsync() {
    constexpr double IdleWaitSeconds = 5;
    if (!HasPending()) co_return;
    const auto isIdle = [&popups = _popups] { return !popups.IsBusy(); };
    if (isIdle() || co_await WaitUntilOrTimeout(isIdle, IdleWaitSeconds)) co_await DeliverPendingAsync();
}

Task<> PromoCodesService::DeliverPendingAsync() {
    if (std::exchange(_delivering, true)) co_return;
    const ScopeExit done([this] { _delivering = false; });
    std::vector<PromoPendingRedemption>& pending = Data().Pending;
    while (!pending.empty()) {
        // The record loses a reward before the player gains it, so that a crash can never pay twice.
        const PromoPendingRedemption redemption = pending.front();
        if (redemption.Rewards.size() > 1)
            pending.front().Rewards.erase(pending.front().Rewards.begin());
        else
            pending.erase(pending.begin());
        Save();
        if (!redemption.Rewards.empty()) co_await DeliverAsync(redemption, redemption.Rewards.front());
    }
}

Task<> PromoCodesService::DeliverAsync(PromoPendingRedemption redemption, std::string rewardJson) {
    const RewardPtr reward = ParseReward(rewardJson);
    const PromoRewardDecision decision = Decide(reward);
    if (decision == PromoRewardDecision::SkipInvalid) {
        Log::Warning("[PromoCodes] Invalid reward in '{}': {}", redemption.Campaign, rewardJson);
        _analytics.TrySendEvent("promo_reward_invalid",
                                {{"campaign", redemption.Campaign}, {"kind", redemption.Kind}, {"reward", rewardJson}});
        co_return;
    }

    // Worked out first, since the grant changes what a formula comes to.
    const bool grants = decision == PromoRewardDecision::Grant;
    const AnalyticsParams params =
        PromoAnalytics::Granted(redemption, *reward, grants ? "granted" : "already_owned", *_rewardResolver);
    if (grants) {
        if (auto* box = dynamic_cast<SwagBoxReward*>(reward.get()))
            box->Origin = SwagBoxOrigin(CurrencySource::PromoCode, redemption.Campaign, redemption.Kind);
        co_await _rewards->AcquireReward(reward, {}, CurrencySource::PromoCode);
    }
    _analytics.TrySendEvent("promo_reward_granted", params);
}

} // namespace Vostrelin
