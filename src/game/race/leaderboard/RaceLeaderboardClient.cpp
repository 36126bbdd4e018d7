/*
 * Fetches the season board, its pages and season claims from one backend function, and keeps the
 * last board for reuse. GetAsync answers from that cache, joins a matching load under way or
 * starts LoadAsync, which retries and then announces the board through `Changed`. Counters decide
 * what a finished load may still do: `_generation` discards loads begun before a Reset, `_stale`
 * marks those overtaken by Invalidate, and `_loadCount` with `_appliedLoad` stops an older load
 * from replacing a newer one.
 */
#include "game/race/leaderboard/RaceLeaderboardClient.h"

#include "game/backend/PlayFabSession.h"
#include "game/race/MultiplayerService.h"
#include "game/race/leaderboard/RaceLeaderboardMaintenance.h"

namespace Vostrelin {
namespace {

double Now() {
    return Time::RealtimeSinceStartup();
}

bool TrueAt(const Json* object, const char* key) {
    if (!object) return false;
    const auto found = object->find(key);
    return found != object->end() && found->is_boolean() && found->get<bool>();
}

std::string OpOf(const Json& args) {
    const auto op = args.find("op");
    // The board request carries no "op", so it goes by this name in the log.
    return op != args.end() && op->is_string() ? op->get<std::string>() : "board";
}

} // namespace

std::string RaceLeaderboardClient::CallAnswer::ErrorText() const {
    const Json* object = Object();
    if (!object) return {};
    const auto error = object->find("error");
    return error != object->end() && error->is_string() ? error->get<std::string>() : std::string();
}

int RaceLeaderboardClient::Trophies() const {
    return _profile->Trophies();
}

Task<RaceLeaderboardClient::CallAnswer> RaceLeaderboardClient::ExecuteAsync(Json args, CancellationToken ct) {
    co_return CallAnswer{co_await _session.ExecuteAsync(FunctionName, std::move(args), BackendTransport::Function, ct)};
}

bool RaceLeaderboardClient::CheckMaintenance(const CallAnswer& answer) {
    // The word counts only in an answer that came through properly, not alongside a failed call.
    if (!answer.result.IsOk() || answer.ErrorText() != "maintenance") return false;
    _maintenance.ReportServerMaintenance();
    return true;
}

Task<RaceLeaderboardClient::BoardPtr> RaceLeaderboardClient::CallAsync(Json args, CancellationToken ct) {
    // Read before the arguments are moved away, for the warning at the end.
    const std::string op = OpOf(args);
    const auto settled = co_await ExecuteAsync(std::move(args), ct).Settled();
    // Silent, because LoadAsync cancels through its time limit and logs that itself.
    if (settled.WasCancelled()) co_return nullptr;
    if (settled.Failed()) {
        Log::Warning("{} {}: {}", LogTag, FunctionName, DescribeException(settled.Error()));
        co_return nullptr;
    }
    const CallAnswer answer = settled.Value();
    CheckMaintenance(answer);
    // TrueAt is false for a null object, so the lines below it have one to read.
    if (answer.result.IsOk() && TrueAt(answer.Object(), "ok"))
        if (const auto board = answer.Object()->find("leaderboard"); board != answer.Object()->end())
            if (BoardPtr parsed = RaceLeaderboard::Parse(*board)) co_return parsed;
    Log::Warning("{} {} {}: {} {} {}", LogTag, FunctionName, op, ToString(answer.result.Status), answer.result.Error,
                 answer.ErrorText());
    co_return nullptr;
}

Task<RaceLeaderboardClient::BoardPtr> RaceLeaderboardClient::GetAsync() {
    if (_maintenance.IsOn()) co_return nullptr;
    const int trophies = Trophies();
    if (_last && Now() - _loadedAt < CacheSeconds && trophies == _loadedBalance) co_return _last;
    // Joining needs the same stale count and balance; otherwise a caller arriving after Invalidate
    // would get an answer requested before it. A load that is not joined runs on and still answers
    // its own waiters.
    if (_pending && _stale == _pendingStale && trophies == _pendingBalance) co_return co_await _pending->GetTask();
    CompletionSource<BoardPtr> pending;
    _pending = pending;
    const int id = ++_pendingId;
    _pendingStale = _stale;
    _pendingBalance = trophies;
    LoadAsync(pending, id).Forget();
    // Awaits the local source, since `_pending` may already have been reset or replaced.
    co_return co_await pending.GetTask();
}

Task<> RaceLeaderboardClient::LoadAsync(CompletionSource<BoardPtr> pending, int pendingId) {
    // These values are taken before the first await and compared afterwards, to notice what
    // changed during the load.
    const int generation = _generation;
    const int stale = _stale;
    const int load = ++_loadCount;
    const int balance = Trophies();
    const Json request = {{"nickname", _profile->Nickname()}, {"icon", _profile->IconIndex()}};
    BoardPtr board;
    bool finished = false;
    const auto finish = [&] {
        // Runs once, either from the call below or from the scope guard when the coroutine ends
        // early, so waiters are not left hanging.
        if (std::exchange(finished, true)) return;
        // A newer load may have taken the slot; the id keeps this one from clearing it.
        if (_pending && _pendingId == pendingId) _pending.reset();
        pending.TrySetResult(board);
    };
    const ScopeExit always(finish);
    for (int attempt = 0; attempt < Attempts && !board && _generation == generation && !_maintenance.IsOn();
         ++attempt) {
        CancellationSource limit;
        limit.CancelAfter(AttemptSeconds);
        board = co_await CallAsync(request, limit.Token());
        // Must be read before Cancel, after which every attempt would look timed out.
        const bool timedOut = limit.IsCancelled();
        limit.Cancel(); // stops the timer
        if (board) break;
        if (timedOut)
            Log::Warning("{} {} board: no answer in {} s, attempt {}/{}", LogTag, FunctionName, AttemptSeconds,
                         attempt + 1, Attempts);
        if (attempt + 1 < Attempts) co_await DelayRealtime(RetryPauseSeconds);
    }
    // If load 2 is applied before load 1 returns, 1 is less than 2 and the older board is dropped.
    // Its waiters then receive null.
    if (_generation != generation || load < _appliedLoad) board = nullptr;
    if (board) {
        _appliedLoad = load;
        _last = board;
        // If Invalidate ran or the trophies changed meanwhile, the board is still kept, but with a
        // load time of minus infinity, so the next GetAsync does not take it from the cache.
        _loadedAt = _stale == stale && Trophies() == balance ? Now() : -std::numeric_limits<double>::infinity();
        _loadedBalance = balance;
    }
    const bool applied = board != nullptr;
    finish();
    // Waiters have the board before those who follow the changes hear of it.
    if (applied) Changed.Raise();
}

Task<RaceLeaderboardClient::BoardPtr> RaceLeaderboardClient::GetPageAsync(int start, int count, int version,
                                                                          CancellationToken ct) {
    if (_maintenance.IsOn()) co_return nullptr;
    co_return co_await CallAsync({{"op", "page"}, {"start", start}, {"count", count}, {"version", version}}, ct);
}

Task<SeasonClaim> RaceLeaderboardClient::ClaimSeasonAsync(int season, CancellationToken ct) {
    if (_maintenance.IsOn()) co_return SeasonClaim{};
    const auto settled = co_await ExecuteAsync({{"op", "claim"}, {"version", season}}, ct).Settled();
    if (settled.WasCancelled()) co_return SeasonClaim{};
    if (settled.Failed()) {
        Log::Warning("{} {} claim: {}", LogTag, FunctionName, DescribeException(settled.Error()));
        co_return SeasonClaim{};
    }
    const CallAnswer answer = settled.Value();
    const bool maintenance = CheckMaintenance(answer);
    const Json* object = answer.Object();
    const auto warn = [&] {
        Log::Warning("{} {} claim {}: {} {} {}", LogTag, FunctionName, season, ToString(answer.result.Status),
                     answer.result.Error, answer.ErrorText());
    };
    // None of these is a verdict on the claim, so the default result comes back with Answered
    // false.
    if (!answer.result.IsOk() || !object || !object->contains("ok") || answer.ErrorText() == "server_error" ||
        maintenance) {
        warn();
        co_return SeasonClaim{};
    }
    if (!TrueAt(object, "ok")) {
        warn();
        // The backend did answer and refused: Answered is true, the rank stays 0 and Granted() is
        // false.
        co_return SeasonClaim{.Answered = true};
    }
    const SeasonClaim result = SeasonClaim::Parse(*object);
    if (result.Rank < 1) warn();
    co_return result;
}

Task<bool> RaceLeaderboardClient::DevEndSeasonAsync(CancellationToken ct) {
    const CallAnswer answer = co_await ExecuteAsync({{"op", "dev_end_season"}}, ct);
    const bool ok = answer.result.IsOk() && TrueAt(answer.Object(), "ok");
    if (ok) {
        const auto ended = answer.Object()->find("ended");
        Log::Info("{} {} dev_end_season: season {} ended", LogTag, FunctionName,
                  ended != answer.Object()->end() ? DumpJson(*ended) : std::string());
    } else {
        Log::Warning("{} {} dev_end_season: {} {} {}", LogTag, FunctionName, ToString(answer.result.Status),
                     answer.result.Error, answer.ErrorText());
    }
    // Done whether or not the season ended, so the next GetAsync loads afresh.
    Reset();
    co_return ok;
}

void RaceLeaderboardClient::Invalidate() {
    _loadedAt = -std::numeric_limits<double>::infinity();
    // Keeps later callers from joining a load already under way and makes that load's result count
    // as expired.
    ++_stale;
}

void RaceLeaderboardClient::Reset() {
    _pending.reset();
    // Loads under way stop retrying, and whatever they bring is dropped.
    ++_generation;
    _last = nullptr;
    _loadedAt = -std::numeric_limits<double>::infinity();
    Changed.Raise();
}

void RaceLeaderboardClient::MarkClaimed(int season) {
    _claimedSeason = season;
    if (_last) _last->ClearReward();
    // Comes before the event, so that a listener calling GetAsync gets a new load and not the
    // cached board.
    Invalidate();
    Changed.Raise();
}

std::optional<int> RaceLeaderboardClient::SeasonTrophies() const {
    if (!_last) return std::nullopt;
    if (_last->Me) return _last->Me->Trophies;
    if (_last->Outside) return _last->Outside->Trophies;
    return std::nullopt;
}

std::optional<int> RaceLeaderboardClient::SeasonTrophiesNow(int balance) const {
    const auto trophies = SeasonTrophies();
    if (!trophies) return std::nullopt;
    // Adds what was won since the load: 40 season trophies loaded at a balance of 100 become 55 at
    // 115. A lower balance takes nothing away.
    return *trophies + std::max(0, balance - _loadedBalance);
}

} // namespace Vostrelin
