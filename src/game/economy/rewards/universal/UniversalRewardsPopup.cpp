/*
 * Shows a set of rewards, lets the player claim them plainly or multiplied after a video, and
 * grants them once. OnShow takes the model, fills the view and subscribes to its events. A claim,
 * a successful video and a close lead to AcquireAsync, whose single run starts the grants, waits
 * for the amounts to count up and plays the acquire animations. _rewards is the list that will be
 * paid, and _processedRewards keeps a reward from being granted twice. If the popup is destroyed
 * before the run is over, OnDestroy grants what has not been started.
 */
#include "game/economy/rewards/universal/UniversalRewardsPopup.h"

#include "engine/platform/Preferences.h"
#include "engine/ui/UiRect.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/display/CurrencyAnimationService.h"
#include "game/economy/rewards/NitroCharges.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/universal/UniversalRewardViews.h"
#include "game/economy/rewards/universal/UniversalRewardsCurrenciesPanel.h"
#include "game/economy/rewards/universal/UniversalRewardsParticles.h"
#include "game/economy/rewards/universal/UniversalRewardsPopupView.h"
#include "game/ui/icons/IconService.h"

namespace Vostrelin {

REGISTER_COMPONENT(UniversalRewardsPopup);

constexpr double UpdatedAmountPause = 0.3;

void UniversalRewardsPopup::Describe(Fields& f) {
    PopupController::Describe(f);
    f.Optional("_universalRewardsParticles", _universalRewardsParticles);
}

UniversalRewardsPopupView& UniversalRewardsPopup::View() const {
    return GetView<UniversalRewardsPopupView>();
}

void UniversalRewardsPopup::Setup(UniversalRewardsPopupModel model) {
    _model = std::move(model);
}

// Looks the reward up by its pointer, so two separate rewards of equal content are both granted.
bool UniversalRewardsPopup::IsProcessed(const RewardPtr& reward) const {
    return std::ranges::find(_processedRewards, reward) != _processedRewards.end();
}

Task<> UniversalRewardsPopup::OnShow(CancellationToken) {
    // A model given through Setup comes first; the scheduled one is taken only when there is none.
    if (!_model) _model = _rewardsService->TakeScheduledModel();
    if (!_model) {
        Log::Error("[UniversalRewardsPopup] Opened without a model");
        // Marked as acquired so that closing neither runs an acquisition nor grants in OnDestroy;
        // both would need the model.
        _isAcquired = true;
        Close();
        return {};
    }
    _rewards = _model->Rewards;
    UniversalRewardsPopupView& view = View();
    view.Construct(_iconService.Get(), _currencyService.Get());
    if (_model->ShowRV) {
        // The multiplied list is only prepared and shown here. It replaces _rewards once the video
        // has succeeded.
        _rewardsMultiplied = _model->VideoOffer();
        view.SetupRVReward(_rewardsMultiplied);
    }
    view.SetupViews(_rewards);
    view.SetRVPlacement(_model->Placement);
    view.SetUseRV(_model->ShowRV);
    view.SetupGrid();
    view.SetLines(_model->MainLine, _model->AdditionalLine);
    view.SetupItems(_model->ShowBox, _model->ShowRV);
    Subscribe();
    if (_universalRewardsParticles) _universalRewardsParticles->StartParticles();
    // Not awaited, so the popup's own show does not wait for the delay and the items' animations.
    ShowItemsAsync().Forget();
    return {};
}

Task<> UniversalRewardsPopup::ShowItemsAsync() {
    if ((co_await Delay(ShowRewardsDelay, DestroyToken()).Settled()).Failed() || IsDestroyed()) co_return;
    co_await View().ShowItemsAsync();
}

void UniversalRewardsPopup::Subscribe() {
    UniversalRewardsPopupView& view = View();
    view.ShowParticlesEvent.Subscribe(this, &UniversalRewardsPopup::PlayCurrencyParticles);
    view.UpdateRewardAfterSuccessfullRV.Subscribe(this, &UniversalRewardsPopup::UpdateRewardAfterSuccessfulRV);
    view.AcquireClicked.Subscribe(this, &UniversalRewardsPopup::OnAcquireClicked);
    _subscribed = true;
}

void UniversalRewardsPopup::Unsubscribe() {
    // Both OnHide and OnDestroy come through here; the flag makes the second call do nothing.
    if (!std::exchange(_subscribed, false)) return;
    UniversalRewardsPopupView& view = View();
    if (view.IsDestroyed()) return;
    view.ShowParticlesEvent.Unsubscribe(this);
    view.UpdateRewardAfterSuccessfullRV.Unsubscribe(this);
    view.AcquireClicked.Unsubscribe(this);
}

void UniversalRewardsPopup::PlayCurrencyParticles(UniversalCurrencyView& currencyView,
                                                  UniversalRewardsCurrencyPanel* currencyPanel) {
    if (!currencyPanel || !_currencyAnimationService) return;
    // The limit is applied to the double before the cast, so a huge amount cannot overflow the
    // int. An amount of 3 sends three particles if the limit allows, and 0.5 is cut to 0 and sends
    // none.
    const int count = static_cast<int>(std::min(currencyView.Amount(), double{MaxParticlesCount}));
    if (count <= 0) return;
    // The landing callback keeps a reference it can test, since the panel may be gone when the
    // flight ends.
    const Ref<UniversalRewardsCurrencyPanel> panel = currencyPanel;
    _currencyAnimationService
        ->AnimateCurrencyFlight(currencyView.GetCurrency(), panel->FlyTarget().GetNode(),
                                {.SpawnWorldPosition = currencyView.Rect().GetNode().Position(),
                                 .CustomParent = GetNode(),
                                 .ExactParticleCount = count},
                                [panel] {
                                    if (panel) panel->UpdateCurrencyView();
                                })
        .Forget();
}

void UniversalRewardsPopup::UpdateRewardAfterSuccessfulRV() {
    if (_isAcquiring || _isAcquired) return; // The first rewards were claimed while the video was starting.
    if (_model->ShowRV) {
        // Started before the acquisition, because it sets _updateAmountTask, which the acquisition
        // looks for. The lists are passed by value, so replacing _rewards on the next line does
        // not change what the count starts from.
        UpdateRewardsTo(_rewards, _rewardsMultiplied).Forget();
        _rewards = _rewardsMultiplied;
        _updatedWithRv = true;
    }
    AcquireAndCloseAsync().Forget();
}

Task<> UniversalRewardsPopup::UpdateRewardsTo(RewardList from, RewardList to) {
    std::vector<Task<>> updates;
    // Rewards are paired by their place in the two lists, and a pair counts up only when both
    // sides are currencies. The multiplied list therefore has to keep the order of the first.
    for (size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
        const auto* before = from[i] ? from[i]->As<CurrencyReward>() : nullptr;
        const auto* after = to[i] ? to[i]->As<CurrencyReward>() : nullptr;
        if (before && after) updates.push_back(SetUpdateTask(before->Currency, before->Amount, after->Amount));
    }
    co_await WhenAll(std::move(updates));
}

Task<> UniversalRewardsPopup::SetUpdateTask(Currency currency, double amount, double updatedAmount) {
    const CompletionSource<> done = _updateAmountTask.emplace();
    const CancellationToken alive = DestroyToken();
    // Both waits are settled, so a failed or cancelled one does not throw past TrySetResult and
    // leave the acquisition waiting.
    co_await View().UpdateViewAmount(currency, amount, updatedAmount).Settled();
    co_await Delay(UpdatedAmountPause, alive).Settled();
    done.TrySetResult();
}

Task<> UniversalRewardsPopup::AcquireAndCloseAsync() {
    co_await AcquireAsync();
    if (!IsDestroyed()) Close();
}

Task<> UniversalRewardsPopup::AcquireAsync() {
    if (_isAcquired) return {};
    // The run is kept and shared: a close during a claim waits for the same task and does not
    // start a second one.
    if (!_acquisition) _acquisition = RunAcquisitionAsync();
    return *_acquisition;
}

Task<> UniversalRewardsPopup::RunAcquisitionAsync() {
    _isAcquiring = true;
    const CancellationToken ct = DestroyToken();
    try {
        View().LockButtons();
        _analyticsService->TrySendEvent(
            "reward_popup_claimed",
            {{"rewardSource", _model->Source}, {"withRv", _updatedWithRv}, {"rvPlacement", _model->Placement}});
        RewardList ordered = _rewards;
        // Currencies move to the front with the order kept inside each group: item A, coins, item
        // B, rubies becomes coins, rubies, item A, item B. Null entries end up with the items.
        std::ranges::stable_partition(ordered,
                                      [](const RewardPtr& reward) { return reward && reward->As<CurrencyReward>(); });
        // Each reward is applied before the first wait, so the rewards of a Skipit land in the write that spends it;
        // the count-up and their shows come after.
        std::vector<Task<>> grants;
        for (const RewardPtr& reward : ordered)
            grants.push_back(GrantAsync(reward, ct));
        // Set only when a video raised the amounts; the acquire animations then wait until the
        // labels have reached the new values.
        if (_updateAmountTask) co_await _updateAmountTask->GetTask().WithCancellation(ct);
        for (Task<>& grant : grants)
            co_await grant;
        ct.ThrowIfCancelled();
        co_await View().AcquireItemsAsync();
        co_await Delay(AfterAcquireRewardsDelay, ct);
    } catch (const std::exception& error) {
        Report(error);
    }
    // Reached after an exception too, so a failed animation neither keeps the popup open nor has
    // OnDestroy go over the rewards again.
    _isAcquired = true;
    _isAcquiring = false;
}

/// A failure is reported here, so that it costs none of the other rewards.
Task<> UniversalRewardsPopup::GrantAsync(RewardPtr reward, CancellationToken ct) {
    if (!reward || IsProcessed(reward)) co_return;
    // Noted before the attempt, so a grant that fails or is still waiting is not started again by
    // OnDestroy.
    _processedRewards.push_back(reward);
    try {
        // With a caller that records it, the grant and the record land together: a kill between them would pay it
        // twice. Without one the grant saves as it goes.
        const std::function<void(const RewardPtr&)>& granted = _model->Granted;
        std::optional<Preferences::Batch> batch;
        if (granted) batch.emplace();
        if (const auto* money = reward->As<CurrencyReward>()) {
            Credit(*money);
            if (granted) granted(reward);
            if (batch) batch->Commit();
        } else {
            // A handler applies its reward before its first wait, so inside the batch.
            Task<> grant = _rewardService->AcquireReward(reward, ct, _model->Source, [granted, reward] {
                if (granted) granted(reward);
            });
            if (batch) batch->Commit();
            // The batch ends before the wait, so it does not stay open while the rest of the
            // handler runs.
            batch.reset();
            co_await grant;
        }
    } catch (const std::exception& error) {
        Report(error);
    }
}

void UniversalRewardsPopup::Credit(const CurrencyReward& reward) {
    // Nothing is credited for zero or less, yet the reward still counts as processed and the
    // caller's record is still made.
    if (reward.Amount <= 0) return;
    // Nitro is kept as whole charges by its own service, so the amount is rounded and does not go
    // to the currency balance.
    if (reward.Currency == Currency::Nitro) return _nitroService->AddCharges(RoundToInt(reward.Amount));
    _currencyService->Add(reward.Currency, reward.Amount, false,
                          _model->Source.empty() ? std::string(CurrencySource::Reward) : _model->Source);
}

void UniversalRewardsPopup::Report(const std::exception& error) {
    Log::Exception(error);
    _analyticsService->TrySendEvent(
        "universal_rewards_acquire_error",
        {{"exceptionMessage", error.what()}, {"rewardSource", _model ? _model->Source : ""}});
}

Task<> UniversalRewardsPopup::OnPreHide(CancellationToken) {
    // Closing without a claim still grants the rewards, and the popup stays up until the run is
    // over. If they were claimed already, this returns at once.
    co_await AcquireAsync();
    if (!IsDestroyed() && !View().IsDestroyed()) View().HidePanels().Forget();
}

Task<> UniversalRewardsPopup::OnHide(CancellationToken) {
    Unsubscribe();
    return {};
}

void UniversalRewardsPopup::OnDestroy() {
    Unsubscribe();
    if (_isAcquired || !_model) return;
    _isAcquired = true;
    // A run cut short by the destruction may have started some grants; GrantAsync skips those. The
    // empty token keeps the remaining ones from being tied to the popup's own cancellation, and
    // the loop goes over a copy of the list.
    for (const RewardPtr& reward : RewardList(_rewards))
        GrantAsync(reward, {}).Forget();
}

} // namespace Vostrelin
