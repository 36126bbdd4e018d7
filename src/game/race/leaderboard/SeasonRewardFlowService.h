#pragma once

#include "game/common/IService.h"
#include "game/race/leaderboard/RaceLeaderboard.h"

namespace Vostrelin {

class MultiplayerPopups;
class MultiplayerService;
class PopupService;
class RaceLeaderboardClient;
class RaceLeaderboardMaintenance;

/// When the lobby is ready, finds out whether a finished season owes the player a reward, and once the lobby has
/// stayed free for a moment opens the season board, where the player claims it. At most once per season in a run.
class SeasonRewardFlowService final : public IService {
public:
    static constexpr float LobbyFreeSettleSeconds = 0.5f;

    SeasonRewardFlowService(MultiplayerService& profile, RaceLeaderboardClient& client,
                            RaceLeaderboardMaintenance& maintenance, Lazy<PopupService> popupService,
                            Lazy<MultiplayerPopups> popups, Container& resolver)
        : _profile(profile), _client(client), _maintenance(maintenance), _popupService(popupService), _popups(popups),
          _resolver(resolver) {}

    void OnLobbyReady();
    bool RewardWaiting(const RaceLeaderboard& board) const;

private:
    Task<> CheckAsync();
    Task<> RunCheckAsync();

    MultiplayerService& _profile;
    RaceLeaderboardClient& _client;
    RaceLeaderboardMaintenance& _maintenance;
    Lazy<PopupService> _popupService;
    Lazy<MultiplayerPopups> _popups;
    Container& _resolver;
    bool _checking = false;
    bool _loadedThisLaunch = false;
    int _openedSeason = -1;
};

} // namespace Vostrelin
