#include "game/screens/lobby/UpgradeCoinsOffer.h"

#include "game/ads/RvCardsRewardCalculator.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/ads/IAdService.h"
#include "game/device/time/TimeService.h"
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
    _upgradeCoinsRvWidget->OnRvFinished.Subscribe(this, &UpgradeCoinsOffer::OnRvFinished);
}

void UpgradeCoinsOffer::Setup() {
    _upgrades->OnPigSet.Subscribe(this, &UpgradeCoinsOffer::Refresh);
    _time->OnSecondPassedOnce.Subscribe(this, &UpgradeCoinsOffer::UpdateGate);
    Refresh();
}

void UpgradeCoinsOffer::Teardown() {
    _upgrades->OnPigSet.Unsubscribe(this);
    _time->OnSecondPassedOnce.Unsubscribe(this);
    if (_upgradeCoinsRvWidget->GetNode().IsActiveSelf() && Window().BeginFreeze()) _save->SaveGame();
    _upgradeCoinsRvWidget->Hide();
}

UpgradeCoinsWindow UpgradeCoinsOffer::Window() const {
    return {_save->GameData(), _rvConfig->UpgradeCoins(), _time->GetCurrentTimeUtc()};
}

bool UpgradeCoinsOffer::IsLobbyUiFree() const {
    return !Services()->Resolve<TutorialService>().IsBusy() && !Services()->Resolve<PopupService>().IsBusy();
}

bool UpgradeCoinsOffer::IsAllowed() const {
    const UpgradeCoinsRvConfig& config = _rvConfig->UpgradeCoins();
    return config.Enabled && _levels->ProgressLevelIndex() >= config.FromLevel &&
           _levels->TotalFlights() >= config.FromAttempt && Services()->Resolve<IAdService>().CanShowRv() &&
           IsLobbyUiFree();
}

void UpgradeCoinsOffer::Refresh() {
    if (_upgradeCoinsRvWidget->GetNode().IsActiveSelf() || !IsAllowed()) return;
    UpgradeCoinsWindow window = Window();
    const auto showing = window.TryGetShowing(_levels->CurrentLevelIndex());
    if (!showing) return;
    const UpgradeCoinsRvConfig& config = _rvConfig->UpgradeCoins();
    const std::optional<double> reward = Services()->Resolve<RvCardsRewardCalculator>().TryCalculate(
        config.RewardFormula, UpgradeCoinsRvConfig::DefaultRewardFormula, config.UseBalance);
    if (!reward) return;

    _rewardAmount = *reward;
    _upgradeCoinsRvWidget->Show(*reward, showing->liveTimeSec, static_cast<float>(config.WidgetLiveTimeSec));
    _analytics->TrySendEvent(AnalyticsConstants::Events::Gameplay::TimeLimitedRvShown);
    if (showing->isFresh)
        window.Stamp(_levels->CurrentLevelIndex());
    else
        window.EndFreeze();
    _save->SaveGame();
}

void UpgradeCoinsOffer::UpdateGate() {
    if (!_upgradeCoinsRvWidget->GetNode().IsActiveSelf()) return Refresh();
    const bool free = IsLobbyUiFree();
    _upgradeCoinsRvWidget->SetPaused(!free);
    if (free ? Window().EndFreeze() : Window().BeginFreeze()) _save->SaveGame();
}

void UpgradeCoinsOffer::OnRvFinished(bool rewarded) {
    _upgradeCoinsRvWidget->PlayDisappear();
    Window().End();
    _save->SaveGame();
    if (!rewarded) return;
    _analytics->TrySendEvent(AnalyticsConstants::Events::Gameplay::TimeLimitedRvClaimed);
    Services()
        ->Resolve<CurrencyDisplayService>()
        .AddCurrencyVisualized(Currency::Coins, _rewardAmount,
                               {.SpawnWorldPosition = _upgradeCoinsRvWidget->CoinIconTransform()->Position()},
                               CurrencySource::UpgradeCoinsRv)
        .Forget();
}

} // namespace Vostrelin
