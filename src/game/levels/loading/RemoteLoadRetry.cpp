/*
 * Loads a content key until it succeeds, in series of AttemptsBeforeReport tries. RecoverAsync
 * runs between the tries of a series; at its end the caller's callback is awaited before the next
 * series, or the last error is thrown. A cancelled load throws at once and is not retried.
 */
#include "game/levels/loading/RemoteLoadRetry.h"

#include "engine/content/OnDemandContent.h"
#include "engine/core/Strings.h"
#include "game/levels/loading/DownloadProgressTracker.h"
#include "game/levels/loading/RemoteLoadReports.h"

namespace Vostrelin {
namespace {

constexpr double DnsRetrySeconds = 2;

} // namespace

Task<ContentHandle> RemoteLoadRetry::RunAsync(std::string what, std::string key,
                                              std::function<Task<>()> onAttemptsExhausted) {
    // With three attempts to a series this counts 1, 2, 3, 1, 2 and so on.
    for (int attempt = 1;; attempt = attempt % AttemptsBeforeReport + 1) {
        ContentHandle handle = OnDemandContent::Current().Load(key);
        _tracker.TrackHandle(handle);
        const Outcome<> outcome = co_await handle.Completion().Settled();
        outcome.ThrowIfCancelled();
        if (outcome.Succeeded()) {
            if (_router) _router->ReportRemoteLoadSucceeded(handle.GetDownloadStatus().totalBytes > 0);
            co_return handle;
        }
        // Let go before recovery clears the cache for the same key; the next pass makes its own
        // handle.
        handle.Release();

        const FailedAttempt failure{what, attempt, outcome.Error(), HttpError::ResponseOf(outcome.Error())};
        Log::Error("[RemoteLoad] '{}' attempt {}/{} failed: {}", what, attempt, AttemptsBeforeReport,
                   outcome.Message());
        OnAttemptFailed.Raise(failure);

        if (attempt < AttemptsBeforeReport)
            co_await RecoverAsync(failure, key);
        else if (onAttemptsExhausted)
            co_await onAttemptsExhausted();
        else
            outcome.Rethrow();
    }
}

Task<> RemoteLoadRetry::RecoverAsync(FailedAttempt failure, std::string key) {
    const bool isDnsFailure =
        failure.request && Strings::ContainsIgnoreCase(failure.request->error, HttpResponse::DnsError);
    co_await (isDnsFailure ? DelayRealtime(DnsRetrySeconds) : NextFrame());
    // A failed web request says nothing against the cached files, so they are kept.
    if (failure.request) co_return;
    // A failed clear is only logged, so that it cannot end the retries.
    try {
        OnDemandContent::Current().ClearDependencyCache(key);
    } catch (const std::exception& error) {
        Log::Warning("[RemoteLoad] cache clear for '{}' failed: {}", key, error.what());
    }
}

} // namespace Vostrelin
