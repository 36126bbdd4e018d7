#include "game/arena/LevelLeaderboardPopupController.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/levels/map/ChapterMapPopupView.h"

namespace Vostrelin {

/// Quick paging asks the server only about the chapter that it stops on.
constexpr float RanksRequestDelaySeconds = 0.4f;

Task<> ChapterMapPopupController::ShowRanksAsync() {
    const CancellationToken ct = _ranksLoad.Restart(DestroyToken());
    if (!_leaderboard->Visible()) co_return View().SetRanks(std::nullopt);
    const int chapter = _browseChapter;
    try {
        ApplyRanks(_leaderboard->CachedRanksForChapter(chapter, _progress.progressLevel, _progress.looped));
        co_await DelayRealtime(RanksRequestDelaySeconds, ct);
        View().SetRanksLoading(true);
        const Outcome<> flush = co_await _pendingTimesFlushed.WithCancellation(ct).Settled();
        if (flush.Failed())
            Log::Warning("[ChapterMap] Flush of pending times failed: {}", ExceptionMessage(flush.Error()));
        const RankTable ranks =
            co_await _leaderboard->RanksForChapterAsync(chapter, _progress.progressLevel, _progress.looped, ct);
        if (!ct.IsCancelled()) ApplyRanks(ranks);
    } catch (const std::exception& error) {
        Log::Warning("[ChapterMap] Ranks of world {} not loaded: {}", chapter, error.what());
        if (!ct.IsCancelled()) View().SetRanksLoading(false);
    }
}

void ChapterMapPopupController::ApplyRanks(const RankTable& byLevel) {
    View().SetRanks(ChapterMapRules::RanksByCard(byLevel, _levelsDatabase->FirstLevelOfChapter(_browseChapter),
                                                 CityCountOf(_browseChapter)));
}

Task<> ChapterMapPopupController::OpenLeaderboardAsync(int cardIndex) {
    if (!TakesTaps()) co_return;
    if (PlaysOffline()) co_return _offlinePlay->ShowFeatureLocked();
    const int level = _levelsDatabase->FirstLevelOfChapter(_browseChapter) + cardIndex;
    _leaderboardOpen = true;
    const Outcome<> board =
        co_await LevelLeaderboardPopupController::BrowseAsync(*_popupService, level, DestroyToken()).Settled();
    _leaderboardOpen = false;
    if (board.Failed())
        Log::Warning("[ChapterMap] Leaderboard of city {} failed: {}", level, ExceptionMessage(board.Error()));
    if (!IsDestroyed() && !IsClosing()) ShowRanksAsync().Forget();
}

} // namespace Vostrelin
