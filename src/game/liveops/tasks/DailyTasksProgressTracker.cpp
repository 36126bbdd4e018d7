/*
 * Listens to game services and passes what counts to DailyTasksService as a task type and an
 * amount. The constructor makes the subscriptions and Dispose removes the same set. Handlers sort
 * out events that do not qualify, then go through Report, which applies the race and revisit rule
 * at the moment of the event.
 */
#include "game/liveops/tasks/DailyTasksProgressTracker.h"

#include "engine/core/MessageBus.h"
#include "game/ads/AdService.h"
#include "game/chests/BuffService.h"
#include "game/common/GameEvents.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/nitro/NitroService.h"
#include "game/levels/LevelController.h"
#include "game/levels/MultiplayerMode.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"

namespace Vostrelin {

DailyTasksProgressTracker::DailyTasksProgressTracker(DailyTasksService& tasks, GameEvents& gameEvents,
                                                     CurrencyService& currency, NitroService& nitro, BuffService& buffs,
                                                     LevelController& level, SwagBoxService& swag, PropsService& props,
                                                     UpgradeController& upgrades, MultiplayerMode& multiplayer,
                                                     AdService& ads, MessageBus& bus)
    : _tasks(tasks), _gameEvents(gameEvents), _currency(currency), _nitro(nitro), _buffs(buffs), _level(level),
      _swag(swag), _props(props), _upgrades(upgrades), _multiplayer(multiplayer), _ads(ads), _bus(bus) {
    _gameEvents.OnLevelCompleted.Subscribe(this, [this](int) { Report(DailyTaskType::CompleteCity); });
    _bus.On<PlayAttemptEnded>().Subscribe(this, [this](const PlayAttemptEnded&) { OnFlightEnded(); });
    _nitro.OnChargeUsed.Subscribe(this, [this] { Report(DailyTaskType::UseNitro); });
    _buffs.OnChestOpened.Subscribe(this, [this] { Report(DailyTaskType::OpenCoinChest); });
    // An ad that was shown without earning its reward does not count.
    _ads.RVShown.Subscribe(this, [this](bool rewarded, RVPlacement) {
        if (rewarded) Report(DailyTaskType::WatchAds);
    });
    // Boxes holding something already owned do not count. Unlocked props feed the same task type
    // below.
    _swag.OnBoxOpened.Subscribe(this, [this](const SwagBoxItemConfig&, bool isNew) {
        if (isNew) Report(DailyTaskType::FindNewSwagItem);
    });
    _props.OnPropUnlocked.Subscribe(this, [this](const std::string&) { Report(DailyTaskType::FindNewSwagItem); });
    _upgrades.OnUpgradeApplied.Subscribe(
        this, [this](const UpgradeTrackConfig& track, int, int) { OnUpgradeApplied(track); });
    _currency.OnCurrencyTransaction.Subscribe(this, &DailyTasksProgressTracker::OnCurrencyTransaction);
}

// The handlers capture this, so each subscription made in the constructor needs its match here;
// one left behind would call into a destroyed tracker.
void DailyTasksProgressTracker::Dispose() {
    _gameEvents.OnLevelCompleted.Unsubscribe(this);
    _bus.On<PlayAttemptEnded>().Unsubscribe(this);
    _nitro.OnChargeUsed.Unsubscribe(this);
    _buffs.OnChestOpened.Unsubscribe(this);
    _ads.RVShown.Unsubscribe(this);
    _swag.OnBoxOpened.Unsubscribe(this);
    _props.OnPropUnlocked.Unsubscribe(this);
    _upgrades.OnUpgradeApplied.Unsubscribe(this);
    _currency.OnCurrencyTransaction.Unsubscribe(this);
}

void DailyTasksProgressTracker::Report(DailyTaskType type, double amount) {
    // Either sign of a race is enough, the running mode or the kind of level.
    const bool race = _multiplayer.IsActive() || _level.IsMultiplayerLevel();
    if (!CountsProgress(race, _level.IsVisitingPassedCity())) return;
    _tasks.Report(type, amount);
}

void DailyTasksProgressTracker::OnFlightEnded() {
    // The distance is read from the level, not from the message, so the level must have stored it
    // before the message is sent. Zero reports nothing.
    if (const uint64_t metres = _level.LastPlainDistance(); metres != 0)
        Report(DailyTaskType::FlyDistance, static_cast<double>(metres));
}

void DailyTasksProgressTracker::OnUpgradeApplied(const UpgradeTrackConfig& track) {
    switch (track.category) {
    case UpgradeCategory::Slingshot: Report(DailyTaskType::UpgradeSlingshotCard); break;
    case UpgradeCategory::Pig: Report(DailyTaskType::UpgradePig); break;
    case UpgradeCategory::Income: Report(DailyTaskType::UpgradeIncomeCard); break;
    // Boost upgrades belong to no daily task.
    case UpgradeCategory::Boost: break;
    }
}

// Only spending counts, by the amount spent: paying 30 rubies adds 30, not 1. Food must also carry
// the FoodSpend source, so food that leaves the balance for another reason adds nothing.
void DailyTasksProgressTracker::OnCurrencyTransaction(const CurrencyTransaction& transaction) {
    if (transaction.IsEarned || transaction.Amount <= 0) return;
    if (transaction.Currency == Currency::Rubies)
        Report(DailyTaskType::SpendRubies, transaction.Amount);
    else if (transaction.Currency == Currency::Food && transaction.Source == CurrencySource::FoodSpend)
        Report(DailyTaskType::EatBurgers, transaction.Amount);
}

} // namespace Vostrelin
