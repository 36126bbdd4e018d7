/*
 * Declares the arguments and the controller of the leaderboard popup. BrowseAsync and
 * ShowFinishAsync are the ways in, and both pass the arguments through Setup before the popup is
 * shown. The controller's state counts list positions from 0 while ranks count from 1, so rank 7
 * sits at index 6. Several flags guard steps that must run once or must not overlap.
 */
#pragma once

#include "engine/ui/Sprite.h"
#include "game/analytics/AnalyticsParams.h"
#include "game/arena/ui/LevelLeaderboardPopupRules.h"
#include "game/levels/LevelFinishResult.h"
#include "game/ui/popups/PopupController.h"
#include "game/ui/widgets/RankBlocks.h"

namespace Vostrelin {

class AnalyticsService;
class LevelLeaderboardPopupView;
class LevelLeaderboardService;
class LevelsDatabase;
class MultiplayerService;
class PopupService;
class RateUsService;
class SaveController;

// Finish is filled by ShowFinishAsync and stays empty when browsing; the level is carried
// separately because both modes need it.
struct LevelLeaderboardPopupArgs {
    int Level = 0;
    LevelLeaderboardPopupMode Mode = LevelLeaderboardPopupMode::Browse;
    std::optional<LevelFinishResult> Finish;
};

/// A city's board of best times: after a finish, with its rank and a new best, or from the map. Rows are read in
/// blocks of 50 as the list scrolls, and a tap on the rank returns to the player's own row.
class LevelLeaderboardPopupController final : public PopupController {
public:
    static constexpr char LogTag[] = "[LevelLeaderboardPopup]";
    // Serves both as the pause before a failed block is asked for again and as the delay before
    // the single reread after a finish.
    static constexpr double RetrySeconds = 3;
    static constexpr char WaitingStatus[] = "Loading...";

    static Task<> BrowseAsync(PopupService& popups, int level, CancellationToken ct);
    static Task<> ShowFinishAsync(PopupService& popups, LevelFinishResult finish, CancellationToken ct);

    void Setup(LevelLeaderboardPopupArgs args) { _args = std::move(args); }
    bool IsFinish() const { return _args.Mode == LevelLeaderboardPopupMode::Finish; }

private:
    static Task<> OpenAsync(PopupService& popups, LevelLeaderboardPopupArgs args, CancellationToken ct);
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnPreHide(CancellationToken ct) override;
    void OnDestroy() override;

    Task<> LoadAsync(CancellationToken ct);
    void Show(const LevelBoard& board);
    void Store(const std::vector<LevelBoardRow>& rows);
    void ForgetOtherMeRows(int index);
    void MoveMeTo(int index, const LevelBoardRow& row);
    std::optional<LevelBoardRow> EntryAt(int index) const;
    void HandleRangeShown(int first, int last);
    void Request(int block);
    Task<> LoadBlockAsync(int block, CancellationToken ct);
    Task<> RetryLaterAsync(int block, CancellationToken ct);
    Task<> RereadAsync(CancellationToken ct);
    void HandleMeClicked();
    Task<> ReturnToMeAsync(int first, int last, CancellationToken ct);
    void StopLoading();
    void Report(const LevelBoard* board);
    void ReportClosed();
    void Send(std::string name, AnalyticsParams parameters);
    const LevelTimeRecord* Record() const;
    int SavedLastRank() const;
    std::string TimeText(const LevelBoard* board) const;
    Sprite Avatar(int iconIndex) const;
    LevelLeaderboardPopupView* View() const;
    // Drops the finish outside Finish mode, so the time and result lines of a browsed board cannot
    // come from a flight.
    std::optional<LevelFinishResult> ShownFinish() const { return IsFinish() ? _args.Finish : std::nullopt; }

    Injected<LevelLeaderboardService> _service{*this};
    Injected<LevelsDatabase> _levels{*this};
    Injected<SaveController> _saveController{*this};
    Injected<MultiplayerService> _multiplayer{*this};
    Injected<RateUsService> _rateUs{*this};
    Injected<AnalyticsService> _analytics{*this};

    LevelLeaderboardPopupArgs _args;
    RankBlocks<LevelBoardRow> _rows;
    // Blocks that lost an outdated row of the player. Store requests them again and empties the
    // set.
    std::set<int> _refetch;
    // The player's list index, or -1 while unknown. It can come from the board's rank before the
    // row itself is loaded.
    int _meIndex = -1;
    // Set once the first good board is on the view. Until then Store neither grows the list nor
    // requests blocks.
    bool _listShown = false;
    bool _returning = false;
    // Empty before OnShow and after OnDestroy, so code that can run at other times has to test it
    // before taking a token.
    std::optional<CancellationSource> _loadCts;
    // Completed by OnPostShow; LoadAsync waits on it before showing its board.
    CompletionSource<> _opened;
    bool _started = false;
    bool _reported = false;
    bool _closedReported = false;
    bool _closing = false;
    bool _reread = false;
    float _shownAt = 0;
    // The smallest rank that was on screen, with 0 for none yet, so the first range must replace
    // it rather than be compared with it.
    int _topRankSeen = 0;
    int _bottomRankSeen = 0;
    int _meClicks = 0;
};

} // namespace Vostrelin
