#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"
#include "game/tutorial/LobbyFreeWait.h"

namespace Vostrelin {

class ArenaLeagueService;
class FragmentService;
class LevelController;
class PopupHandle;
class PopupService;

/// Puts the arena's lobby widget up once the leagues have unlocked.
class ArenaLeaguesFeatureGate final : public IService {
public:
    ArenaLeaguesFeatureGate(ArenaLeagueService& leagues, FragmentService& fragments);
    Task<> PostInitialize(CancellationToken ct) override;
    void RegisterFragment();

private:
    ArenaLeagueService& _leagues;
    FragmentService& _fragments;
};

/// Opens the arena screen when asked, and by itself in a free lobby when the last season left something to show.
class ArenaLeaguesFlowService final : public IService {
public:
    static constexpr float LobbyFreeSettleSeconds = 0.5f;

    ArenaLeaguesFlowService(ArenaLeagueService& leagues, PopupService& popups, Lazy<LevelController> levels,
                            Container& resolver)
        : _leagues(leagues), _popups(popups), _levels(levels), _resolver(resolver), _lobby(resolver, popups) {}

    Task<> PostInitialize(CancellationToken ct) override;

    bool IsInLobby();
    bool IsLobbyFree();
    bool IsScreenScheduledOrOpened() const { return _screenScheduledOrOpened; }
    /// Rewards, a league change or a new season's message wait.
    bool NeedsAutoOpen() const;
    void OnLobbyReady();
    void ForceOpen();
    void TryAutoOpen();

private:
    void OpenScreen();
    void HandleSeasonEvent();
    Task<> RunWhenLobbyFreeAsync();
    Task<> WatchClosedAsync(PopupHandle handle);

    ArenaLeagueService& _leagues;
    PopupService& _popups;
    Lazy<LevelController> _levels;
    Container& _resolver;
    LobbyFreeWait _lobby;
    bool _lobbyCheckQueued = false;
    bool _screenScheduledOrOpened = false;
};

} // namespace Vostrelin
