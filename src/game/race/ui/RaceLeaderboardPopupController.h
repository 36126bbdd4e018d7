/*
 * Declares the controller that feeds RaceLeaderboardPopupView, with its board data, services and
 * progress flags kept together as members. Popup lifecycle overrides sit beside coroutines for
 * loading, claiming and retrying, most of which take a cancellation token. Rows, portraits and
 * reward pictures are looked up through small const functions whose shapes match the callbacks the
 * view accepts.
 */
#pragma once

#include "engine/ui/Sprite.h"
#include "game/economy/rewards/IReward.h"
#include "game/race/leaderboard/RaceLeaderboard.h"
#include "game/ui/popups/PopupController.h"
#include "game/ui/widgets/RankBlocks.h"

namespace Vostrelin {

class AnalyticsService;
class MultiplayerService;
class RaceLeaderboardClient;
class RaceLeaderboardPopupView;
class PopupService;
class RewardResolver;
class SeasonRewardKeeper;
struct SeasonRewardRow;

/// The season board: every racer of the season in one long list read in blocks of 50 as it scrolls, the player's own
/// row pinned below it, the season and its time left, what the places earn, and the claim of a finished season's
/// reward, which starts by itself once the popup has opened.
class RaceLeaderboardPopupController final : public PopupController {
public:
    static constexpr double RetrySeconds = 3;
    static constexpr int NewSeasonAttempts = 12;
    static constexpr double NewSeasonRetrySeconds = 10;

    RaceLeaderboardPopupView& View() const;

private:
    using BoardPtr = std::shared_ptr<RaceLeaderboard>;

    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnPreHide(CancellationToken ct) override;

    void StartLoading();
    Task<> LoadAsync(CancellationToken ct);
    void HandleClientChanged();
    void ShowPlayer(const RaceLeaderboard* board);
    void ShowSeasonReward(const RaceLeaderboard& board);
    bool RewardWaiting(const RaceLeaderboard& board) const;
    // This and AmountOf have the shapes of the view's RewardIcon and RewardAmount, the callbacks
    // SetSeasonInfo takes along with the reward rows.
    Sprite IconOf(const IReward& reward) const;
    std::string AmountOf(const IReward& reward) const;
    void HandleRewardClicked();
    Task<> AutoClaimAsync(CancellationToken ct);
    // Takes no token, unlike AutoClaimAsync, so a caller cannot pass it a cancellation.
    Task<> ClaimRewardAsync();
    Task<> WaitForNewSeasonAsync(int season, CancellationToken ct);
    void ReportOpened(const RaceLeaderboard* board, std::string_view result);
    void HandleMeClicked();
    Task<> ReturnToMeAsync(int me, int first, int last, CancellationToken ct);

    // Matches the view's EntryAt callback. Indices start at 0, and an empty result is not an
    // error: the view draws a placeholder row with the place index + 1, so index 50 without data
    // reads as place 51.
    std::optional<RaceLeaderboardEntry> EntryAt(int index) const;
    void Store(const std::vector<RaceLeaderboardEntry>& rows);
    void HandleRangeShown(int first, int last);
    void Request(int block);
    Task<> LoadBlockAsync(int block, CancellationToken ct);
    Task<> RetryLaterAsync(int block, CancellationToken ct);
    Sprite Portrait(int icon) const;
    const std::vector<SeasonRewardRow>& Rewards() const;

    Injected<MultiplayerService> _profile{*this};
    Injected<RaceLeaderboardClient> _client{*this};
    Injected<AnalyticsService> _analytics{*this};
    Injected<SeasonRewardKeeper> _keeper{*this};
    Injected<RewardResolver> _resolver{*this};
    Injected<PopupService> _popups{*this};

    RankBlocks<RaceLeaderboardEntry> _rows;
    BoardPtr _board;
    int _listVersion = 0;
    std::optional<RaceLeaderboardEntry> _listMe;
    bool _endedSeasonShown = false;
    // Empty until a source is put in, so check it before use.
    std::optional<CancellationSource> _cts;
    bool _returning = false;
    bool _claiming = false;
    bool _opened = false;
    int _autoClaimedSeason = -1;
    int _newSeasonAfter = -1;
    double _openedAt = 0;
    bool _reported = false;
};

} // namespace Vostrelin
