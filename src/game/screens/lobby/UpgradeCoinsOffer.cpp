/*
 * Runs the lobby's timed coin offer. While the widget is hidden, each second and each upgrade
 * tries to open it; while it is visible, each second pauses or resumes it as the lobby gets busy
 * or free. UpgradeCoinsWindow keeps the times in the saved record, and the changes it makes are
 * saved from here. When the video ends, the window is closed, and a reward pays the amount fixed
 * at the showing.
 */
#include "game/screens/lobby/UpgradeCoinsOffer.h"

#include "game/ads/RvCardsRewardCalculator.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/ads/IAdService.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/UpgradeCoinsRvWidget.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/LevelController.h"
#include "game/saving/SaveController.h"
#include "game/screens/lobby/UpgradeCoinsWindow.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(UpgradeCoinsOffer);

void UpgradeCoinsOffer::Describe(Fields& f) {
    f("_upgradeCoinsRvWidget", _upgradeCoinsRvWidget);
}

void UpgradeCoinsOffer::Construct() {
    _upgradeCoinsRvWidget->Hide();
    // Subscribed here and not in setup, so repeated setups and teardowns leave this handler alone.
    _upgradeCoinsRvWidget->OnRvFinished.Subscribe(this, &UpgradeCoinsOffer::OnUpgradeCoinsRvFinished);
}

void UpgradeCoinsOffer::SetupUpgradeCoinsRv() {
    _upgrades->OnPigSet.Subscribe(this, &UpgradeCoinsOffer::RefreshUpgradeCoinsRv);
    _time->OnSecondPassedOnce.Subscribe(this, &UpgradeCoinsOffer::UpdateUpgradeCoinsRvGate);
    RefreshUpgradeCoinsRv();
}

void UpgradeCoinsOffer::TeardownUpgradeCoinsRv() {
    _upgrades->OnPigSet.Unsubscribe(this);
    _time->OnSecondPassedOnce.Unsubscribe(this);
    // The widget's visibility tells that a showing is running, so Hide has to come afterwards. The
    // saved freeze keeps the time away from counting: an offer left with 40 seconds has 40 on
    // return to the same city.
    if (_upgradeCoinsRvWidget->GetNode().IsActiveSelf() && Window().BeginUpgradeCoinsRvFreeze()) _save->SaveGame();
    _upgradeCoinsRvWidget->Hide();
}

UpgradeCoinsWindow UpgradeCoinsOffer::Window() const {
    // Built anew for each use, since a window judges by the one moment it is given; all instances
    // work on the same saved record.
    return {_save->GameData(), _rvConfig->UpgradeCoins(), _time->GetCurrentTimeUtc()};
}

bool UpgradeCoinsOffer::IsLobbyUiFree() const {
    return !Services()->Resolve<TutorialService>().IsBusy() && !Services()->Resolve<PopupService>().IsBusy();
}

bool UpgradeCoinsOffer::ShouldShowUpgradeCoinsRv() const {
    const UpgradeCoinsRvConfig& config = _rvConfig->UpgradeCoins();
    return _rvConfig->HasUpgradeCoins() && config.Enabled && _levels->ProgressLevelIndex() >= config.FromLevel &&
           _levels->TotalFlights() >= config.FromAttempt && Services()->Resolve<IAdService>().CanShowRv() &&
           IsLobbyUiFree();
}

std::optional<double> UpgradeCoinsOffer::TryGetUpgradeCoinsRvReward() const {
    const UpgradeCoinsRvConfig& config = _rvConfig->UpgradeCoins();
    return Services()->Resolve<RvCardsRewardCalculator>().TryCalculate(
        config.RewardFormula, UpgradeCoinsRvConfig::DefaultRewardFormula, config.UseBalance);
}

void UpgradeCoinsOffer::RefreshUpgradeCoinsRv() {
    // Showing a visible offer again would replace its amount and restart its countdown.
    if (_upgradeCoinsRvWidget->GetNode().IsActiveSelf()) return;
    const std::optional<double> reward = TryGetUpgradeCoinsRvReward();
    if (!reward || !ShouldShowUpgradeCoinsRv()) return;
    UpgradeCoinsWindow window = Window();
    // Asked last, because it may wipe an old window from the record. Were a later check to refuse
    // the offer, that change would go unsaved.
    const auto showing = window.TryGetShowWindow(_levels->CurrentLevelIndex());
    if (!showing) return;
    // Kept so that the payout equals the amount shown, even if upgrades change the calculation
    // meanwhile.
    _upgradeCoinsRvRewardAmount = *reward;
    _upgradeCoinsRvWidget->Show(*reward, showing->liveTimeSec,
                                static_cast<float>(_rvConfig->UpgradeCoins().WidgetLiveTimeSec));
    // A resumed window may still be frozen from the last teardown; ending the freeze lets its time
    // run on from where it stopped.
    window.EndUpgradeCoinsRvFreeze();
    _analytics->TrySendEvent(AnalyticsConstants::Events::Gameplay::TimeLimitedRvShown);
    // A resumed window keeps its old stamp; a new one would grant the full live time at every
    // visit.
    if (showing->isFresh) window.StampUpgradeCoinsRvCooldown(_levels->CurrentLevelIndex());
    _save->SaveGame();
}

void UpgradeCoinsOffer::UpdateUpgradeCoinsRvGate() {
    if (!_upgradeCoinsRvWidget->GetNode().IsActiveSelf()) return RefreshUpgradeCoinsRv();
    const bool free = IsLobbyUiFree();
    _upgradeCoinsRvWidget->SetPaused(!free);
    // Both calls report whether the record changed, so the save happens at the turn between free
    // and busy and not every second.
    if (free ? Window().EndUpgradeCoinsRvFreeze() : Window().BeginUpgradeCoinsRvFreeze()) _save->SaveGame();
}

void UpgradeCoinsOffer::OnUpgradeCoinsRvFinished(bool rewarded) {
    _upgradeCoinsRvWidget->PlayDisappear();
    // Done before the reward is looked at, so a showing that ends without one starts the cooldown
    // too.
    Window().EndUpgradeCoinsRvDisplayWindow();
    _save->SaveGame();
    if (!rewarded) return;
    _analytics->TrySendEvent(AnalyticsConstants::Events::Gameplay::TimeLimitedRvClaimed);
    // The coins fly from the widget's coin to the counter, or are simply credited without one.
    if (const Ref<Node> coin = _upgradeCoinsRvWidget->CoinIconTransform()) {
        Services()
            ->Resolve<CurrencyDisplayService>()
            .AddCurrencyVisualized(Currency::Coins, _upgradeCoinsRvRewardAmount,
                                   {.SpawnWorldPosition = coin->Position()}, CurrencySource::UpgradeCoinsRv)
            .Forget();
        return;
    }
    Services()->Resolve<CurrencyService>().Add(Currency::Coins, _upgradeCoinsRvRewardAmount, false,
                                               CurrencySource::UpgradeCoinsRv);
}

} // namespace Vostrelin
