/*
 * Keeps the maintenance flag in step with title data, with callers sharing a read that is under
 * way. RefreshAsync decides whether a read is due, ReadAsync fetches the value, and Set hands it
 * to Announce. A failed or timed-out read leaves the flag as it was and still completes the shared
 * task.
 */
#include "game/race/leaderboard/RaceLeaderboardMaintenance.h"

#include "engine/core/Strings.h"
#include "game/backend/PlayFabSession.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"

namespace Vostrelin {

bool RaceLeaderboardMaintenance::Parse(const std::optional<std::string>& value) {
    return value && Strings::EqualsIgnoreCase(Strings::Trim(*value), "true");
}

Task<> RaceLeaderboardMaintenance::RefreshAsync() {
    if (Time::RealtimeSinceStartup() - _readAt < ReadEverySeconds) return {};
    if (_reading) return _reading->GetTask();
    CompletionSource<> reading;
    // Stored before ReadAsync starts, so that a read that ends without suspending still finds its
    // entry to clear.
    _reading = reading;
    ReadAsync(reading).Forget();
    return reading.GetTask();
}

Task<> RaceLeaderboardMaintenance::ReadAsync(CompletionSource<> reading) {
    CancellationSource limit;
    limit.CancelAfter(ReadTimeoutSeconds);
    const auto settled = co_await _session.GetTitleDataAsync({TitleDataKey}, limit.Token()).Settled();
    limit.Cancel(); // stops the timer
    const double now = Time::RealtimeSinceStartup();
    if (settled.WasCancelled()) {
        // After a failure at 100 s, _readAt becomes 100 - 60 + 10 = 50, so RefreshAsync lets the
        // next read through at 110 s.
        RetryLater(now);
        Log::Warning("{} Title Data {}: no answer in {} s", LogTag, TitleDataKey, ReadTimeoutSeconds);
    } else if (settled.Failed()) {
        RetryLater(now);
        Log::Warning("{} Title Data {}: {}", LogTag, TitleDataKey, DescribeException(settled.Error()));
    } else if (const BackendCallResult& result = settled.Value(); !result.IsOk()) {
        RetryLater(now);
        Log::Warning("{} Title Data {}: {} {}, maintenance stays {}", LogTag, TitleDataKey, ToString(result.Status),
                     result.Error, _server ? "on" : "off");
    } else {
        _readAt = now;
        std::optional<std::string> value;
        if (result.Data.is_object())
            if (const auto data = result.Data.find("Data"); data != result.Data.end() && data->is_object())
                if (const auto found = data->find(TitleDataKey); found != data->end() && found->is_string())
                    value = found->get<std::string>();
        // An answer without the key, or with a value that is no string, counts as maintenance off.
        Set(Parse(value));
    }
    if (_reading && _reading->GetTask().State() == reading.GetTask().State()) _reading.reset();
    reading.TrySetResult();
}

void RaceLeaderboardMaintenance::Set(bool server) {
    _server = server;
    Announce();
}

void RaceLeaderboardMaintenance::ForgetLastRead() {
    _reading.reset();
    _readAt = -std::numeric_limits<double>::infinity();
}

void RaceLeaderboardMaintenance::Reset() {
    ForgetLastRead();
    Set(false);
}

void RaceLeaderboardMaintenance::Announce() {
    // Repeated reports of the same state stop here and raise nothing.
    if (_server == _announced) return;
    _announced = _server;
    Log::Info("{} maintenance {}", LogTag, _server ? "on" : "off");
    // Made stale before the event, because RaceRankView reads the board from its handler and must
    // not get the old one.
    if (!_server) _client->Invalidate();
    Changed.Raise();
}

} // namespace Vostrelin
