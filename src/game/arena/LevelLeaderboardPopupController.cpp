/*
 * Shows one level's leaderboard and keeps its list filled while the player scrolls. OnShow puts
 * placeholders on the view and starts LoadAsync at once, but the loaded board reaches the screen
 * only after OnPostShow has completed _opened. From then on, scrolling asks for blocks through
 * Request and LoadBlockAsync, and arriving rows go through Store, which also tracks where the
 * player's own row stands. The background tasks share the token of _loadCts, which StopLoading
 * cancels, so closing the popup ends them. The opening and the closing are reported to analytics
 * at most once per popup.
 */
#include "game/arena/LevelLeaderboardPopupController.h"

#include "engine/core/Time.h"
#include "game/analytics/AnalyticsService.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/arena/ui/LevelLeaderboardPopupView.h"
#include "game/device/review/RateUsService.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/race/MultiplayerService.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(LevelLeaderboardPopupController);

namespace Rules = LevelLeaderboardPopupRules;

Task<> LevelLeaderboardPopupController::OpenAsync(PopupService& popups, LevelLeaderboardPopupArgs args,
                                                  CancellationToken ct) {
    // Setup has to run between preparing and opening, because OnShow already reads _args for the
    // title, the mode and the load. The returned task ends when the popup is closed or the token
    // is cancelled.
    const auto [handle, popup] = popups.PrepareModal<LevelLeaderboardPopupController>();
    popup->Setup(std::move(args));
    co_await popups.OpenPreparedModal(popup, ct, true);
    co_await handle.Closed().WithCancellation(ct);
}

Task<> LevelLeaderboardPopupController::BrowseAsync(PopupService& popups, int level, CancellationToken ct) {
    return OpenAsync(popups, {.Level = level, .Mode = LevelLeaderboardPopupMode::Browse}, ct);
}

Task<> LevelLeaderboardPopupController::ShowFinishAsync(PopupService& popups, LevelFinishResult finish,
                                                        CancellationToken ct) {
    return OpenAsync(popups, {.Level = finish.Level, .Mode = LevelLeaderboardPopupMode::Finish, .Finish = finish}, ct);
}

LevelLeaderboardPopupView* LevelLeaderboardPopupController::View() const {
    return GetNode().GetInChildren<LevelLeaderboardPopupView>(Search::IncludeInactive);
}

const LevelTimeRecord* LevelLeaderboardPopupController::Record() const {
    return _saveController->GameData().FindLevelTime(_args.Level);
}

// A stale record counts as having no rank, so 0 comes back as it does when there is no record. The
// value can be negative: the service saves a place beyond the board's size limit as minus that
// limit.
int LevelLeaderboardPopupController::SavedLastRank() const {
    const LevelTimeRecord* record = Record();
    return record && !record->stale ? record->lastRank : 0;
}

std::string LevelLeaderboardPopupController::TimeText(const LevelBoard* board) const {
    return Rules::TimeLabel(Rules::ShownTimeMs(_args.Mode, ShownFinish(), Record(), board));
}

Sprite LevelLeaderboardPopupController::Avatar(int iconIndex) const {
    return _multiplayer->Icon(iconIndex);
}

Task<> LevelLeaderboardPopupController::OnShow(CancellationToken) {
    LevelLeaderboardPopupView* view = View();
    if (!view) {
        Log::Error("{} The popup has no LevelLeaderboardPopupView.", LogTag);
        co_return;
    }
    const auto finish = ShownFinish();
    view->SetTitle(_levels->DisplayNameOf(_args.Level));
    view->SetMode(_args.Mode);
    view->SetNewBest(Rules::ShowsNewBest(_args.Mode, finish));
    // The finish is dereferenced here without a check, so ShowsResultLines may return true only
    // when the finish has a value.
    if (Rules::ShowsResultLines(_args.Mode, finish))
        view->SetResultLines(Rules::CurrentResultLine(finish->FlightMs), Rules::BestResultLine(finish->BestMs));
    else
        view->SetResultLines(std::nullopt, std::nullopt);
    view->SetRank(Rules::LoadingRank, TimeText(nullptr), false);
    view->SetStatus("");
    view->ShowList(
        0, 0, -1, [this](int index) { return EntryAt(index); }, [this](int icon) { return Avatar(icon); }, false);
    // The first tap sets _closing and later taps return early, so a double tap cannot call Close
    // twice while the popup is going away.
    view->ContinueClicked.Subscribe(this, [this] {
        if (std::exchange(_closing, true)) return;
        Close();
    });
    view->RangeShown.Subscribe(this, [this](int first, int last) { HandleRangeShown(first, last); });
    view->MeClicked.Subscribe(this, [this] { HandleMeClicked(); });
    _started = true;
    _shownAt = Time::UnscaledNow();
    // The source is linked to the destroy token, so the loading tasks stop both on StopLoading and
    // when the node is destroyed. It must exist before LoadAsync starts and before Request is
    // called, since both take their token from it.
    _loadCts = CancellationSource::Linked({DestroyToken()});
    LoadAsync(_loadCts->Token()).Forget();
}

Task<> LevelLeaderboardPopupController::OnPostShow(CancellationToken) {
    // The rating hook may throw, and the exception is swallowed on purpose: _opened must be
    // completed afterwards, or LoadAsync would wait for it until the popup closes and the board
    // would never appear.
    if (IsFinish()) try {
            _rateUs->OnFlightResultShown();
        } catch (const std::exception& error) {
            Log::Warning("{} Rate us hook failed: {}", LogTag, error.what());
        }
    _opened.TrySetResult();
    return {};
}

Task<> LevelLeaderboardPopupController::LoadAsync(CancellationToken ct) {
    // The finish's submission belongs to the game, not to the popup: closing it never cancels the send.
    Task<LevelBoard> asked = IsFinish() ? _service->FinishBoardAsync(_args.Level, {}).WithCancellation(ct)
                                        : _service->GetBoardAsync(_args.Level, ct);
    const auto loaded = co_await asked.Settled();
    if (loaded.WasCancelled()) co_return;
    // A load that threw is turned into a failed board, so Show and Report below have a single path
    // for success and failure. A cancelled load has already left without showing or reporting
    // anything.
    LevelBoard board =
        loaded.Succeeded() ? loaded.Value() : LevelBoard::Failed(LevelBoard::ErrorBadAnswer, _args.Level);
    if (loaded.Failed()) Log::Warning("{} Board of city {} failed: {}", LogTag, _args.Level, loaded.Message());
    if (ct.IsCancelled()) co_return;
    // The answer may arrive while the popup is still opening. Waiting for _opened keeps the list
    // from being built before then, and the checks after it are needed because the popup can close
    // during this wait.
    if (!(co_await _opened.GetTask().WithCancellation(ct).Settled()).Succeeded()) co_return;
    if (ct.IsCancelled() || !View()) co_return;
    Show(board);
    Report(&board);
}

// Puts the first answer on the view. A failed board changes just the rank, time and status lines
// and leaves the list hidden, so _listShown stays false and scrolling or taps on the rank do
// nothing.
void LevelLeaderboardPopupController::Show(const LevelBoard& board) {
    LevelLeaderboardPopupView& view = *View();
    const Rules::RankShown shown = Rules::Rank(&board, SavedLastRank());
    view.SetRank(shown.Text, TimeText(&board), board.Ok && !board.OutdatedBuild);
    view.SetOutdated(board.OutdatedBuild ? Rules::OutdatedBuildText : "");
    view.SetStatus(Rules::StatusLine(&board));
    if (!board.Ok) {
        Log::Info("{} City {}: {}", LogTag, _args.Level, board.Error);
        return;
    }
    _rows.Clear();
    _rows.SetCount(Rules::ListCount(&board));
    _meIndex = -1;
    // Runs while _listShown is still false, so Store only files the rows and notes the player's
    // index, without touching the view or requesting blocks. The board's own rank then overrides
    // that index if it lies within the list: rank 7 gives index 6.
    Store(board.Rows);
    if (board.Rank && *board.Rank >= 1 && *board.Rank <= _rows.Count()) _meIndex = *board.Rank - 1;
    _listShown = true;
    view.ShowList(
        _rows.Count(), std::max(_meIndex, 0), _meIndex, [this](int index) { return EntryAt(index); },
        [this](int icon) { return Avatar(icon); }, true);
    // The board named no rank, yet one of its rows is marked as the player's. The header then
    // takes rank and time from that row, so that it agrees with the highlighted line.
    if (!(board.Rank && *board.Rank >= 1) && _meIndex >= 0)
        if (const auto row = EntryAt(_meIndex))
            view.SetRank(std::to_string(row->Rank), Rules::TimeLabel(row->TimeMs), true);
    // After a finish the player is expected on the board. If no row was found and the place is not
    // beyond the size limit, the board is read once more after a pause.
    if (IsFinish() && _meIndex == -1 && !board.Beyond) RereadAsync(_loadCts->Token()).Forget();
}

// Files rows by rank and keeps one row of the player. While the list is shown it grows to the
// highest rank received: with 50 rows, a row of rank 53 makes the count 53. Rows with a rank below
// 1 or past the count are skipped, which before the list is shown means that the board's count is
// the limit.
void LevelLeaderboardPopupController::Store(const std::vector<LevelBoardRow>& rows) {
    LevelLeaderboardPopupView* view = View();
    if (_listShown) {
        int most = _rows.Count();
        for (const LevelBoardRow& row : rows)
            most = std::max(most, row.Rank);
        if (most > _rows.Count()) {
            _rows.SetCount(most);
            if (view) view->SetCount(most);
        }
    }
    for (const LevelBoardRow& row : rows) {
        if (row.Rank <= 0 || row.Rank > _rows.Count()) continue;
        const int index = row.Rank - 1;
        // The player's rank can change between two answers, which would leave the old row standing
        // beside the new one. The old copies are blanked before the new row is put in.
        if (row.IsMe) ForgetOtherMeRows(index);
        _rows.Put(index, row);
        if (row.IsMe) MoveMeTo(index, row);
    }
    // The loop walks a copy, because a Request can lead back into Store, which clears _refetch and
    // would invalidate the iteration.
    if (_listShown)
        for (const int block : std::set(_refetch))
            Request(block);
    _refetch.clear();
}

void LevelLeaderboardPopupController::ForgetOtherMeRows(int index) {
    for (auto& [block, slots] : _rows.Blocks())
        for (int slot = 0; slot < _rows.BlockSize; ++slot) {
            LevelBoardRow& row = slots[static_cast<size_t>(slot)];
            // Block and slot give the list index: with blocks of 50, block 2 and slot 3 are index
            // 103, which is rank 104. The blanked place now belongs to somebody else, so its block
            // is noted for another read.
            if (block * _rows.BlockSize + slot != index && row.Rank > 0 && row.IsMe) {
                row = {};
                _refetch.insert(block);
            }
        }
}

// Before the list is shown only the index is remembered. Later moves also update the header and
// the saved rank. The list scrolls by itself just the first time the player is found, and not
// during ReturnToMeAsync, so later corrections do not pull the list away from what is being read.
void LevelLeaderboardPopupController::MoveMeTo(int index, const LevelBoardRow& row) {
    if (index == _meIndex) return;
    const int previous = std::exchange(_meIndex, index);
    LevelLeaderboardPopupView* view = View();
    if (!_listShown || !view) return;
    view->SetMeIndex(index);
    view->SetRank(std::to_string(row.Rank), Rules::TimeLabel(row.TimeMs), true);
    _service->NoteRankSeen(_args.Level, row.Rank);
    if (previous == -1 && !_returning) view->ScrollTo(index);
}

std::optional<LevelBoardRow> LevelLeaderboardPopupController::EntryAt(int index) const {
    const LevelBoardRow* stored = _rows.At(index);
    if (!stored) return std::nullopt;
    LevelBoardRow row = *stored;
    // The player's row shows the current local nickname, which may differ from the one the backend
    // sent with the row.
    if (row.IsMe) row.Nickname = _multiplayer->Nickname();
    return row;
}

void LevelLeaderboardPopupController::HandleRangeShown(int first, int last) {
    if (!_listShown) return;
    // Indexes become ranks by adding 1, and 0 means that nothing was seen yet. Showing 40 to 49
    // and then 0 to 9 gives a top rank of 1 and a bottom rank of 50.
    if (_topRankSeen == 0 || _topRankSeen > first + 1) _topRankSeen = first + 1;
    _bottomRankSeen = std::max(_bottomRankSeen, last + 1);
    _rows.Shown(first, last, [this](int block) { Request(block); });
}

void LevelLeaderboardPopupController::Request(int block) {
    if (!_rows.Wants(block, Time::UnscaledNow()) || !_loadCts || _loadCts->IsCancelled()) return;
    LoadBlockAsync(block, _loadCts->Token()).Forget();
}

Task<> LevelLeaderboardPopupController::LoadBlockAsync(int block, CancellationToken ct) {
    // The block is marked as loading before the first wait, so that a scroll event arriving
    // meanwhile finds it already under way.
    _rows.Loading(block);
    const LevelBoard page = co_await _service->GetPageAsync(_args.Level, _rows.FirstRankOf(block), _rows.BlockSize, ct);
    if (ct.IsCancelled() || !View()) co_return;
    if (page.Ok) {
        _rows.Arrived(block);
        Store(page.Rows);
        View()->RefreshLoading();
    } else {
        // The block is barred until the retry time, so scrolling over it does not send a request
        // per event. RetryLaterAsync then tries again by itself, even if the list stands still.
        _rows.Failed(block, Time::UnscaledNow() + static_cast<float>(RetrySeconds));
        RetryLaterAsync(block, ct).Forget();
    }
}

Task<> LevelLeaderboardPopupController::RetryLaterAsync(int block, CancellationToken ct) {
    if (!(co_await DelayRealtime(RetrySeconds, ct).Settled()).Succeeded()) co_return;
    LevelLeaderboardPopupView* view = View();
    if (!_listShown || !view) co_return;
    const auto [first, last] = view->ShownRange();
    // A block that was scrolled far away during the pause is not asked for again here;
    // HandleRangeShown deals with it if the player comes back.
    if (!_rows.IsNear(block, first, last)) co_return;
    _rows.RetryNow(block);
    Request(block);
}

Task<> LevelLeaderboardPopupController::RereadAsync(CancellationToken ct) {
    // The flag is never reset, so a popup rereads its board at most once. After the pause _meIndex
    // is checked again, since a page loaded meanwhile may already have held the player's row.
    if (std::exchange(_reread, true)) co_return;
    if (!(co_await DelayRealtime(RetrySeconds, ct).Settled()).Succeeded()) co_return;
    if (_meIndex != -1) co_return;
    const LevelBoard board = co_await _service->GetBoardAsync(_args.Level, ct);
    if (ct.IsCancelled() || !View() || !board.Ok) co_return;
    Store(board.Rows);
    View()->RefreshLoading();
}

void LevelLeaderboardPopupController::HandleMeClicked() {
    LevelLeaderboardPopupView* view = View();
    if (!_listShown || _meIndex == -1 || _returning || !view) return;
    ++_meClicks;
    const auto target = view->RangeAround(_meIndex);
    const auto shown = view->ShownRange();
    // Scrolling passes over everything between the current view and the target, so that whole span
    // must be loaded. With 0 to 9 on screen and a target of 200 to 209, rows 0 to 209 are needed;
    // otherwise ReturnToMeAsync loads the target alone and rebuilds the list there.
    if (_rows.IsLoaded(std::min(shown.first, target.first), std::max(shown.second, target.second)))
        view->ScrollTo(_meIndex);
    else if (_loadCts && !_loadCts->IsCancelled())
        ReturnToMeAsync(target.first, target.second, _loadCts->Token()).Forget();
}

Task<> LevelLeaderboardPopupController::ReturnToMeAsync(int first, int last, CancellationToken ct) {
    _returning = true;
    // Clears the flag on each way out, including cancellation. If it stayed set, further taps on
    // the rank would be ignored.
    const ScopeExit done([this] { _returning = false; });
    // The blocks are requested before the exit animation, so that loading and animation overlap.
    // RetryNow comes first because Request drops a block that is still waiting for its retry time.
    for (int block = _rows.BlockOf(first); block <= _rows.BlockOf(last); ++block) {
        _rows.RetryNow(block);
        Request(block);
    }
    co_await View()->PlayExitAsync(ct);
    if (!View()) co_return;
    if (!_rows.IsLoaded(first, last)) View()->SetStatus(WaitingStatus);
    // The wait also ends when nothing is loading any more, so a failed request cannot leave the
    // popup stuck on the waiting text. The list is then shown with the rows it has.
    co_await WaitUntil([this, first, last] { return _rows.IsLoaded(first, last) || !_rows.IsLoading(first, last); },
                       ct);
    if (!View()) co_return;
    View()->SetStatus("");
    View()->ShowList(
        _rows.Count(), _meIndex, _meIndex, [this](int index) { return EntryAt(index); },
        [this](int icon) { return Avatar(icon); }, true);
}

// StopLoading comes first because it sends the opened event if no board was reported yet, which
// keeps that event ahead of the closed one.
Task<> LevelLeaderboardPopupController::OnPreHide(CancellationToken) {
    StopLoading();
    ReportClosed();
    return {};
}

void LevelLeaderboardPopupController::OnDestroy() {
    if (LevelLeaderboardPopupView* view = View()) {
        view->ContinueClicked.Unsubscribe(this);
        view->RangeShown.Unsubscribe(this);
        view->MeClicked.Unsubscribe(this);
    }
    // A popup taken down without closing still tells that it was opened.
    StopLoading();
    _loadCts.reset();
}

void LevelLeaderboardPopupController::StopLoading() {
    if (_loadCts && !_loadCts->IsCancelled()) _loadCts->Cancel();
    Report(nullptr);
}

void LevelLeaderboardPopupController::Report(const LevelBoard* board) {
    // The first call wins: LoadAsync reports the real board, and the later call with null from
    // StopLoading counts only if no board was shown. A popup that never reached OnShow's end sends
    // nothing, and _reported is left untouched.
    if (!_started || std::exchange(_reported, true)) return;
    Send("level_leaderboard_opened", {{"levelName", _levels->DisplayNameOf(_args.Level)},
                                      {"levelIndex", _args.Level},
                                      {"source", Rules::AnalyticsSource(_args.Mode)},
                                      {"result", Rules::AnalyticsResult(board)},
                                      {"rank", board ? Rules::Rank(board, SavedLastRank()).AnalyticsRank : 0}});
}

// Sent from OnPreHide alone, with the figures gathered while the popup was open. The rank is
// _meIndex + 1, so an unknown place of -1 is sent as 0.
void LevelLeaderboardPopupController::ReportClosed() {
    if (!_started || std::exchange(_closedReported, true)) return;
    Send("level_leaderboard_closed",
         {{"levelName", _levels->DisplayNameOf(_args.Level)},
          {"levelIndex", _args.Level},
          {"source", Rules::AnalyticsSource(_args.Mode)},
          {"duration_sec", static_cast<int>(std::nearbyint(Time::UnscaledNow() - _shownAt))},
          {"top_rank_seen", _topRankSeen},
          {"bottom_rank_seen", _bottomRankSeen},
          {"players", _rows.Count()},
          {"rank", _meIndex + 1},
          {"me_clicks", _meClicks}});
}

void LevelLeaderboardPopupController::Send(std::string name, AnalyticsParams parameters) {
    try {
        _analytics->TrySendEvent(std::move(name), std::move(parameters));
    } catch (const std::exception& error) {
        Log::Warning("{} Analytics event failed: {}", LogTag, error.what());
    }
}

} // namespace Vostrelin
