/*
 * Gets the server time for the clock by racing two sources and taking the first that has one. The
 * start uses either one short race or repeated races within a time limit; both fall back to the
 * device's clock and mark the server time as pending. PingAsync runs the same race later and,
 * while that mark is set, re-anchors the clock with the answer.
 */
#include "engine/net/Network.h"
#include "game/device/time/GoogleTimeProvider.h"
#include "game/device/time/NtpTimeProvider.h"
#include "game/device/time/TimeService.h"

namespace Vostrelin {
namespace {

constexpr int ProviderTimeoutSec = 3;
constexpr double RetryDelaySec = 2;
constexpr double OfflineBootTimeoutSec = 4;
/// How long the start waits for the server's time when the network is there: a server that does not answer by
/// then is down or wrongly named, and the game starts on the device's clock rather than stand on the loading screen.
constexpr double BootServerTimeLimitSec = 12;

Task<std::optional<DateTime>> TryProviderAsync(ITimeRemoteApiProvider* provider, std::string name,
                                               CancellationToken ct) {
    try {
        co_return co_await provider->GetUtcTimeAsync(ProviderTimeoutSec, ct);
    } catch (const std::exception& error) {
        Log::Error("[TimeService] provider '{}' failed: {}", name, error.what());
    }
    co_return std::nullopt;
}

} // namespace

/// Won by the first source that has a time; lost when all have given up.
struct TimeService::Race {
    CancellationSource stop;
    CompletionSource<std::optional<ServerTime>> winner{};
    // Must equal the number of RunAsync calls in RaceProvidersAsync: with more, the race could end
    // early, with fewer, a lost race would never end.
    int running = 2;

    static Task<> RunAsync(std::shared_ptr<Race> race, ITimeRemoteApiProvider* provider, std::string name) {
        // Settled turns a throw into a value, so that the countdown below is always reached. The
        // shared pointer keeps the race alive for a loser that ends after the winner was returned.
        const auto answer = co_await TryProviderAsync(provider, name, race->stop.Token()).Settled();
        if (answer.Succeeded())
            if (const auto time = answer.Value()) race->winner.TrySetResult(ServerTime{*time, name});
        if (--race->running == 0) race->winner.TrySetResult(std::nullopt);
    }
};

Task<std::optional<TimeService::ServerTime>> TimeService::RaceProvidersAsync(CancellationToken ct) {
    const auto race = std::make_shared<Race>(CancellationSource::Linked({ct}));
    Race::RunAsync(race, &_googleProvider, "google").Forget();
    Race::RunAsync(race, &_ntpProvider, "ntp").Forget();
    const auto winner = co_await race->winner.GetTask();
    race->stop.Cancel();
    // A caller's cancellation can also end the race with no time; throwing here keeps it from
    // passing for silent sources.
    ct.ThrowIfCancelled();
    co_return winner;
}

Task<std::optional<DateTime>> TimeService::FetchServerTimeOnceAsync(CancellationToken ct) {
    if (Network::IsReachable()) {
        auto limit = CancellationSource::Linked({ct});
        limit.CancelAfter(OfflineBootTimeoutSec);
        const auto race = co_await RaceProvidersAsync(limit.Token()).Settled();
        // Tells the two ways of stopping apart: the caller's cancellation throws, while the 4 s
        // limit alone falls through to the device's clock.
        ct.ThrowIfCancelled();
        if (const auto time = race.Succeeded() ? race.Value() : std::nullopt) {
            _source = time->source;
            co_return time->utc;
        }
    }
    _source = "device";
    _serverTimePending = true;
    Log::Warning("[TimeService] No server time at the start of an offline-play user: the device clock is used until "
                 "the network is back.");
    co_return std::nullopt;
}

Task<std::optional<DateTime>> TimeService::FetchServerTimeWithRetryAsync(CancellationToken ct) {
    const double giveUpAt = Time::RealtimeSinceStartup() + BootServerTimeLimitSec;
    for (bool isRetry = false;; isRetry = true) {
        if (const auto time = co_await RaceProvidersAsync(ct)) {
            _source = time->source + (isRetry ? "_retry" : "");
            co_return time->utc;
        }
        Log::Error("[TimeService] all time providers failed to return a valid time.");
        // Stops when the next race could not begin before the limit. If each race fails after 1 s,
        // they start at 0, 3, 6 and 9 s, and the loop ends at 10 s. A race already running is not
        // cut short by the limit.
        if (Time::RealtimeSinceStartup() + RetryDelaySec >= giveUpAt) break;
        co_await DelayRealtime(RetryDelaySec, ct);
    }
    _source = "device";
    _serverTimePending = true;
    Log::Warning("[TimeService] The game's server gave no time in {:.0f}s: the device clock is used until it answers.",
                 BootServerTimeLimitSec);
    co_return std::nullopt;
}

Task<bool> TimeService::PingAsync(CancellationToken ct) {
    const auto time = co_await RaceProvidersAsync(ct);
    // A failed ping leaves the pending mark set for the next one. After re-anchoring, the next
    // AdvanceTime pays out any forward difference as elapsed seconds.
    if (time && std::exchange(_serverTimePending, false)) {
        _source = time->source + "_late";
        AnchorAt(time->utc);
        Log::Info("[TimeService] Server time arrived after an offline start ({}): re-anchored.", time->source);
    }
    co_return time.has_value();
}

} // namespace Vostrelin
