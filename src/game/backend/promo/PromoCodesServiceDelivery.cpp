/*
 * Walks the rewards owed in the promo record and hands them to the player, at most one walk at a
 * time. The idle entry point first lets the popups clear and then starts the same walk as a direct
 * call. PromoPendingQueue runs the walk and calls back here to save the record, to grant a reward
 * and to report a skipped one, so the queue itself knows nothing of services or analytics.
 */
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
        // Idle popups skip the wait. When the time runs out first, nothing is taken from the
        // record.
        if (isIdle() || co_await WaitUntilOrTimeout(isIdle, IdleWaitSeconds)) co_await DeliverPendingAsync();
    } catch (const std::exception& error) {
        // The rewards still in the record wait for the next delivery.
        Log::Exception(error);
    }
}

Task<PromoDeliveryReport> PromoCodesService::DeliverPendingAsync(CancellationToken ct) {
    if (_delivering || !HasPending()) co_return PromoDeliveryReport{};
    _delivering = true;
    // The flag must also fall when a grant throws; otherwise each later delivery would return an
    // empty report.
    const ScopeExit done([this] { _delivering = false; });
    PromoPendingQueue queue = Queue();
    co_return co_await queue.DeliverAsync(
        *this,
        [this](RewardPtr reward, PromoPendingRedemption redemption, CancellationToken token) {
            return GrantAsync(std::move(reward), std::move(redemption), token);
        },
        [this] { Save(); },
        [this](const PromoPendingRedemption& redemption, const std::string& rewardJson, PromoRewardDecision decision) {
            OnSkipped(redemption, rewardJson, decision);
        },
        ct);
}

Task<> PromoCodesService::GrantAsync(RewardPtr reward, PromoPendingRedemption redemption, CancellationToken ct) {
    // Worked out first, since the grant changes what a formula comes to.
    const AnalyticsParams params =
        PromoAnalytics::Granted(redemption, *reward, PromoAnalytics::StatusGranted, *_rewardResolver);
    // The origin has to be on the box before it is acquired, since the reward service receives the
    // same object.
    if (auto* box = dynamic_cast<SwagBoxReward*>(reward.get())) box->Origin = PromoAnalytics::BoxOrigin(redemption);
    co_await _rewards->AcquireReward(reward, ct, CurrencySource::PromoCode);
    // Reached only when the grant did not throw, so a failed grant sends no event.
    _analytics.TrySendEvent("promo_reward_granted", params);
}

void PromoCodesService::OnSkipped(const PromoPendingRedemption& redemption, const std::string& rewardJson,
                                  PromoRewardDecision decision) {
    if (decision == PromoRewardDecision::SkipOwned) {
        // SkipOwned is decided only for a text that parsed to a skin or prop, so parsing it again
        // gives no null to dereference. An invalid reward may be null, which is why the event
        // below carries the raw text.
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
