#pragma once

#include "engine/content/ContentHandle.h"
#include "game/common/Game.h"
#include "game/levels/LevelIdentity.h"

namespace Vostrelin {

class LevelBundleCache;
class LevelsDatabase;
class OfflineBlocker;
class PopupService;
class RemoteLoadRetry;
class SaveController;
class TournamentMode;

/// Brings a map's content onto the device, and clears away that of the others.
class LevelDownloader {
public:
    LevelDownloader(LevelsDatabase& database, TournamentMode& tournament, SaveController& save, RemoteLoadRetry& retry,
                    LevelBundleCache& cache, OfflineBlocker& offlineBlocker, PopupService& popups)
        : _database(database), _tournament(tournament), _save(save), _retry(retry), _cache(cache),
          _offlineBlocker(offlineBlocker), _popups(popups) {}

    /// Never gives up: between series of attempts it tells the player, or waits for the network.
    Task<ContentHandle> FetchAsync(const LevelIdentity& level);
    /// The key of the map's content.
    std::string KeyOf(const LevelIdentity& level) const;
    /// Keeps the loaded map, the player's city and the frontier.
    void TrimCache(const std::string& loadedKey);

private:
    Task<> ShowConnectionErrorAsync();

    LevelsDatabase& _database;
    TournamentMode& _tournament;
    SaveController& _save;
    RemoteLoadRetry& _retry;
    LevelBundleCache& _cache;
    OfflineBlocker& _offlineBlocker;
    PopupService& _popups;
};

} // namespace Vostrelin
