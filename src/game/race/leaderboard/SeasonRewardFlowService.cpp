/*
 * Checks for an unpaid season reward each time the lobby is ready and leads the player to the
 * board that pays it. CheckAsync keeps checks from overlapping and logs their failures, while
 * RunCheckAsync passes maintenance, board, reward and free lobby in that order and stops at the
 * first that fails.
 */
#include "game/race/leaderboard/SeasonRewardFlowService.h"

#include "game/race/MultiplayerService.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"
#include "game/race/leaderboard/RaceLeaderboardMaintenance.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/tutorial/LobbyFreeWait.h"

namespace Vostrelin {

void SeasonRewardFlowService::OnLobbyReady() {
    if (_checking || !_profile.IsAvailable()) return;
    CheckAsync().Forget();
}

bool SeasonRewardFlowService::RewardWaiting(const RaceLeaderboard& board) const {
    return board.RewardSeason >= 0 && board.RewardSeason != _client.ClaimedSeason() &&
           !SeasonRewardRow::For(_profile.Config().SeasonRewards, board.RewardRank).empty();
}

Task<> SeasonRewardFlowService::CheckAsync() {
    _checking = true;
    const ScopeExit done([this] { _checking = false; });
    try {
        co_await RunCheckAsync();
    } catch (const std::exception& error) {
        Log::Error("[SeasonReward] the check failed: {}", error.what());
    }
}

Task<> SeasonRewardFlowService::RunCheckAsync() {
    co_await _maintenance.RefreshAsync();
    if (_maintenance.IsOn()) co_return;
    RaceLeaderboardClient::BoardPtr board = _client.Last();
    const bool runOut =
        board && board->EndsInSeconds && board->ReceivedAt + *board->EndsInSeconds <= Time::RealtimeSinceStartup();
    // A board received at 100 s with 50 s left has run out from 150 s on. The launch flag is set
    // only once a board came, so a failed load is tried again at the next lobby.
    if (!_loadedThisLaunch || runOut) {
        if (runOut) _client.Invalidate();
        board = co_await _client.GetAsync();
        if (!board) co_return;
        _loadedThisLaunch = true;
    }
    if (!board || !RewardWaiting(*board) || board->RewardSeason == _openedSeason) co_return;
    if (!co_await LobbyFreeWait(_resolver, *_popupService).WaitAsync(LobbyFreeSettleSeconds)) co_return;
    // The wait may have outlasted a new board or a claim, so the reward is checked again on the
    // latest board.
    if (_client.Last()) board = _client.Last();
    if (!RewardWaiting(*board) || board->RewardSeason == _openedSeason) co_return;
    _openedSeason = board->RewardSeason;
    _popups->ShowLeaderboard();
}

} // namespace Vostrelin
