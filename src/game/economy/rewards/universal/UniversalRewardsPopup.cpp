#include "game/economy/rewards/universal/UniversalRewardsPopup.h"

#include "engine/ui/controls/Button.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/NitroCharges.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/popup/RewardStage.h"
#include "game/economy/rewards/universal/SkipitsButton.h"
#include "game/economy/rewards/universal/UniversalRewardsPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(UniversalRewardsPopup);

constexpr float AfterAcquireRewardsDelay = 0.85f;

UniversalRewardsPopupView& UniversalRewardsPopup::View() const {
    return GetView<UniversalRewardsPopupView>();
}

void UniversalRewardsPopup::Setup(UniversalRewardsPopupModel model) {
    _model = std::move(model);
    _ungranted = _model.Rewards;
}

Task<> UniversalRewardsPopup::OnShow(CancellationToken) {
    if (_model.Rewards.empty()) Setup(_rewardsService->TakeScheduledModel().value_or(UniversalRewardsPopupModel{}));
    if (_model.Rewards.empty()) {
        Log::Error("[UniversalRewardsPopup] Opened without a model");
        _acquisition = Task<>();
        Close();
        return {};
    }
    View().Setup(_model);
    View().ClaimButton().clicked.Subscribe(this, [this] { AcquireAndCloseAsync().Forget(); });
    View().VideoButton().GetRewardAction.Subscribe(this, [this](bool rewarded, bool) {
        if (rewarded) UpdateRewardAfterSuccessfulRV();
    });
    View().Stage().ShowItemsAsync().Forget();
    return {};
}

void UniversalRewardsPopup::UpdateRewardAfterSuccessfulRV() {
    if (_acquisition) return; // The first rewards were claimed while the video was starting.
    _ungranted = _model.VideoOffer();
    _updatedWithRv = true;
    _countUp = View().CountUpToAsync(_ungranted);
    AcquireAndCloseAsync().Forget();
}

Task<> UniversalRewardsPopup::AcquireAndCloseAsync() {
    co_await AcquireAsync();
    if (!IsDestroyed()) Close();
}

Task<> UniversalRewardsPopup::AcquireAsync() {
    if (!_acquisition) _acquisition = RunAcquisitionAsync();
    return *_acquisition;
}

Task<> UniversalRewardsPopup::RunAcquisitionAsync() {
    const CancellationToken ct = DestroyToken();
    try {
        View().LockClaim();
        co_await _countUp.WithCancellation(ct);
        _analyticsService->TrySendEvent(
            "reward_popup_claimed",
            {{"rewardSource", _model.Source}, {"withRv", _updatedWithRv}, {"rvPlacement", _model.Placement}});
        std::ranges::stable_partition(_ungranted,
                                      [](const RewardPtr& reward) { return reward && reward->As<CurrencyReward>(); });
        for (RewardPtr& reward : _ungranted)
            co_await GrantAsync(std::exchange(reward, nullptr), ct);
        ct.ThrowIfCancelled();
        View().ShowCurrencies();
        co_await View().Stage().AcquireItemsAsync();
        co_await Delay(AfterAcquireRewardsDelay, ct);
    } catch (const std::exception& error) {
        Report(error);
    }
}

/// A failure is reported here, so that it costs none of the other rewards.
Task<> UniversalRewardsPopup::GrantAsync(RewardPtr reward, CancellationToken ct) {
    if (!reward) co_return;
    try {
        if (const auto* money = reward->As<CurrencyReward>())
            Credit(*money);
        else
            co_await _rewardService->AcquireReward(reward, ct, _model.Source);
    } catch (const std::exception& error) {
        Report(error);
    }
}

void UniversalRewardsPopup::Credit(const CurrencyReward& reward) {
    if (reward.Amount <= 0) return;
    if (reward.Currency == Currency::Nitro) return _nitroService->AddCharges(RoundToInt(reward.Amount));
    View().HoldCounter(reward.Currency);
    _currencyService->Add(reward.Currency, reward.Amount, false, _model.Source);
}

void UniversalRewardsPopup::Report(const std::exception& error) {
    Log::Exception(error);
    _analyticsService->TrySendEvent("universal_rewards_acquire_error",
                                    {{"exceptionMessage", error.what()}, {"rewardSource", _model.Source}});
}

Task<> UniversalRewardsPopup::OnPreHide(CancellationToken) {
    co_await AcquireAsync();
    if (!IsDestroyed()) View().HideCurrencies();
}

void UniversalRewardsPopup::OnDestroy() {
    for (RewardPtr& reward : _ungranted)
        GrantAsync(std::exchange(reward, nullptr), {}).Forget();
}

} // namespace Vostrelin
