/*
 * Builds reward lists and opens the rewards popup, either at once as a modal or later through the
 * popup schedule. A modal popup is handed its model directly. A scheduled one doesn't exist yet,
 * so its model waits in _scheduledModels until the popup calls TakeScheduledModel. Empty reward
 * lists are turned away before either path starts.
 */
#include "game/economy/rewards/universal/UniversalRewardsService.h"

#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/universal/UniversalRewardsPopup.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

constexpr double OfferStep = 5;

// Multiplied amounts are rounded up to a multiple of 5: 33 times 1.5 is 49.5, which becomes 50. An
// accumulated 20 then makes 70, and that extra is not rounded.
RewardList UniversalRewardsPopupModel::VideoOffer() const {
    if (!AmplifiedRewards.empty()) return AmplifiedRewards;
    RewardList offer = Rewards;
    for (RewardPtr& reward : offer) {
        const auto* money = reward ? reward->As<CurrencyReward>() : nullptr;
        if (!money) continue;
        // A reward that neither the multiplier nor the accumulator changes stays the same reward.
        if (MultiplierRewards > 1)
            reward =
                MakeReward(money->Currency,
                           std::ceil(static_cast<double>(MultiplierRewards) * money->Amount / OfferStep) * OfferStep);
        // Reads the amount through reward, which may have just been replaced. money still points
        // to the original, kept alive by Rewards.
        if (AdditionalRewardsAccumulator)
            if (const double extra = AdditionalRewardsAccumulator->GetTotal(money->Currency); extra > 0)
                reward = MakeReward(money->Currency, extra + reward->As<CurrencyReward>()->Amount);
    }
    return offer;
}

RewardList RewardsUtility::CombineRewards(const RewardList& rewards, double multiplier) {
    std::vector<std::pair<Currency, double>> totals;
    RewardList others;
    for (const RewardPtr& reward : rewards) {
        if (!reward) continue;
        const auto* money = reward->As<CurrencyReward>();
        if (!money) {
            others.push_back(reward);
            continue;
        }
        // A linear search over a vector keeps the order of first appearance, which a map would
        // lose. Coins 10, Rubies 5 and Coins 20 with multiplier 2 give Coins 60, then Rubies 10.
        const auto known = std::ranges::find(totals, money->Currency, &std::pair<Currency, double>::first);
        if (known == totals.end())
            totals.emplace_back(money->Currency, money->Amount);
        else
            known->second += money->Amount;
    }
    RewardList combined;
    for (const auto& [currency, total] : totals)
        combined.push_back(MakeReward(currency, total * multiplier));
    std::ranges::copy(others, std::back_inserter(combined));
    return combined;
}

RewardList RewardsUtility::Clone(const RewardList& rewards, double multiplier) {
    RewardList clone;
    for (const RewardPtr& reward : rewards) {
        if (!reward) continue;
        const auto* money = reward->As<CurrencyReward>();
        clone.push_back(money ? MakeReward(money->Currency, money->Amount * multiplier) : reward);
    }
    return clone;
}

PopupHandle UniversalRewardsService::ShowRewardsPopupSchedule(UniversalRewardsPopupModel model,
                                                              PopupShowData showData) {
    if (model.Rewards.empty()) return {};
    // Queued first: the popup may show, and take its model, before its handle comes back.
    const auto request = _scheduledModels.emplace_back(std::make_shared<Request>(Request{std::move(model)}));
    // The local shared pointer keeps the request alive even if TakeScheduledModel removes it from
    // the queue during this call.
    return request->handle.emplace(_popups.ShowScheduled<UniversalRewardsPopup>(std::move(showData)));
}

// Setup has to come before opening, because a modal request never enters the queue.
PopupHandle UniversalRewardsService::ShowRewardsPopupModal(UniversalRewardsPopupModel model, PopupShowData showData) {
    if (model.Rewards.empty()) return {};
    const auto [handle, popup] = _popups.PrepareModal<UniversalRewardsPopup>(std::move(showData));
    popup->Setup(std::move(model));
    _popups.OpenPreparedModal(popup).Forget();
    return handle;
}

std::optional<UniversalRewardsPopupModel> UniversalRewardsService::TakeScheduledModel() {
    while (!_scheduledModels.empty()) {
        const std::shared_ptr<Request> request = _scheduledModels.front();
        _scheduledModels.pop_front();
        // A missing handle means that ShowScheduled is still running, so the request counts as
        // live. Requests whose handle has closed are discarded on the way.
        if (!request->handle || !request->handle->IsClosed()) return std::move(request->model);
    }
    return std::nullopt;
}

} // namespace Vostrelin
