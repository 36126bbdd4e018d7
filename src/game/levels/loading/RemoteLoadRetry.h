#pragma once

#include "engine/content/ContentHandle.h"
#include "game/common/Game.h"

namespace Engine {
struct HttpResponse;
}

namespace Vostrelin {

class RemoteLoadReports;
class DownloadProgressTracker;

/// Loads on-demand content, and keeps trying.
class RemoteLoadRetry {
public:
    static constexpr int AttemptsBeforeReport = 3;

    struct FailedAttempt {
        std::string what;
        /// From 1 within each series.
        int attempt;
        std::exception_ptr error;
        /// Null when no web request failed: the content is damaged or missing.
        std::shared_ptr<const HttpResponse> request;
    };

    RemoteLoadRetry(DownloadProgressTracker& tracker, Lazy<RemoteLoadReports> router)
        : _tracker(tracker), _router(router) {}

    /// `what` names the content in logs. After each series of failures `onAttemptsExhausted` is awaited and another
    /// series begins; without it, the last failure is thrown.
    Task<ContentHandle> RunAsync(std::string what, std::string key, std::function<Task<>()> onAttemptsExhausted);

    Event<const FailedAttempt&> OnAttemptFailed;

private:
    Task<> RecoverAsync(FailedAttempt failure, std::string key);

    DownloadProgressTracker& _tracker;
    Lazy<RemoteLoadReports> _router;
};

} // namespace Vostrelin
