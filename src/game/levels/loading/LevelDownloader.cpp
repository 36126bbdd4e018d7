/*
 * Turns a level's identity into a content key, fetches that content through the retry helper, and
 * trims the cache around a loaded map. The helper receives a callback that waits for the network
 * or shows an error popup.
 */
#include "game/levels/loading/LevelDownloader.h"

#include "game/common/TournamentMode.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/loading/LevelBundleCache.h"
#include "game/levels/loading/RemoteLoadRetry.h"
#include "game/saving/SaveController.h"
#include "game/ui/popups/ErrorPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

Task<ContentHandle> LevelDownloader::FetchAsync(const LevelIdentity& level) {
    const auto tellPlayer = [this] { return ShowConnectionErrorAsync(); };
    const std::string what = level.multiplayer  ? "multiplayer map"
                             : level.tournament ? "tournament map"
                                                : fmt::format("level {}", level.index);
    return _retry.RunAsync(what, KeyOf(level), tellPlayer);
}

std::string LevelDownloader::KeyOf(const LevelIdentity& level) const {
    // Multiplayer is tested before tournament, as in FetchAsync, so the label and the key describe
    // the same map. A bad index or an absent tournament map throws here.
    if (level.multiplayer) return _database.Levels().at(level.raceMap);
    if (level.tournament) return _tournament.MapKey().value();
    return _database.Levels().at(level.index);
}

Task<> LevelDownloader::ShowConnectionErrorAsync() {
    if (_offlineBlocker.IsOffline()) {
        // While offline, waiting for the connection replaces the popup.
        co_await _offlineBlocker.WaitUntilOnlineAsync();
        co_return;
    }
    const auto [handle, popup] = _popups.PrepareModal<ErrorPopupController>(PopupShowData().OnPreloaderCanvas());
    if (_offlineBlocker.PlaysOffline())
        popup->Configure("Oops", "Internet connection is needed to download resources.", "Retry");
    else
        popup->Configure("Oops", "Connection issue occured.", "Ok");
    co_await _popups.OpenPreparedModal(popup);
    // Finishes only once the player has closed the popup.
    co_await handle.Closed();
}

void LevelDownloader::TrimCache(const std::string& loadedKey) {
    std::vector<std::string> all = _database.Levels();
    // The tournament map lies outside the city list, so it must be added to become clearable; it
    // stays only if it is the loaded one.
    if (const auto tournamentMap = _tournament.MapKey()) all.push_back(*tournamentMap);

    std::vector<std::string> kept{loadedKey};
    // Either index may lie outside the list, and both may name the same city; the cache merges
    // repeats.
    for (const int city : {_save.GameData().currentLevel, _save.GameData().ProgressLevel()})
        if (_database.HasLevel(city)) kept.push_back(_database.Levels()[city]);
    _cache.KeepOnly(kept, all);
}

} // namespace Vostrelin
