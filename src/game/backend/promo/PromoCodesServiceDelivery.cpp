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

Task<> PromoCodesService::DeliverPendingWhenIdleAsync() {
    constexpr double IdleWaitSeconds = 5;
    if (!HasPending()) co_return;
    try {
        const auto isIdle = [&popups = _popups] { return !popups.IsBusy(); };
        if (isIdle() || co_await WaitUntilOrTimeout(isIdle, IdleWaitSeconds)) co_await DeliverPendingAsync();
    } catch (const std::exception& error) {
        // The rewards still in the record wait for the next delivery.
        Log::Exception(error);
    }
}

Task<PromoDeliveryReport> PromoCodesService::DeliverPendingAsync(CancellationToken ct) {
    PromoDeliveryReport report;
    if (_delivering || !HasPending()) co_return report;
    _delivering = true;
    const ScopeExit done([this] { _delivering = false; });
    // By position, reading the length each time: a redemption added meanwhile is delivered in the same walk.
    for (size_t at = 0; at < Data().Pending.size();) {
        std::vector<std::string>& texts = Data().Pending[at].Rewards;
        if (texts.empty()) {
            Data().Pending.erase(Data().Pending.begin() + static_cast<ptrdiff_t>(at));
            Save();
            continue;
        }
        const std::string text = texts.front();
        const RewardPtr reward = PromoPendingQueue::ParseReward(text);
        const PromoRewardDecision decision = PromoRewardRules::Decide(reward, *this);
        // The record loses a reward before the player gains it, so that a crash can never pay twice; with its last
        // reward the redemption goes too, so that a crash during that grant leaves its code used, not pending.
        texts.erase(texts.begin());
        const PromoPendingRedemption redemption = Data().Pending[at];
        if (texts.empty()) Data().Pending.erase(Data().Pending.begin() + static_cast<ptrdiff_t>(at));
        Save();
        switch (decision) {
        case PromoRewardDecision::SkipOwned:
            ++report.SkippedOwned;
            OnSkipped(redemption, text, decision);
            break;
        case PromoRewardDecision::SkipInvalid:
            ++report.Invalid;
            OnSkipped(redemption, text, decision);
            break;
        case PromoRewardDecision::Grant:
            ++report.Granted;
            co_await GrantAsync(reward, redemption, ct);
            break;
        }
    }
    co_return report;
}

Task<> PromoCodesService::GrantAsync(RewardPtr reward, PromoPendingRedemption redemption, CancellationToken ct) {
    // Worked out first, since the grant changes what a formula comes to.
    const AnalyticsParams params =
        PromoAnalytics::Granted(redemption, *reward, PromoAnalytics::StatusGranted, *_rewardResolver);
    if (auto* box = dynamic_cast<SwagBoxReward*>(reward.get()))
        box->Origin = SwagBoxOrigin(CurrencySource::PromoCode, redemption.Campaign, redemption.Kind);
    co_await _rewards->AcquireReward(reward, ct, CurrencySource::PromoCode);
    _analytics.TrySendEvent("promo_reward_granted", params);
}

void PromoCodesService::OnSkipped(const PromoPendingRedemption& redemption, const std::string& rewardJson,
                                  PromoRewardDecision decision) {
    if (decision == PromoRewardDecision::SkipOwned) {
        _analytics.TrySendEvent("promo_reward_granted",
                                PromoAnalytics::Granted(redemption, *PromoPendingQueue::ParseReward(rewardJson),
                                                        PromoAnalytics::StatusAlreadyOwned, *_rewardResolver));
        return;
    }
    Log::Warning("[PromoCodes] Invalid reward in '{}': {}", redemption.Campaign, rewardJson);
    _analytics.TrySendEvent("promo_reward_invalid",
                            {{"campaign", redemption.Campaign}, {"kind", redemption.Kind}, {"reward", rewardJson}});
}

} // namespace Vostrelin
