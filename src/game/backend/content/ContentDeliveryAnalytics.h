#pragma once

#include "game/common/Game.h"
#include "game/levels/loading/RemoteLoadRetry.h"

namespace Engine {
struct HttpResponse;
}

namespace Vostrelin {

class AnalyticsService;
class ContentHostRouter;
struct ContentHostSwitch;

/// Reports each change of content host, and each download that fails.
class ContentDeliveryAnalytics final : public IInitializable {
public:
    ContentDeliveryAnalytics(AnalyticsService& analytics, ContentHostRouter& router, RemoteLoadRetry& retry)
        : _analytics(analytics), _router(router), _retry(retry) {}

    void OnInitialize() override;

    /// An error's text, at the length that an event may carry. No text is no parameter: an event of a request that
    /// went well carries no "error".
    static std::optional<std::string> Truncate(std::string_view error);

private:
    void SendHostSwitched(const ContentHostSwitch& hostSwitch);
    void SendRemoteLoadFailed(const RemoteLoadRetry::FailedAttempt& failure);

    AnalyticsService& _analytics;
    ContentHostRouter& _router;
    RemoteLoadRetry& _retry;
};

} // namespace Vostrelin
