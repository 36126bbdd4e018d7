/*
 * Fills the rank badges of the chapter on screen and opens a city's leaderboard from them. Saved
 * ranks are drawn first, then a delayed request replaces them with the server's, after the flush
 * of pending times has ended. `_ranksLoad` holds the current request: starting another, hiding the
 * map or leaving the chapter cancels it. Failures are logged and leave the map usable.
 */
#include "engine/platform/Application.h"
#include "game/arena/LevelLeaderboardPopupController.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/levels/map/ChapterMapPopupView.h"

namespace Vostrelin {

/// Quick paging asks the server only about the chapter that it stops on.
constexpr float RanksRequestDelaySeconds = 0.4f;

// A missing service or a switch that cannot be read counts as off, so the map works without ranks.
bool ChapterMapPopupController::RanksShown() const {
    if (!_leaderboard) return false;
    try {
        return _leaderboard->Visible();
    } catch (const std::exception& error) {
        Log::Warning("[ChapterMap] Leaderboard switch not read: {}", error.what());
        return false;
    }
}

void ChapterMapPopupController::ShowRanks(int chapterIndex) {
    CancelRanks();
    if (!RanksShown()) return View().SetRanks(std::nullopt);
    ShowSavedRanks(chapterIndex);
    RefreshRanks(chapterIndex);
}

// The saved ranks come first and on their own: whatever they lack, the server is still asked.
void ChapterMapPopupController::ShowSavedRanks(int chapterIndex) {
    // Stays empty if reading fails. An empty table is still applied, which is not the same to the
    // view as `std::nullopt`, the sign that ranks are off.
    RankTable byLevel;
    try {
        byLevel = _leaderboard->CachedRanksForChapter(chapterIndex, _progress.progressLevel, _progress.looped);
    } catch (const std::exception& error) {
        Log::Warning("[ChapterMap] Saved ranks of world {} not read: {}", chapterIndex, error.what());
    }
    ApplyRanks(chapterIndex, byLevel);
}

void ChapterMapPopupController::RefreshRanks(int chapterIndex) {
    CancelRanks();
    if (!RanksShown()) return;
    _ranksLoad = CancellationSource::Linked({DestroyToken()});
    LoadRanksAsync(chapterIndex, _ranksLoad->Token()).Forget();
}

Task<> ChapterMapPopupController::LoadRanksAsync(int chapterIndex, CancellationToken ct) {
    try {
        co_await DelayRealtime(RanksRequestDelaySeconds, ct);
        View().SetRanksLoading(true);
        // Cancelling gives up this wait but not the flush, which runs under its own token.
        co_await _pendingTimesFlushed.WithCancellation(ct);
        const RankTable byLevel =
            co_await _leaderboard->RanksForChapterAsync(chapterIndex, _progress.progressLevel, _progress.looped, ct);
        // CancelRanks has already switched the loading sign off, and a newer load may have
        // switched it on again, so a cancelled load must not touch the view.
        if (ct.IsCancelled()) co_return;
        View().SetRanksLoading(false);
        ApplyRanks(chapterIndex, byLevel);
    } catch (const std::exception& error) {
        Log::Warning("[ChapterMap] Ranks of world {} not loaded: {}", chapterIndex, error.what());
        if (!ct.IsCancelled()) View().SetRanksLoading(false);
    }
}

// The source stays set after a load has finished; cancelling then merely clears it and the loading
// sign.
void ChapterMapPopupController::CancelRanks() {
    if (!_ranksLoad) return;
    _ranksLoad->Cancel();
    _ranksLoad.reset();
    View().SetRanksLoading(false);
}

void ChapterMapPopupController::ApplyRanks(int chapterIndex, const RankTable& byLevel) {
    // An answer for a chapter that is no longer on screen is dropped.
    if (chapterIndex != _browseChapter) return;
    const int cities = _levelsDatabase->GetChapter(chapterIndex) ? CityCountOf(chapterIndex) : 0;
    View().SetRanks(ChapterMapRules::RanksByCard(byLevel, _levelsDatabase->FirstLevelOfChapter(chapterIndex), cities));
}

// Ranks are asked for once the times of earlier flights are in, so this always ends normally. A quit stops the
// flush: what it has not sent stays queued for the next run.
Task<> ChapterMapPopupController::FlushPendingTimesAsync() {
    if (!_leaderboard) co_return;
    CancellationSource quitting;
    Application::Current().OnQuitting.Subscribe(this, [quitting]() mutable { quitting.Cancel(); });
    // `Settled` keeps a failure from throwing, so the quit handler is unsubscribed in that case
    // too.
    const Outcome<> flush = co_await _leaderboard->FlushPendingAsync(quitting.Token()).Settled();
    Application::Current().OnQuitting.Unsubscribe(this);
    if (flush.Failed()) Log::Warning("[ChapterMap] Flush of pending times failed: {}", ExceptionMessage(flush.Error()));
}

void ChapterMapPopupController::OnRankClicked(int cardIndex) {
    if (!TakesTaps() || !ChapterMapRules::BadgeOpensLeaderboard(_mode)) return;
    if (PlaysOffline()) return _offlinePlay->ShowFeatureLocked();
    OpenLeaderboardAsync(_levelsDatabase->FirstLevelOfChapter(_browseChapter) + cardIndex).Forget();
}

// The flag makes TakesTaps refuse taps on the map beneath. As the outcome is settled, a failed
// leaderboard clears it as well.
Task<> ChapterMapPopupController::OpenLeaderboardAsync(int level) {
    _leaderboardOpen = true;
    const Outcome<> board =
        co_await LevelLeaderboardPopupController::BrowseAsync(*_popupService, level, DestroyToken()).Settled();
    _leaderboardOpen = false;
    if (board.Failed())
        Log::Warning("[ChapterMap] Leaderboard of city {} failed: {}", level, ExceptionMessage(board.Error()));
    // Refreshes without clearing, so the ranks on screen stay until the new ones arrive. The wait
    // may have ended because the map was destroyed, hence the check.
    if (!IsDestroyed() && !IsClosing()) RefreshRanks(_browseChapter);
}

} // namespace Vostrelin
