#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"

namespace Engine {
struct HttpResponse;
}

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

    /// A day after the last pass, or at once when the clock has been set back before it.
    static bool IsDue(DateTime lastProbeUtc, DateTime nowUtc);
    /// Any answer of the server counts: the backend has nothing at the address probed.
    static bool IsApiReachable(const HttpResponse& response);
    /// The earliest instant when no pass has been saved, or what was saved cannot be read.
    static DateTime ReadLastProbeUtc();

private:
    enum class Resource { Catalog, Api };

    Task<> ProbeUrlAsync(std::string label, std::string url, bool isActive, Resource resource, CancellationToken ct);
    Task<> ProbeRelayAsync(bool webSockets, CancellationToken ct);

    AnalyticsService& _analytics;
    ContentHostRouter& _router;
    const BackendConfig& _backend;
};

} // namespace Vostrelin
