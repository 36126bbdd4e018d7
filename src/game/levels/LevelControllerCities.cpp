/*
 * Moves the save between cities, either onward after a completion or to one the player picked.
 * Both routes file the loaded city's wallet, change the save's indices, and then save and announce
 * through `AnnounceCityChange`; the map itself changes only at a later load. A pick made after a
 * replay is first recorded in the save, and `ApplyPendingCityChoice` later carries it out, keeps
 * it or drops it.
 */
#include "game/analytics/AnalyticsService.h"
#include "game/config/FeaturesUnlockRemoteConfig.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/progress/CityAdvance.h"
#include "game/levels/progress/CityWallets.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

class LobbyState;

namespace {

/// A stuck transition must not hold a switch for ever.
constexpr int MaxTransitionFrames = 600;

} // namespace

// Files the wallet under the loaded city, not under the save's current one, which may already
// differ. A tournament or multiplayer map has no city to file it under, so nothing is stored.
void LevelController::SaveActiveCity() {
    if (SinglePlayerMapLoaded()) _wallets->Snapshot(LoadedLevelIndex());
}

void LevelController::AdvanceToNextCity() {
    SaveActiveCity();
    // A city that the player stays on is built anew, and so takes flights again.
    if (!_advance->LeaveCompletedCity(LoadedLevelIndex())) _reloadCurrentCity = true;
    AnnounceCityChange();
}

// Saves before raising the event, so listeners see indices that have already moved. During a
// completion this save falls inside the flight's batch.
void LevelController::AnnounceCityChange() {
    Save();
    OnLevelChanged.Raise(CurrentLevelIndex());
    _analytics.SetCurrentLevel(CurrentLevelIndex());
}

// Without a config the feature is off. It is judged by the frontier and the total of flights, so a
// visit to an early city does not lock it again.
bool LevelController::CityRevisitEnabled() const {
    const auto config = _remoteConfig.TryGetRemoteConfig<FeaturesUnlockRemoteConfig>(RemoteConfigKeys::FeatureUnlock);
    return config && config->IsUnlocked(Feature::CityRevisit, ProgressLevelIndex(), TotalFlights());
}

bool LevelController::CanSwitchToCity(int cityIndex) const {
    if (!_database.HasLevel(cityIndex) || cityIndex == CurrentLevelIndex()) return false;
    if (IsSpecialModeActive() || !CityRevisitEnabled()) return false;
    // The frontier needs no unlock flag. With the save on city 2 and the frontier at 5, city 5 is
    // accepted, city 3 needs its flag, and city 2 was refused above.
    return cityIndex == GameData().frontierLevel || IsLevelUnlocked(cityIndex);
}

void LevelController::PrepareCitySwitch(int cityIndex) {
    // Drops an older pick first, or the next lobby load could override this switch with it.
    GameData().ClearPendingCityChoice();
    SaveActiveCity();
    CityEntry::SwitchTo(GameData(), cityIndex, _database.LevelCount());
    AnnounceCityChange();
}

Task<> LevelController::SwitchToCityAsync(int cityIndex, GameStateMachine& stateMachine, CancellationToken ct) {
    if (IsSwitchingCity() || !CanSwitchToCity(cityIndex)) co_return;
    _switchingCity = true;
    // Runs on every way out, including a cancelled wait or a state change that throws; a flag left
    // set would block all later switches.
    ScopeExit switched([this] { _switchingCity = false; });

    // The save moves before the wait, so a cancellation below leaves it on the new city.
    PrepareCitySwitch(cityIndex);
    for (int frame = 0; stateMachine.IsTransitioning() && frame < MaxTransitionFrames; ++frame)
        co_await NextFrame(ct);
    co_await stateMachine.ChangeStateAsync<LobbyState>();
    Log::Info("[CitySwitch] city {}, economy {}, frontier {}", cityIndex, EconomyLevelIndex(),
              GameData().frontierLevel);
}

void LevelController::SelectCityAfterReplay(int cityIndex) {
    if (!SinglePlayerMapLoaded()) {
        Log::Warning("[CitySwitch] SelectCityAfterReplay({}) with a tournament or race map loaded: ignored.",
                     cityIndex);
        return;
    }
    RazUvorOziz& data = GameData();
    if (!CityEntry::RecordCityChoice(data, cityIndex, CanSwitchToCity(cityIndex)))
        Log::Warning("[CitySwitch] City {} can not be switched to after a replay: staying on {}.", cityIndex,
                     data.currentLevel);
    Save();
    if (data.HasPendingCityChoice())
        Log::Info("[CitySwitch] after replay: picked {} -> city {} when the lobby loads", cityIndex,
                  CityEntry::PendingChoiceTarget(data));
    else
        Log::Info("[CitySwitch] after replay: picked {} -> staying on city {}", cityIndex, data.currentLevel);
}

void LevelController::ApplyPendingCityChoice() {
    using enum PendingCityChoiceAction;
    RazUvorOziz& data = GameData();
    const PendingCityChoiceAction action = CityEntry::PendingChoice(data, LoadedLevelIndex(), IsSpecialModeActive());
    // Both outcomes leave the save alone; a kept pick waits for a later call.
    if (action == None || action == Keep) return;

    // Read before the clear, which removes the pick it is worked out from.
    const int target = CityEntry::PendingChoiceTarget(data);
    data.ClearPendingCityChoice();
    if (action == SnapshotThenSwitch) _wallets->SnapshotVisitedCityAtStart(LoadedLevelIndex());

    if (action == Clear) {
        Log::Info("[CitySwitch] Pick of city {} after a replay dropped: nothing to switch on city {}.", target,
                  data.currentLevel);
        // Only `PrepareCitySwitch` saves by itself. The other branches must write the cleared
        // pick, or it would return after a restart.
        Save();
    } else if (target == data.frontierLevel || CanSwitchToCity(target)) {
        // The frontier gets here without `CanSwitchToCity`, so a visitor can return to it even if
        // revisiting has been turned off since the pick.
        PrepareCitySwitch(target);
        Log::Info("[CitySwitch] after replay, in the lobby: city {}, economy {}, frontier {}", data.currentLevel,
                  data.economyLevelIndex, data.frontierLevel);
    } else {
        Log::Warning("[CitySwitch] Pick of city {} after a replay can not be applied: staying on {}.", target,
                     data.currentLevel);
        Save();
    }
}

} // namespace Vostrelin
