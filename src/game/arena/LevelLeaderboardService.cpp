/*
 * Keeps the player's best time per level in the save data, sends it to the leaderboard backend and
 * reads boards and ranks back. RecordFinish writes a flight into the record, and SubmitAsync sends
 * what is still unsent, with one sending per level at a time; the flush walks the unsent records
 * through the same method. Answers return to the record through ApplySubmitAnswer and
 * NoteRankSeen. Because the save data can change during a network wait, records are looked up
 * again afterwards instead of being held across it. The remote config and the feature unlock
 * decide whether any of this runs.
 */
#include "game/arena/LevelLeaderboardService.h"

#include "engine/core/DateTime.h"
#include "game/analytics/AnalyticsService.h"
#include "game/arena/LevelTimeRecords.h"
#include "game/config/FeaturesUnlockRemoteConfig.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {
namespace {

// The levels of a chapter are consecutive indexes: a first level of 20 and three entries give 20,
// 21 and 22. An unknown chapter or a negative first level gives an empty list.
std::vector<int> ChapterLevelsOf(const LevelsDatabase& database, int chapter) {
    const Chapter* found = database.GetChapter(chapter);
    const int first = database.FirstLevelOfChapter(chapter);
    std::vector<int> levels;
    if (!found || first < 0) return levels;
    for (int i = 0; i < static_cast<int>(found->levels.size()); ++i)
        levels.push_back(first + i);
    return levels;
}

} // namespace

// The lambdas hold references to the services passed in, so those must outlive this object. Config
// and unlock state are read anew on each call, which lets a changed config take effect without
// rebuilding the service.
LevelLeaderboardService::LevelLeaderboardService(LevelLeaderboardClient& client, SaveController& save,
                                                 IRemoteConfigProvider& remote, AnalyticsService& analytics,
                                                 LevelsDatabase& levels)
    : LevelLeaderboardService(Dependencies{
          .client = &client,
          .data = [&save] { return &save.GameData(); },
          .save = [&save] { save.SaveGame(); },
          .config = [&remote, &save]() -> std::optional<LevelLeaderboardsRemoteConfig> {
              auto config =
                  remote.TryGetRemoteConfig<LevelLeaderboardsRemoteConfig>(RemoteConfigKeys::LevelLeaderboards);
              if (config) WithFeatureUnlock(*config, UnlockOf(remote), &save.GameData());
              return config;
          },
          .sendEvent =
              [&analytics](std::string name, AnalyticsParams parameters) {
                  analytics.TrySendEvent(std::move(name), parameters);
              },
          .levelName = [&levels](int level) { return levels.DisplayNameOf(level); },
          .chapterLevels = [&levels](int chapter) { return ChapterLevelsOf(levels, chapter); },
          .utcNow = [] { return DateTime::UtcNow().ToUnixSeconds(); },
          .boardOf = [&levels](int level) { return levels.KeyOf(level); },
          .unlockedAt =
              [&remote, &save](int progressLevel) {
                  return FeatureOpenAt(UnlockOf(remote), &save.GameData(), progressLevel);
              }}) {}

// Only the clock has a fallback here. The other functions are called without a check, so whoever
// builds the dependencies must supply them.
LevelLeaderboardService::LevelLeaderboardService(Dependencies&& dependencies) : _d(std::move(dependencies)) {
    if (!_d.utcNow) _d.utcNow = [] { return DateTime::UtcNow().ToUnixSeconds(); };
}

std::optional<FeaturesUnlockRemoteConfig> LevelLeaderboardService::UnlockOf(const IRemoteConfigProvider& provider) {
    return provider.TryGetRemoteConfig<FeaturesUnlockRemoteConfig>(RemoteConfigKeys::FeatureUnlock);
}

bool LevelLeaderboardService::FeatureOpen(const std::optional<FeaturesUnlockRemoteConfig>& unlock,
                                          const RazUvorOziz* data) {
    return data && FeatureOpenAt(unlock, data, data->ProgressLevel());
}

// Without save data or an unlock config the feature counts as locked.
bool LevelLeaderboardService::FeatureOpenAt(const std::optional<FeaturesUnlockRemoteConfig>& unlock,
                                            const RazUvorOziz* data, int progressLevel) {
    return data && unlock && unlock->LevelLeaderboardsOpen(progressLevel, data->totalFlights);
}

// Can only switch the feature off. A config that is already disabled stays so, whatever the unlock
// says.
void LevelLeaderboardService::WithFeatureUnlock(LevelLeaderboardsRemoteConfig& config,
                                                const std::optional<FeaturesUnlockRemoteConfig>& unlock,
                                                const RazUvorOziz* data) {
    if (config.Enabled && !FeatureOpen(unlock, data)) config.Enabled = false;
}

// A missing or stale record is due at once. With an interval of 600 and a check at 1000, time 1500
// is not due and 1600 is. At time 900 the difference is negative, meaning the clock was set back,
// and the check is due rather than put off until the clock catches up.
bool LevelLeaderboardService::RankCheckDue(const LevelTimeRecord* record, int64_t now, int rankCheckSeconds) {
    if (!record || record->stale) return true;
    const int64_t since = now - record->rankCheckedAt;
    return since < 0 || since >= std::max(0, rankCheckSeconds);
}

LevelLeaderboardsRemoteConfig LevelLeaderboardService::Config() const {
    return _d.config().value_or(LevelLeaderboardsRemoteConfig{});
}

// Hidden boards are not shown, but their times are still recorded and sent; RecordFinish starts a
// flush for them.
bool LevelLeaderboardService::Visible() const {
    const auto config = Config();
    return config.Enabled && !config.Hidden;
}

LevelTimeRecord* LevelLeaderboardService::Record(int level) const {
    RazUvorOziz* data = _d.data();
    return data ? data->FindLevelTime(level) : nullptr;
}

LevelFinishResult LevelLeaderboardService::RecordFinish(int level, int flightMs, const std::string& layout,
                                                        bool firstCompletion) {
    RazUvorOziz* data = _d.data();
    const LevelTimeRecord* found = data ? data->FindLevelTime(level) : nullptr;
    // A best time flown on a different layout does not count, so previous is 0 then, as it is
    // without a record. It is copied now because ApplyFlight may overwrite the record's best time
    // below.
    const int previous = !found || LevelTimeRecords::IsReworked(*found, layout) ? 0 : found->bestMs;
    const LevelFinishResult unchanged{.Level = level,
                                      .FlightMs = flightMs,
                                      .BestMs = previous,
                                      .PrevBestMs = previous,
                                      .FirstCompletion = firstCompletion};
    const auto config = Config();
    // A flight that is too short leaves the save untouched, and the caller gets the old best back
    // as both best and previous best.
    if (!data || flightMs < 1 || flightMs < config.MinTimeFor(_d.boardOf(level))) {
        Log::Info("{} Flight of {} ms in city {} is under the minimum, not recorded.", LogTag, flightMs, level);
        return unchanged;
    }
    // A first completion is judged by the progress level that it leads to: at level 9 the check
    // uses 10, so the finish that reaches the unlocking level is recorded. This relies on the
    // caller not having raised the progress level yet.
    if (!_d.unlockedAt(firstCompletion ? data->ProgressLevel() + 1 : data->ProgressLevel())) {
        Log::Info("{} Flight of {} ms in city {}: the feature is locked, not recorded.", LogTag, flightMs, level);
        return unchanged;
    }
    LevelTimeRecord& record = data->GetOrAddLevelTime(level);
    const bool isNewBest = LevelTimeRecords::ApplyFlight(record, flightMs, layout);
    _d.save();
    // A visible board gets its time sent through PrefetchFinishBoard, which does nothing while
    // boards are hidden. A new best on a hidden board is therefore sent from here.
    if (isNewBest && config.Enabled && config.Hidden) FlushPendingAsync({}).Forget();
    return {.Level = level,
            .FlightMs = flightMs,
            .BestMs = record.bestMs,
            .PrevBestMs = previous,
            .IsNewBest = isNewBest,
            .FirstCompletion = firstCompletion};
}

// SendAsync dereferences the record and sends its layout, so it may run only after this check has
// passed.
bool LevelLeaderboardService::CanSubmit(const LevelTimeRecord* record) const {
    return record && LevelTimeRecords::NeedsSubmit(*record) && !record->layout.empty();
}

// Returns level numbers rather than records, since the list is walked across network waits during
// which the save data may change.
std::vector<int> LevelLeaderboardService::QueuedLevels() const {
    std::vector<int> levels;
    if (const RazUvorOziz* data = _d.data())
        for (const LevelTimeRecord& record : data->levelTimes)
            if (CanSubmit(&record)) levels.push_back(record.levelIndex);
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Takes best times back to the last confirmed one. A best of 41000 with 43000 submitted becomes
// 43000, and a time that was never submitted becomes 0. Stale records are left alone.
void LevelLeaderboardService::DropUnsentTimes() {
    RazUvorOziz* data = _d.data();
    if (!data) return;
    bool changed = false;
    for (LevelTimeRecord& record : data->levelTimes)
        if (record.bestMs >= 1 && !record.stale && (record.submittedMs < 1 || record.bestMs < record.submittedMs)) {
            record.bestMs = std::max(0, record.submittedMs);
            changed = true;
        }
    if (changed) _d.save();
}

Task<> LevelLeaderboardService::FlushPendingAsync(CancellationToken ct) {
    const RazUvorOziz* data = _d.data();
    // Runs before the Enabled check, since a locked feature also makes the config disabled and the
    // unsent times would otherwise stay queued until it opens.
    if (!_d.unlockedAt(data ? data->ProgressLevel() : 0) || !data) DropUnsentTimes();
    if (!Enabled()) return {};
    // One flush runs at a time. A later caller gets the running one's task, and its own token has
    // no effect on that flush.
    if (_flushing) return _flushing->GetTask();
    _flushing.emplace();
    RunFlushAsync(*_flushing, ct).Forget();
    // With an empty queue RunFlushAsync can finish before it returns here and has then already
    // reset _flushing, so the optional must be tested again.
    return _flushing ? _flushing->GetTask() : Task<>();
}

Task<> LevelLeaderboardService::RunFlushAsync(CompletionSource<> done, CancellationToken ct) {
    const auto walked = co_await WalkQueueAsync(QueuedLevels(), ct).Settled();
    if (walked.Failed()) Log::Warning("{} Flush failed: {}", LogTag, walked.Message());
    // Cleared before the waiters are released, so that one of them can start a new flush straight
    // away. The source is passed by value and thus outlives _flushing. A failed walk is only
    // logged, and waiters still see a normal end.
    _flushing.reset();
    done.TrySetResult();
}

Task<> LevelLeaderboardService::WalkQueueAsync(std::vector<int> levels, CancellationToken ct) {
    for (const int level : levels) {
        // The switch and the record are checked again for each level, because the wait for the
        // previous one may have changed both.
        if (ct.IsCancelled() || !Enabled()) break;
        if (!CanSubmit(Record(level))) continue;
        const LevelBoard board = co_await SubmitAsync(level, ct);
        Log::Info("{} Queued time of city {}: {}", LogTag, level, board.Ok ? std::string("accepted") : board.Error);
        // Without a connection or after cancellation the remaining levels would fare no better, so
        // the walk ends and their times stay queued. Any other refusal concerns that level alone,
        // and the walk goes on.
        if (!board.Ok && (board.Error == LevelBoard::ErrorNetwork || board.Error == LevelBoard::ErrorCancelled)) break;
    }
}

// Sends the level's unsent time, or reads the board if there is nothing to send. Callers for the
// same level wait for the running sending first and then look again, so a faster time recorded
// meanwhile is sent next, and a sending that failed is repeated by the waiter.
Task<LevelBoard> LevelLeaderboardService::SubmitAsync(int level, CancellationToken ct) {
    if (!Enabled()) co_return LevelBoard::Failed(ErrorOff, level);
    std::optional<LevelBoard> joined;
    while (true) {
        const auto running = _submitting.find(level);
        if (running == _submitting.end()) break;
        const auto waited = co_await running->second.done.GetTask().WithCancellation(ct).Settled();
        if (waited.WasCancelled()) co_return LevelBoard::Failed(LevelBoard::ErrorCancelled, level);
        if (waited.Succeeded()) joined = waited.Value();
    }
    if (CanSubmit(Record(level))) {
        const CompletionSource<LevelBoard> sending;
        const int id = ++_sendings;
        // No wait lies between the end of the loop and this line, so two callers cannot both
        // register a sending for the level.
        _submitting[level] = {id, sending};
        const auto sent = co_await SendAsync(level, ct).Settled();
        // The entry goes before the waiters are released, or their loop would find the finished
        // sending again. The id makes sure that a sending removes only its own entry.
        if (const auto entry = _submitting.find(level); entry != _submitting.end() && entry->second.id == id)
            _submitting.erase(entry);
        if (sent.Succeeded()) {
            sending.TrySetResult(sent.Value());
            co_return sent.Value();
        }
        // Waiters receive a network failure whatever went wrong, while the caller itself gets
        // either the cancelled board or the original exception.
        sending.TrySetResult(LevelBoard::Failed(LevelBoard::ErrorNetwork, level));
        if (sent.WasCancelled()) co_return LevelBoard::Failed(LevelBoard::ErrorCancelled, level);
        sent.Rethrow();
    }
    const LevelTimeRecord* record = Record(level);
    // The joined answer is reused only if it was accepted and the record's best time is the
    // confirmed one. Otherwise the board is read afresh.
    if (joined && record && joined->Ok && !record->stale && record->submittedMs >= 1 &&
        record->submittedMs == record->bestMs)
        co_return *joined;
    const auto read = co_await ReadBoardAsync(level, ct).Settled();
    if (read.WasCancelled()) co_return LevelBoard::Failed(LevelBoard::ErrorCancelled, level);
    co_return read.Value();
}

Task<LevelBoard> LevelLeaderboardService::SendAsync(int level, CancellationToken ct) {
    const LevelTimeRecord* record = Record(level);
    // The values are copied before the wait, because the record can change or move while the
    // request is under way. The answer must be matched against what was really sent.
    const int sentMs = record->bestMs;
    const std::string layout = record->layout;
    const int prevSubmittedMs = record->submittedMs;
    const LevelBoard board = co_await _d.client->SubmitAsync(level, sentMs, layout, ct);
    const LevelTimeRecord* now = Record(level);
    // Has to be worked out before ApplySubmitAnswer, which may mark this very time as confirmed.
    // If the time was confirmed already, the record event is not sent a second time.
    const bool held = now && LevelTimeRecords::HoldsConfirmed(*now, sentMs, layout);
    ApplySubmitAnswer(level, sentMs, layout, board);
    if (!held && LevelTimeRecords::ConfirmsNewRecord(board.Ok, board.Improved, board.BestMs, sentMs, prevSubmittedMs))
        SendEvent("level_time_record", {{"levelName", _d.levelName(level)},
                                        {"levelIndex", level},
                                        {"time_ms", sentMs},
                                        {"prev_best_ms", prevSubmittedMs},
                                        {"is_first_completion", prevSubmittedMs == 0},
                                        {"rank", board.Beyond ? -std::abs(board.SizeLimit) : board.Rank.value_or(0)}});
    // The backend refused the layout, so the player is shown the current board instead of an
    // error. It is marked as coming from an outdated build when the refusal was a stale one and
    // the read succeeded.
    if (LevelTimeRecords::IsLayoutRefusal(board.Ok, board.Error)) {
        const LevelBoard read = co_await ReadBoardAsync(level, ct);
        co_return board.Stale() && read.Ok ? read.AsOutdatedBuild() : read;
    }
    co_return board;
}

void LevelLeaderboardService::ApplySubmitAnswer(int level, int sentMs, const std::string& layout,
                                                const LevelBoard& board) {
    LevelTimeRecord* record = Record(level);
    // The layout changed while the request was out, so the answer concerns a time that the record
    // no longer holds.
    if (!record || record->layout != layout) return;
    // A faster time is already confirmed: an accepted answer for 42000 must not replace a
    // submitted 41000.
    if (board.Ok && record->submittedMs >= 1 && record->submittedMs < sentMs) return;
    const int submitted = record->submittedMs, rank = record->lastRank;
    const bool stale = record->stale;
    LevelTimeRecords::ApplyAnswer(*record, sentMs, board.Ok, board.Error, board.Rank, board.Beyond, board.SizeLimit);
    // An accepted answer with a rank is saved even if nothing else changed, because its check time
    // is new. Other answers are saved only if they altered the record, which spares needless
    // writes.
    if (board.Ok && record->lastRank != 0) {
        record->rankCheckedAt = _d.utcNow();
        _d.save();
    } else if (record->submittedMs != submitted || record->lastRank != rank || record->stale != stale) {
        _d.save();
    }
    // A failure that leaves the submitted time and the stale mark as they were is not reported as
    // a refusal.
    if (!board.Ok && (record->submittedMs != submitted || record->stale != stale))
        SendEvent(
            "level_time_refused",
            {{"levelName", _d.levelName(level)}, {"levelIndex", level}, {"time_ms", sentMs}, {"reason", board.Error}});
}

// Starts sending before the popup asks, and keeps the task for FinishBoardAsync. The empty token
// means that nobody can cancel the sending, and a newer finish replaces an older kept task.
void LevelLeaderboardService::PrefetchFinishBoard(int level) {
    if (!Visible()) return;
    _finishBoards.insert_or_assign(level, SubmitAsync(level, {}));
}

Task<LevelBoard> LevelLeaderboardService::FinishBoardAsync(int level, CancellationToken ct) {
    if (const auto found = _finishBoards.find(level); found != _finishBoards.end()) {
        // The task is copied before erase destroys the map's entry. It is handed out once; a
        // second call for the same finish goes through SubmitAsync again.
        Task<LevelBoard> kept = found->second;
        _finishBoards.erase(found);
        return kept;
    }
    return SubmitAsync(level, ct);
}

Task<LevelBoard> LevelLeaderboardService::GetBoardAsync(int level, CancellationToken ct) {
    if (!Enabled()) return TaskFromResult(LevelBoard::Failed(ErrorOff, level));
    return ReadBoardAsync(level, ct);
}

// Has no Enabled check of its own, so that a sending already under way can still finish with a
// read. Outside callers come through GetBoardAsync, which checks.
Task<LevelBoard> LevelLeaderboardService::ReadBoardAsync(int level, CancellationToken ct) {
    const LevelBoard board = co_await _d.client->GetBoardAsync(level, ct);
    RefreshSavedRank(level, board);
    co_return board;
}

Task<LevelBoard> LevelLeaderboardService::GetPageAsync(int level, int start, int count, CancellationToken ct) {
    if (!Enabled()) return TaskFromResult(LevelBoard::Failed(ErrorOff, level));
    return _d.client->GetPageAsync(level, start, count, ct);
}

void LevelLeaderboardService::RefreshSavedRank(int level, const LevelBoard& board) {
    if (!board.Ok) return;
    // A place beyond the board is saved as a negative number, so a size limit of 1000 gives -1000.
    // A board without a rank gives 0, which NoteRankSeen ignores.
    NoteRankSeen(level, board.Beyond ? -std::abs(board.SizeLimit) : board.Rank.value_or(0));
}

void LevelLeaderboardService::NoteRankSeen(int level, int rank) {
    RazUvorOziz* data = _d.data();
    if (!data || rank == 0) return;
    LevelTimeRecord* record = data->FindLevelTime(level);
    // A stale or never confirmed time gets no rank, since the rank would belong to a different
    // time than the one in the record. If there is no record at all, one is created to hold the
    // rank.
    if (record && (record->stale || record->submittedMs < 1)) return;
    if (!record) record = &data->GetOrAddLevelTime(level);
    record->lastRank = rank;
    record->rankCheckedAt = _d.utcNow();
    _d.save();
}

// Outside a loop only levels below the progress level count: with progress 22 in a chapter of 20
// to 24, these are 20 and 21. Looped players get the whole chapter.
std::vector<int> LevelLeaderboardService::PassedLevels(int chapter, int progressLevel, bool looped) const {
    std::vector<int> levels;
    if (!Enabled()) return levels;
    for (const int level : _d.chapterLevels(chapter))
        if (looped || level < progressLevel) levels.push_back(level);
    return levels;
}

// Answers from the save data without asking the backend. Levels with no known rank are left out,
// while negative ranks are passed on as they are.
std::map<int, std::optional<int>> LevelLeaderboardService::CachedRanks(const std::vector<int>& levels) const {
    std::map<int, std::optional<int>> ranks;
    for (const int level : levels)
        if (const LevelTimeRecord* record = Record(level); record && !record->stale && record->lastRank != 0)
            ranks[level] = record->lastRank;
    return ranks;
}

std::map<int, std::optional<int>> LevelLeaderboardService::CachedRanksForChapter(int chapter, int progressLevel,
                                                                                 bool looped) const {
    return CachedRanks(PassedLevels(chapter, progressLevel, looped));
}

// Starts from the saved ranks and asks the backend just for those that are due. If that fails, the
// saved ranks are returned, so the caller gets a usable answer either way.
Task<std::map<int, std::optional<int>>>
LevelLeaderboardService::RanksForChapterAsync(int chapter, int progressLevel, bool looped, CancellationToken ct) {
    const std::vector<int> levels = PassedLevels(chapter, progressLevel, looped);
    std::map<int, std::optional<int>> result = CachedRanks(levels);
    const int64_t now = _d.utcNow();
    const int checkSeconds = Config().RankCheckSeconds;
    std::vector<int> due;
    for (const int level : levels)
        if (RankCheckDue(Record(level), now, checkSeconds)) due.push_back(level);
    if (due.empty()) co_return result;
    const auto asked = co_await _d.client->GetRanksAsync(due, ct).Settled();
    if (!asked.Succeeded()) {
        Log::Warning("{} Ranks of world {} not loaded: {}", LogTag, chapter, asked.Message());
        co_return result;
    }
    const auto answer = asked.Value();
    RazUvorOziz* data = _d.data();
    if (!data) co_return result;
    bool changed = false;
    for (const int level : due) {
        const auto found = answer.find(level);
        // The client leaves out levels whose rank it could not learn. Their check time stays as it
        // was, so they are due again on the next call.
        if (found == answer.end()) continue;
        LevelTimeRecord& record = data->GetOrAddLevelTime(level);
        record.rankCheckedAt = now;
        changed = true;
        if (found->second && *found->second >= 1) {
            result[level] = found->second;
            record.lastRank = *found->second;
        } else if (const auto saved = result.find(level);
                   saved == result.end() || !saved->second || *saved->second >= 0) {
            // The backend knows no place, so the saved rank is cleared. A negative saved rank
            // never gets here and is kept, because it already says that the player is beyond the
            // board's limit.
            result[level] = std::nullopt;
            record.lastRank = 0;
        }
    }
    if (changed) _d.save();
    co_return result;
}

// Events are sent in the middle of saving and submitting, so a failure in analytics is logged and
// must not break off those steps.
void LevelLeaderboardService::SendEvent(std::string name, AnalyticsParams parameters) {
    try {
        _d.sendEvent(std::move(name), std::move(parameters));
    } catch (const std::exception& error) {
        Log::Warning("{} Analytics event failed: {}", LogTag, error.what());
    }
}

} // namespace Vostrelin
