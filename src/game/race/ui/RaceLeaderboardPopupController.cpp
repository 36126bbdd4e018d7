/*
 * Shows the season board, claims the reward of a finished season and loads the list in blocks as
 * the player scrolls. StartLoading is the one way to begin again: it cancels the running load,
 * clears the rows and starts LoadAsync, which picks the ended or the current season for the list.
 * Loading coroutines check their token after waiting, so answers to an earlier load are dropped.
 * _listVersion ties later blocks to the season on show. A finished claim reloads the board and may
 * then poll for the next season.
 */
#include "game/race/ui/RaceLeaderboardPopupController.h"

#include "game/analytics/AnalyticsService.h"
#include "game/common/Currency.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/popup/RewardsPopupController.h"
#include "game/race/MultiplayerService.h"
#include "game/race/leaderboard/LeaderboardAnalytics.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"
#include "game/race/leaderboard/SeasonRewardKeeper.h"
#include "game/race/ui/RaceLeaderboardPopupView.h"
#include "game/ui/popups/PopupService.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(RaceLeaderboardPopupController);

RaceLeaderboardPopupView& RaceLeaderboardPopupController::View() const {
    return GetView<RaceLeaderboardPopupView>();
}

const std::vector<SeasonRewardRow>& RaceLeaderboardPopupController::Rewards() const {
    return _profile->Config().SeasonRewards;
}

Sprite RaceLeaderboardPopupController::Portrait(int icon) const {
    return _profile->Icon(icon);
}

Task<> RaceLeaderboardPopupController::OnShow(CancellationToken) {
    View().RangeShown.Subscribe(this, &RaceLeaderboardPopupController::HandleRangeShown);
    View().MeClicked.Subscribe(this, &RaceLeaderboardPopupController::HandleMeClicked);
    View().RewardClicked.Subscribe(this, &RaceLeaderboardPopupController::HandleRewardClicked);
    _client->Changed.Subscribe(this, &RaceLeaderboardPopupController::HandleClientChanged);
    // One report is sent for each opening, so the flag and the clock start over here.
    _reported = false;
    _openedAt = Time::RealtimeSinceStartup();
    StartLoading();
    return {};
}

Task<> RaceLeaderboardPopupController::OnPostShow(CancellationToken) {
    // AutoClaimAsync waits for this, so the rewards do not come up while the board is still
    // appearing.
    _opened = true;
    return {};
}

Task<> RaceLeaderboardPopupController::OnPreHide(CancellationToken) {
    // Has no effect if a load has already reported, so "closed" stands for a popup left before its
    // board arrived.
    ReportOpened(_board.get(), "closed");
    View().RangeShown.Unsubscribe(this);
    View().MeClicked.Unsubscribe(this);
    View().RewardClicked.Unsubscribe(this);
    _client->Changed.Unsubscribe(this);
    if (_cts) _cts->Cancel();
    _cts.reset();
    return {};
}

void RaceLeaderboardPopupController::StartLoading() {
    if (_cts) _cts->Cancel();
    // Linked to the destroy token, so the work also ends when the popup is destroyed without being
    // hidden.
    _cts = CancellationSource::Linked({DestroyToken()});
    // A null board tells the click and range handlers that there is nothing to act on yet.
    _board = nullptr;
    _rows.Clear();
    View().ShowLoading();
    ShowPlayer(nullptr);
    LoadAsync(_cts->Token()).Forget();
}

Task<> RaceLeaderboardPopupController::LoadAsync(CancellationToken ct) {
    BoardPtr board = co_await _client->GetAsync();
    // GetAsync is not given the token, so a load that was replaced during the wait has to stop
    // here.
    if (ct.IsCancelled()) co_return;
    if (!board) {
        View().ShowFailed();
        ShowPlayer(nullptr);
        ReportOpened(nullptr, "failed");
        co_return;
    }
    _endedSeasonShown = false;
    if (RewardWaiting(*board)) {
        // The finished season first, around the player's final position.
        const int position = std::max(1, board->RewardPosition);
        // Ranks start at 1 and indexes at 0: position 120 is index 119, and the page starts at the
        // first rank of the block that holds it.
        const BoardPtr page = co_await _client->GetPageAsync(_rows.FirstRankOf(_rows.BlockOf(position - 1)),
                                                             _rows.BlockSize, board->RewardSeason, ct);
        if (ct.IsCancelled()) co_return;
        // If the ended season's page fails or is empty, the list falls back to the current season,
        // and the reward can still be claimed.
        if (page && page->Players > 0) {
            _endedSeasonShown = true;
            _listVersion = board->RewardSeason;
            _rows.SetCount(page->Players);
            _listMe.reset();
            for (const RaceLeaderboardEntry& row : page->Rows)
                if (row.Rank == position) _listMe = row;
            Store(page->Rows);
        }
    }
    if (!_endedSeasonShown) {
        // Blocks fetched later must come from the same season as these rows, so the version is
        // kept with them.
        _listVersion = board->Version;
        _rows.SetCount(board->Players);
        _listMe = board->Me;
        Store(board->Rows);
    }
    ReportOpened(board.get(), "ok");
    // Set once the rows are stored but before ShowList, because HandleRangeShown ignores ranges
    // while there is no board.
    _board = board;
    ShowSeasonReward(*board);
    const int season = _profile->Config().SeasonNumber(board->Version);
    View().SetSeason(season);
    View().SetSeasonInfo(
        fmt::format("Season {} rewards", season), Rewards(), [this](const IReward& r) { return IconOf(r); },
        [this](const IReward& r) { return AmountOf(r); });
    // -1 means the player has no row in this list; the list then opens at the top.
    const int meIndex = _listMe ? _listMe->Rank - 1 : -1;
    View().ShowList(
        _rows.Count(), std::max(meIndex, 0), meIndex, [this](int index) { return EntryAt(index); },
        [this](int icon) { return Portrait(icon); });
    if (_rows.Count() == 0) View().ShowEmpty();
    ShowPlayer(board.get());
    // Tried by itself once per season. A claim that fails reloads the board and comes back here,
    // and without this check it would repeat endlessly; the button still allows another try.
    if (RewardWaiting(*board) && board->RewardSeason != _autoClaimedSeason) {
        _autoClaimedSeason = board->RewardSeason;
        AutoClaimAsync(ct).Forget();
    }
    if (_newSeasonAfter >= 0) {
        // If season 4 was just claimed and the board is still at version 4, the next season has
        // not arrived and polling starts; at version 5 there is nothing to wait for.
        if (_newSeasonAfter >= board->Version) WaitForNewSeasonAsync(_newSeasonAfter, ct).Forget();
        _newSeasonAfter = -1;
    }
}

// A reward waits when the board names a finished season, that season is not yet claimed, and the
// player's rank in it earns something. A negative season means there is none.
bool RaceLeaderboardPopupController::RewardWaiting(const RaceLeaderboard& board) const {
    return board.RewardSeason >= 0 && board.RewardSeason != _client->ClaimedSeason() &&
           !SeasonRewardRow::For(Rewards(), board.RewardRank).empty();
}

void RaceLeaderboardPopupController::ShowSeasonReward(const RaceLeaderboard& board) {
    const bool rewardNow = RewardWaiting(board);
    const int place = board.Me ? board.Me->Place : 0;
    const bool rewardAtEnd =
        board.Version != _client->ClaimedSeason() && !SeasonRewardRow::For(Rewards(), place).empty();
    // Counted from when the answer arrived, so showing the same board again does not restart the
    // countdown: received at 100 with 3600 s left, it ends at 3700. -1 stands for an unknown end.
    const double endsAt = board.EndsInSeconds ? board.ReceivedAt + *board.EndsInSeconds : -1.0;
    const auto& config = _profile->Config();
    View().SetSeasonEnd(endsAt, rewardNow, rewardAtEnd,
                        config.SeasonNumber(board.RewardSeason >= 0 ? board.RewardSeason : board.Version));
}

void RaceLeaderboardPopupController::ShowPlayer(const RaceLeaderboard* board) {
    RaceLeaderboardEntry entry;
    if (board) {
        // The row from the list on show comes first. The Outside row belongs to the current
        // season, so it is not mixed with an ended season's list; with neither, the entry stays
        // unranked.
        if (_listMe)
            entry = *_listMe;
        else if (!_endedSeasonShown && board->Outside)
            entry = *board->Outside;
    }
    // Portrait and name come from the local profile, not from the board's answer.
    entry.IconIndex = _profile->IconIndex();
    View().ShowPlayer(entry, _profile->Icon(entry.IconIndex), _profile->Nickname());
    if (!board || _endedSeasonShown)
        View().SetNextRank(0, 0);
    else
        View().SetNextRank(board->TrophiesToNext(), board->NextRank);
}

Sprite RaceLeaderboardPopupController::IconOf(const IReward& reward) const {
    return _resolver->IconOf(reward, IconTier::Single);
}

std::string RaceLeaderboardPopupController::AmountOf(const IReward& reward) const {
    double amount = reward.GetAmount();
    // A currency's amount comes from the resolver. One it cannot resolve counts as 0, which gives
    // an empty text.
    if (const auto* currency = reward.As<CurrencyReward>()) amount = _resolver->AmountOf(*currency).value_or(0);
    return amount > 0 ? PriceFormatterUtility::ToKiloFormat(amount) : std::string();
}

// The claim

void RaceLeaderboardPopupController::HandleRewardClicked() {
    // The automatic claim comes through here too, so it and a press cannot run at the same time.
    if (_claiming || !_board) return;
    ClaimRewardAsync().Forget();
}

Task<> RaceLeaderboardPopupController::AutoClaimAsync(CancellationToken ct) {
    const auto waited = co_await WaitUntil([this] { return _opened; }, ct).Settled();
    if (waited.Succeeded()) HandleRewardClicked();
}

Task<> RaceLeaderboardPopupController::ClaimRewardAsync() {
    if (!_cts) co_return;
    // StartLoading and OnPreHide replace or drop _cts during the waits below; the copy still tells
    // whether the load this claim began under is over.
    const CancellationSource cts = *_cts;
    _claiming = true;
    View().SetRewardBusy(true);
    int locked = -1;
    // Frees the season and the button on each way out. locked stays -1 until TryLock succeeds, so
    // a refused claim does not release a lock held elsewhere.
    const ScopeExit finally([this, &locked] {
        if (locked >= 0) _keeper->Unlock(locked);
        _claiming = false;
        if (!DestroyToken().IsCancelled()) View().SetRewardBusy(false);
    });
    // Keeps the board alive through the waits, as StartLoading clears _board.
    const BoardPtr board = _board;
    const int season = board->RewardSeason >= 0 ? board->RewardSeason : board->Version;
    if (!_keeper->TryLock(season)) co_return;
    locked = season;
    // Has to be read before Begin records this claim, or every claim would look like a resumed
    // one.
    const bool resumed = _keeper->IsPending(season);
    _keeper->Begin(season); // saved before the backend is asked
    // Given an empty token on purpose: closing the popup must not abandon a claim the backend may
    // already have granted.
    const SeasonClaim claim = co_await _client->ClaimSeasonAsync(season, {});
    // A repeated grant pays only if an earlier claim was left unfinished here. Otherwise the rank
    // becomes 0 and nothing is given a second time.
    const int rank = claim.Granted() && (!claim.Repeated || resumed) ? claim.Rank : 0;
    // An answer settles the record, either closing it or storing the rank to pay for. Without one
    // the outcome is unknown, so the season is not marked done.
    if (claim.Answered) {
        if (rank < 1)
            _keeper->Done(season);
        else
            _keeper->SetRank(season, rank, claim.Trophies, claim.Matches);
    } else {
        _keeper->Resume();
    }
    // Checked only after the keeper has the answer, so closing the popup during the request does
    // not lose the rank.
    if (cts.IsCancelled()) co_return;
    if (rank < 1) {
        // Nothing to pay means the board on show is out of date or the request failed, so a new
        // one is fetched.
        _client->Invalidate();
        StartLoading();
        co_return;
    }
    _client->MarkClaimed(season);
    // The season now counts as claimed, so this redraw no longer offers its reward.
    ShowSeasonReward(*board);
    const auto remaining = _keeper->Remaining(season, rank);
    RewardList rewards;
    std::set<Currency> currencies;
    for (const auto& [index, reward] : remaining) {
        rewards.push_back(reward);
        if (const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr)
            if (currency->Currency != Currency::Nitro) currencies.insert(currency->Currency);
    }
    if (!rewards.empty()) {
        // The rewards popup tells what the place won; each reward is recorded in the same save as its credit.
        co_await View().ShowTopBarAsync(currencies);
        const auto& config = _profile->Config();
        auto [handle, popup] = _popups->PrepareModal<RewardsPopupController>();
        popup->Setup({.rewards = rewards,
                      .source = CurrencySource::SeasonReward,
                      .mainLine = fmt::format("Season {}", config.SeasonNumber(season)),
                      .additionalLine = fmt::format("Place {}", rank),
                      .useOwnCurrencyCounters = false});
        // The list is captured with its indexes, so a granted reward is recorded under its place
        // in the season's rewards even when earlier ones were left out of the popup.
        popup->Granted.Subscribe(this, [this, season, remaining](const RewardPtr& granted) {
            for (const auto& [index, reward] : remaining)
                if (reward == granted) _keeper->MarkGranted(season, index);
        });
        co_await _popups->OpenPreparedModal(popup);
        co_await handle.Closed();
        if (!DestroyToken().IsCancelled()) View().HideTopBarAsync().Forget();
        _analytics->TrySendEvent(LeaderboardAnalytics::SeasonReward, LeaderboardAnalytics::SeasonRewardParams(
                                                                         season, rank, claim.Matches, claim.Trophies,
                                                                         rewards, LeaderboardAnalytics::DeliveryPopup));
    }
    // Comes after the rewards popup has closed, and also when there was nothing left to give.
    _keeper->Done(season);
    // Reloads only while the load this claim began under is still current; a closed popup or a
    // newer load is left alone.
    if (_cts && !_cts->IsCancelled() && !cts.IsCancelled()) {
        _newSeasonAfter = season;
        _client->Invalidate();
        StartLoading();
    }
}

Task<> RaceLeaderboardPopupController::WaitForNewSeasonAsync(int season, CancellationToken ct) {
    for (int attempt = 0; attempt < NewSeasonAttempts; ++attempt) {
        if (!(co_await DelayRealtime(NewSeasonRetrySeconds, ct).Settled()).Succeeded()) co_return;
        // Without this, GetAsync could answer with the board already held.
        _client->Invalidate();
        const BoardPtr board = co_await _client->GetAsync();
        if (ct.IsCancelled()) co_return;
        if (board && board->Version > season) {
            // This cancels the token the loop runs under, so the loop returns right after it.
            StartLoading();
            co_return;
        }
    }
}

void RaceLeaderboardPopupController::ReportOpened(const RaceLeaderboard* board, std::string_view result) {
    // The first result wins; later calls in the same opening do nothing.
    if (std::exchange(_reported, true)) return;
    // Rounded to tenths: 2.347 s is sent as 2.3.
    const double seconds = std::nearbyint((Time::RealtimeSinceStartup() - _openedAt) * 10) / 10;
    _analytics->TrySendEvent(LeaderboardAnalytics::Opened,
                             {{"result", result},
                              {"rank", int64_t{board && board->Me ? board->Me->Place : 0}},
                              {"players", int64_t{board ? board->Players : 0}},
                              {"season", int64_t{board ? board->Version + 1 : 1}},
                              {"seconds", seconds}});
}

void RaceLeaderboardPopupController::HandleClientChanged() {
    // A board on show stays as it is while the client still has one, so a change does not throw
    // the player back to the loading state.
    if (!_client->Last() || !_board) StartLoading();
}

// The player's row

void RaceLeaderboardPopupController::HandleMeClicked() {
    if (!_board || !_listMe || _returning || !_cts) return;
    const int me = _listMe->Rank - 1;
    const auto target = View().RangeAround(me);
    const auto shown = View().ShownRange();
    // The scroll passes every row on the way, so the whole span must be loaded: with 0 to 9 shown
    // and 40 to 49 as the target, that is 0 to 49.
    if (_rows.IsLoaded(std::min(shown.first, target.first), std::max(shown.second, target.second)))
        View().ScrollTo(me);
    else
        ReturnToMeAsync(me, target.first, target.second, _cts->Token()).Forget();
}

// Used when rows on the way are not loaded: the list plays its exit, waits for the blocks around
// the player and is rebuilt there, without scrolling through gaps.
Task<> RaceLeaderboardPopupController::ReturnToMeAsync(int me, int first, int last, CancellationToken ct) {
    _returning = true;
    const ScopeExit done([this] { _returning = false; });
    for (int block = _rows.BlockOf(first); block <= _rows.BlockOf(last); ++block) {
        // Lifts the retry delay of a block that failed a moment ago, or Request could turn it
        // away.
        _rows.RetryNow(block);
        Request(block);
    }
    if (!(co_await View().PlayExitAsync(ct).Settled()).Succeeded()) co_return;
    if (!_rows.IsLoaded(first, last)) View().ShowWaiting();
    // Also ends when loading stops without the rows, or a failed block would keep the player
    // waiting for good.
    const auto arrived = [this, first, last] { return _rows.IsLoaded(first, last) || !_rows.IsLoading(first, last); };
    if (!(co_await WaitUntil(arrived, ct).Settled()).Succeeded()) co_return;
    View().ShowList(
        _rows.Count(), me, me, [this](int index) { return EntryAt(index); },
        [this](int icon) { return Portrait(icon); });
}

// The rows, in blocks

std::optional<RaceLeaderboardEntry> RaceLeaderboardPopupController::EntryAt(int index) const {
    const RaceLeaderboardEntry* entry = _rows.At(index);
    // An empty result tells the view that this row has not been loaded.
    return entry ? std::optional(*entry) : std::nullopt;
}

// Rank 1 goes to index 0. A row with rank 0 has no position in the list and is skipped.
void RaceLeaderboardPopupController::Store(const std::vector<RaceLeaderboardEntry>& rows) {
    for (const RaceLeaderboardEntry& row : rows)
        if (row.Rank >= 1) _rows.Put(row.Rank - 1, row);
}

void RaceLeaderboardPopupController::HandleRangeShown(int first, int last) {
    if (!_board) return;
    _rows.Shown(first, last, [this](int block) { Request(block); });
}

void RaceLeaderboardPopupController::Request(int block) {
    if (!_rows.Wants(block, Time::UnscaledNow()) || !_cts) return;
    LoadBlockAsync(block, _cts->Token()).Forget();
}

Task<> RaceLeaderboardPopupController::LoadBlockAsync(int block, CancellationToken ct) {
    // Marked before the first wait, so range events in the meantime do not request the same block
    // again.
    _rows.Loading(block);
    const BoardPtr page = co_await _client->GetPageAsync(_rows.FirstRankOf(block), _rows.BlockSize, _listVersion, ct);
    // By now the rows may belong to a newer load, so a cancelled one does not touch them.
    if (ct.IsCancelled()) co_return;
    if (page) {
        _rows.Arrived(block);
        Store(page->Rows);
        View().RefreshLoading();
        co_return;
    }
    // The stored time holds back requests caused by scrolling; RetryLaterAsync covers a player who
    // stays still and so causes none.
    _rows.Failed(block, Time::UnscaledNow() + static_cast<float>(RetrySeconds));
    RetryLaterAsync(block, ct).Forget();
}

Task<> RaceLeaderboardPopupController::RetryLaterAsync(int block, CancellationToken ct) {
    if (!(co_await DelayRealtime(RetrySeconds, ct).Settled()).Succeeded()) co_return;
    if (!_board) co_return;
    const auto [first, last] = View().ShownRange();
    // A block the player has scrolled away from is not worth a request; coming back to it raises a
    // new range event.
    if (!_rows.IsNear(block, first, last)) co_return;
    // The delay and the stored retry time run on different clocks and may not end together, so the
    // wait is lifted explicitly.
    _rows.RetryNow(block);
    Request(block);
}

} // namespace Vostrelin
