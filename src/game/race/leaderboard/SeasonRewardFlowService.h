#pragma once

#include "game/boot/IService.h"
#include "game/race/leaderboard/RaceLeaderboard.h"

namespace Vostrelin {

class GameStateMachine;
class MultiplayerPopups;
class MultiplayerService;
class PopupService;
class RaceLeaderboardClient;
class RaceLeaderboardMaintenance;
class TutorialService;

/// When the lobby is ready, finds out whether a finished season owes the player a reward, and once the lobby has
/// stayed free for a moment opens the season board, where the player claims it. At most once per season in a run.
class SeasonRewardFlowService final : public IService {
public:
    static constexpr double LobbyFreeSettleSeconds = 0.5;

    SeasonRewardFlowService(MultiplayerService& profile, RaceLeaderboardClient& client,
                            RaceLeaderboardMaintenance& maintenance, Lazy<PopupService> popupService,
                            Lazy<MultiplayerPopups> popups, Lazy<GameStateMachine> stateMachine,
                            Lazy<TutorialService> tutorials)
        : _profile(profile), _client(client), _maintenance(maintenance), _popupService(popupService), _popups(popups),
          _stateMachine(stateMachine), _tutorials(tutorials) {}

    void OnLobbyReady();
    bool RewardWaiting(const RaceLeaderboard& board) const;
    bool IsInLobby() const;
    bool IsLobbyFree() const;

private:
    Task<> CheckAsync();
    Task<> RunCheckAsync();
    Task<bool> WaitForLobbyFreeAsync();

    MultiplayerService& _profile;
    RaceLeaderboardClient& _client;
    RaceLeaderboardMaintenance& _maintenance;
    Lazy<PopupService> _popupService;
    Lazy<MultiplayerPopups> _popups;
    Lazy<GameStateMachine> _stateMachine;
    Lazy<TutorialService> _tutorials;
    bool _checking = false;
    bool _loadedThisLaunch = false;
    int _openedSeason = -1;
};

} // namespace Vostrelin
