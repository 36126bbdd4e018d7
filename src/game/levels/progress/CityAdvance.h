#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AnalyticsService;
class EconomyService;
class LevelDownloadCheck;
class LevelsDatabase;
class OfflineBlocker;
class OfflinePlay;
class OldCircleTeleportService;
class SaveController;
class UpgradeController;

/// Moves the progress record on from a completed city, unless that is the last one or the next cannot be loaded.
class CityAdvance {
public:
    CityAdvance(SaveController& save, LevelsDatabase& database, EconomyService& economy, UpgradeController& upgrades,
                OldCircleTeleportService& teleport, LevelDownloadCheck& downloads, OfflineBlocker& offlineBlocker,
                Lazy<OfflinePlay> offlinePlay, AnalyticsService& analytics)
        : _save(save), _database(database), _economy(economy), _upgrades(upgrades), _teleport(teleport),
          _downloads(downloads), _offlineBlocker(offlineBlocker), _offlinePlay(offlinePlay), _analytics(analytics) {}

    /// False when the player stays. The caller saves.
    bool LeaveCompletedCity(int city);
    /// Where leaving that city goes: the teleport of an old circle, else the city after it.
    int AdvanceTarget(int city) const;
    /// The player is offline, and the target is not on the device.
    bool HoldsAdvance(int target) const;
    /// Once for each hold, after a pause.
    void ShowPendingHoldMessage();

    /// Makes a record that was saved with a longer or shorter list of cities fit the present one.
    void RepairLastCity();

private:
    void UnlockLevel(int levelIndex);
    void StartNewEconomy(int economyIndex, int completedCity);
    float ResolveIncomeBaseForNextLevel(int completedCity) const;
    void Teleport(int from, int to);
    Task<> ShowHoldMessageAsync();
    void StayOnLastCityOfOldAdvance();
    void MoveFrontierPastPassedLastCity();

    SaveController& _save;
    LevelsDatabase& _database;
    EconomyService& _economy;
    UpgradeController& _upgrades;
    OldCircleTeleportService& _teleport;
    LevelDownloadCheck& _downloads;
    OfflineBlocker& _offlineBlocker;
    Lazy<OfflinePlay> _offlinePlay;
    AnalyticsService& _analytics;

    bool _holdMessagePending = false;
};

} // namespace Vostrelin
