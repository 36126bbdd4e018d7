#include "game/economy/rewards/universal/UniversalRewardsService.h"

#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/universal/UniversalRewardsPopup.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

constexpr double OfferStep = 5;

RewardList UniversalRewardsPopupModel::VideoOffer() const {
    if (!AmplifiedRewards.empty()) return AmplifiedRewards;
    RewardList offer = Rewards;
    for (RewardPtr& reward : offer) {
        const auto* money = reward ? reward->As<CurrencyReward>() : nullptr;
        if (!money) continue;
        double amount = money->Amount;
        if (MultiplierRewards > 1) amount = std::ceil(MultiplierRewards * amount / OfferStep) * OfferStep;
        if (const auto extra = AdditionalRewards.find(money->Currency); extra != AdditionalRewards.end())
            amount += std::max(extra->second, 0.0);
        reward = MakeReward(money->Currency, amount);
    }
    return offer;
}

PopupHandle UniversalRewardsService::ShowRewardsPopupSchedule(UniversalRewardsPopupModel model,
                                                              PopupShowData showData) {
    if (model.Rewards.empty()) return {};
    // Queued first: the popup may show, and take its model, before its handle comes back.
    const auto request = _scheduledModels.emplace_back(std::make_shared<Request>(Request{std::move(model)}));
    return request->handle.emplace(_popups.ShowScheduled<UniversalRewardsPopup>(std::move(showData)));
}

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
        if (!request->handle || !request->handle->IsClosed()) return std::move(request->model);
    }
    return std::nullopt;
}

} // namespace Vostrelin
