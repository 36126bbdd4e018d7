/*
 * Submits times to the city leaderboards and reads boards, pages and ranks, with a cache for each
 * kind of answer. Requests go through AskAsync, which repeats failures that may pass, and
 * CallOnceAsync, which limits the time of one attempt. The caches are keyed by level index, while
 * the backend is asked with the key from boardOf. Because other calls can run while one awaits,
 * each level has a version that Store and Invalidate raise; a read remembers it before asking and
 * caches its answer only if it has not changed.
 */
#include "game/arena/LevelLeaderboardClient.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/arena/LevelLeaderboardsRemoteConfig.h"
#include "game/backend/JsonMembers.h"
#include "game/backend/PlayFabSession.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/race/MultiplayerService.h"

namespace Vostrelin {

// The lambdas hold references to the four services, so these must outlive the client. Nickname,
// icon and cache time are looked up at each use, so a change of profile or remote config takes
// effect without a new client.
LevelLeaderboardClient::LevelLeaderboardClient(PlayFabSession& session, IRemoteConfigProvider& config,
                                               MultiplayerService& profile, LevelsDatabase& levels)
    : LevelLeaderboardClient(Dependencies{
          .call =
              [&session](std::string name, Json args, CancellationToken ct) {
                  return session.ExecuteAsync(std::move(name), std::move(args), BackendTransport::Function, ct);
              },
          .clock = [] { return Time::RealtimeSinceStartup(); },
          .cacheSeconds =
              [&config] {
                  const auto read =
                      config.TryGetRemoteConfig<LevelLeaderboardsRemoteConfig>(RemoteConfigKeys::LevelLeaderboards);
                  return read ? static_cast<double>(read->RankCacheSeconds) : DefaultCacheSeconds;
              },
          .nickname = [&profile] { return profile.Nickname(); },
          .icon = [&profile] { return profile.IconIndex(); },
          .boardOf = [&levels](int level) { return levels.KeyOf(level); },
          .slotName = [&levels](int level) { return levels.DisplayNameOf(level); },
          .build = [] { return Application::Version(); }}) {}

Task<BackendCallResult> LevelLeaderboardClient::CallOnceAsync(Json args, CancellationToken ct) {
    // Linked to the caller's token, so the call ends on the caller's cancellation or on the
    // attempt's own time limit, whichever comes first.
    auto limit = CancellationSource::Linked({ct});
    if (_d.attemptSeconds > 0) limit.CancelAfter(_d.attemptSeconds);
    const auto call = co_await _d.call(FunctionName, std::move(args), limit.Token()).Settled();
    limit.Cancel(); // stops the timer
    if (call.WasCancelled()) {
        // Both causes look the same in the settled call. Only the caller's token tells them apart:
        // its cancellation is passed on, and a timeout becomes a network error that AskAsync may
        // try again.
        if (ct.IsCancelled()) call.Rethrow();
        co_return BackendCallResult{.Status = BackendCallStatus::NetworkError,
                                    .Error = fmt::format("no answer in {} s", _d.attemptSeconds)};
    }
    if (call.Failed())
        co_return BackendCallResult{.Status = BackendCallStatus::NetworkError,
                                    .Error = DescribeException(call.Error())};
    co_return call.Value();
}

// Repeats network errors, unreadable answers, "server_error" and "throttled"; any other refusal by
// the backend returns at once, since asking again would send the same request. Cancellation comes
// back as an error in the Reply and is not thrown.
Task<LevelLeaderboardClient::Reply> LevelLeaderboardClient::AskAsync(Json args, CancellationToken ct) {
    const std::string op = args.value("op", "");
    std::string error = LevelBoard::ErrorNetwork;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        if (ct.IsCancelled()) co_return Reply{.Error = LevelBoard::ErrorCancelled};
        // The arguments are copied and not moved, because the next attempt sends them again.
        const auto settled = co_await CallOnceAsync(args, ct).Settled();
        if (settled.WasCancelled()) co_return Reply{.Error = LevelBoard::ErrorCancelled};
        if (settled.Failed()) {
            Log::Warning("{} {} {}: {}", LogTag, FunctionName, op, DescribeException(settled.Error()));
            co_return Reply{.Error = LevelBoard::ErrorNetwork};
        }
        const BackendCallResult result = settled.Value();
        std::string detail;
        if (!result.IsOk()) {
            error = LevelBoard::ErrorNetwork;
            detail = fmt::format("{} {}", EnumName(result.Status), result.Error);
        } else if (!result.Data.is_object() || !result.Data.contains("ok")) {
            error = LevelBoard::ErrorBadAnswer;
            detail = "unreadable answer";
        } else if (result.Data["ok"].is_boolean() && result.Data["ok"].get<bool>()) {
            co_return Reply{.Data = result.Data};
        } else {
            const auto text = result.Data.find("error");
            error =
                text != result.Data.end() && text->is_string() ? text->get<std::string>() : LevelBoard::ErrorBadAnswer;
            if (error != LevelBoard::ErrorServer && error != LevelBoard::ErrorThrottled) {
                Log::Warning("{} {} {}: {}", LogTag, FunctionName, op, error);
                co_return Reply{.Error = error};
            }
            detail = error;
        }
        Log::Warning("{} {} {}: {}, attempt {}/{}", LogTag, FunctionName, op, detail, attempt, Attempts);
        // A throttled call waits longer by ThrottledPauseFactor. There is no pause after the last
        // attempt, and a cancelled pause ends the whole request.
        const double pause = _d.pauseSeconds * (error == LevelBoard::ErrorThrottled ? ThrottledPauseFactor : 1);
        if (attempt < Attempts && pause > 0) {
            const auto waited = co_await DelayRealtime(pause, ct).Settled();
            if (!waited.Succeeded()) co_return Reply{.Error = LevelBoard::ErrorCancelled};
        }
    }
    // Reached when the attempts are used up; the error is that of the last one.
    co_return Reply{.Error = error};
}

// A level never stored or invalidated is at 0, and its first change makes it 1, so a read begun
// before that change also notices it.
int LevelLeaderboardClient::Version(int level) const {
    const auto found = _versions.find(level);
    return found == _versions.end() ? 0 : found->second;
}

// The rank is taken from the board with the same time stamp, so both caches agree. Pages are
// dropped because they may show the order from before this board.
void LevelLeaderboardClient::Store(int level, const LevelBoard& board, const std::string& nickname, int icon) {
    const double at = _d.clock();
    _boards[level] = {board, at, nickname, icon};
    _ranks[level] = {board.Rank, at};
    _pages.erase(level);
    ++_versions[level];
}

void LevelLeaderboardClient::Invalidate(int level) {
    _boards.erase(level);
    _ranks.erase(level);
    _pages.erase(level);
    // The version rises even if nothing was cached, so that a read still under way cannot bring
    // the dropped state back.
    ++_versions[level];
}

Task<LevelBoard> LevelLeaderboardClient::SubmitAsync(int level, int timeMs, std::string layout, CancellationToken ct) {
    if (level < 0) co_return LevelBoard::Failed(LevelBoard::ErrorBadRequest, level);
    // Read before the await, so that the cached board is filed under the name and icon that were
    // sent, even if the profile changes meanwhile.
    const std::string nickname = _d.nickname();
    const int icon = _d.icon();
    Json args = {{"op", "level_submit"},
                 {"level", _d.boardOf(level)},
                 {"time_ms", timeMs},
                 {"layout", layout},
                 {"nickname", nickname},
                 {"icon", icon},
                 {"slot_name", _d.slotName(level)},
                 {"slot_place", level},
                 {"build", _d.build()}};
    const Reply reply = co_await AskAsync(std::move(args), ct);
    if (!reply.Ok()) {
        // Other errors leave the caches as they are; this one drops what is held for the level.
        if (reply.Error == "stale_layout") Invalidate(level);
        co_return LevelBoard::Failed(reply.Error, level);
    }
    LevelBoard board = LevelBoard::Parse(&*reply.Data);
    // A board with a rank, or with the player beyond the kept places, is a full standing and
    // replaces the cache. An accepted answer with neither only clears it, so the next read asks
    // the backend.
    if (board.Ok && (board.Rank || board.Beyond))
        Store(level, board, nickname, icon);
    else if (board.Ok)
        Invalidate(level);
    co_return board;
}

Task<LevelBoard> LevelLeaderboardClient::GetBoardAsync(int level, CancellationToken ct) {
    if (level < 0) co_return LevelBoard::Failed(LevelBoard::ErrorBadRequest, level);
    const std::string nickname = _d.nickname();
    const int icon = _d.icon();
    // The board was asked for with a nickname and an icon, so a change of either makes the cached
    // one unusable even while it is fresh.
    if (const auto found = _boards.find(level); found != _boards.end() && IsFresh(found->second.At) &&
                                                found->second.Nickname == nickname && found->second.Icon == icon)
        co_return found->second.Board;
    const int version = Version(level);
    const Reply reply = co_await AskAsync(
        {{"op", "level_board"}, {"level", _d.boardOf(level)}, {"nickname", nickname}, {"icon", icon}}, ct);
    if (!reply.Ok()) co_return LevelBoard::Failed(reply.Error, level);
    LevelBoard board = LevelBoard::Parse(&*reply.Data);
    // If this read began at version 3 and a submit has since raised it to 4, the caller still gets
    // the answer, but the newer board stays in the cache.
    if (board.Ok && Version(level) == version) Store(level, board, nickname, icon);
    co_return board;
}

Task<LevelBoard> LevelLeaderboardClient::GetPageAsync(int level, int start, int count, CancellationToken ct) {
    // Places count from 1, so a start of 0 is refused without a call.
    if (level < 0 || start < 1 || count < 1) co_return LevelBoard::Failed(LevelBoard::ErrorBadRequest, level);
    // Pages are found by exact start and count: 1 and 20 do not serve a request for 1 and 10.
    if (const auto city = _pages.find(level); city != _pages.end())
        if (const auto found = city->second.find({start, count});
            found != city->second.end() && IsFresh(found->second.At))
            co_return found->second.Page;
    const int version = Version(level);
    const Reply reply =
        co_await AskAsync({{"op", "level_page"}, {"level", _d.boardOf(level)}, {"start", start}, {"count", count}}, ct);
    if (!reply.Ok()) co_return LevelBoard::Failed(reply.Error, level);
    LevelBoard page = LevelBoard::Parse(&*reply.Data);
    // Caching a page does not raise the version, so pages of one level that load at the same time
    // can all be kept.
    if (page.Ok && Version(level) == version) _pages[level][{start, count}] = {page, _d.clock()};
    co_return page;
}

// A level missing from the result has an unknown rank, while one present with nullopt has no rank.
// Negative and repeated levels are skipped, and fresh ranks come from the cache.
Task<std::map<int, std::optional<int>>> LevelLeaderboardClient::GetRanksAsync(std::vector<int> levels,
                                                                              CancellationToken ct) {
    std::map<int, std::optional<int>> answer;
    std::vector<int> missing;
    std::set<int> seen;
    for (const int level : levels) {
        if (level < 0 || !seen.insert(level).second) continue;
        if (const auto found = _ranks.find(level); found != _ranks.end() && IsFresh(found->second.At))
            answer[level] = found->second.Rank;
        else
            missing.push_back(level);
    }
    // The missing levels are asked for in chunks: if RanksPerRequest were 20, 45 levels would take
    // requests of 20, 20 and 5.
    for (size_t first = 0; first < missing.size(); first += RanksPerRequest) {
        const std::vector<int> chunk(
            missing.begin() + static_cast<std::ptrdiff_t>(first),
            missing.begin() + static_cast<std::ptrdiff_t>(std::min(missing.size(), first + RanksPerRequest)));
        std::map<int, int> versions;
        Json keys = Json::array();
        for (const int level : chunk) {
            // Noted for each chunk just before its request, since versions may have moved while an
            // earlier chunk was awaited.
            versions[level] = Version(level);
            keys.push_back(_d.boardOf(level));
        }
        const Reply reply = co_await AskAsync({{"op", "level_ranks"}, {"levels", std::move(keys)}}, ct);
        // A failure ends the whole query, but cached ranks and those of earlier chunks are still
        // returned.
        if (!reply.Ok()) co_return answer;
        const auto ranks = reply.Data->find("ranks");
        if (ranks == reply.Data->end() || !ranks->is_object()) {
            Log::Warning("{} {} level_ranks: no ranks in the answer", LogTag, FunctionName);
            co_return answer;
        }
        for (const int level : chunk) {
            const auto member = ranks->find(std::to_string(_d.boardOf(level)));
            // A rank past an int's range would wrap round to another place.
            if (member == ranks->end() ||
                !(member->is_null() || (member->is_number_integer() && JsonMembers::Fits<int>(*member))))
                continue;
            const std::optional<int> rank = member->is_null() ? std::nullopt : std::optional(member->get<int>());
            answer[level] = rank;
            // The caller gets the rank in either case; the version only decides whether it is
            // cached.
            if (Version(level) == versions[level]) _ranks[level] = {rank, _d.clock()};
        }
    }
    co_return answer;
}

} // namespace Vostrelin
