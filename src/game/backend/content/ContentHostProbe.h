#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AnalyticsService;
class ContentHostRouter;
struct BackendConfig;

/// Once a day, times one request to each content host and one to the backend. It only measures.
class ContentHostProbe final : public IAsyncStartable {
public:
    ContentHostProbe(AnalyticsService& analytics, ContentHostRouter& router, const BackendConfig& backend)
        : _analytics(analytics), _router(router), _backend(backend) {}

    Task<> StartAsync(CancellationToken ct) override;

private:
    enum class Resource { Catalog, Api };

    Task<> ProbeUrlAsync(std::string label, std::string url, bool isActive, Resource resource, CancellationToken ct);
    Task<> ProbeRelayAsync(bool webSockets, CancellationToken ct);

    AnalyticsService& _analytics;
    ContentHostRouter& _router;
    const BackendConfig& _backend;
};

} // namespace Vostrelin
