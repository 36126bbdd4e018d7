/*
 * Measures how well the game's hosts can be reached and sends each result as an analytics event.
 * StartAsync checks that a pass is due, waits for a catalogue and a further delay, saves the time
 * of the pass and then probes one target after another: the catalogue on each content host, the
 * backend, and Photon over both transports. Each probe is awaited before the next begins, so their
 * timings do not compete with one another.
 */
#include "game/backend/content/ContentHostProbe.h"

#include "engine/content/OnDemandContent.h"
#include "engine/platform/Preferences.h"
#include "game/analytics/AnalyticsService.h"
#include "game/backend/BackendConfig.h"
#include "game/backend/content/ContentCatalogLoader.h"
#include "game/backend/content/ContentDeliveryAnalytics.h"
#include "game/backend/content/ContentHostRouter.h"
#include "game/race/PhotonReachabilityProbe.h"

namespace Vostrelin {
namespace {

constexpr std::string_view LastProbeKey = "ContentHost.LastProbeUtc";
constexpr TimeSpan Interval = TimeSpan::FromHours(24);
// A launch that gets no catalogue within this time is not probed. Nothing is saved in that case,
// so the next launch may try again.
constexpr double CatalogWaitLimitSec = 300;
constexpr double StartDelaySec = 30;
constexpr double RequestTimeoutSec = 20;
constexpr float PhotonTimeoutSec = 20;

constexpr std::string_view ApiHostLabel = "playfab";
constexpr std::string_view PhotonHostLabel = "photon";

} // namespace

// Example: after a pass at 10:00, 09:59 the next day is too early and 10:00 is due. If the clock
// now reads 09:00 on the day of the pass, the difference is minus one hour, which is due as well;
// without that case, a clock once set a year ahead would stop the probes for a year.
bool ContentHostProbe::IsDue(DateTime lastProbeUtc, DateTime nowUtc) {
    const TimeSpan since = nowUtc - lastProbeUtc;
    return since < TimeSpan::Zero() || since >= Interval;
}

// A 404 counts as reachable, because a server had to send it; a failed response with status 0 does
// not.
bool ContentHostProbe::IsApiReachable(const HttpResponse& response) {
    return response.Succeeded() || response.status > 0;
}

DateTime ContentHostProbe::ReadLastProbeUtc() {
    // With nothing saved, the default value lies so far back that IsDue() lets the first pass go
    // ahead.
    return DateTime::TryParse(Preferences::GetString(LastProbeKey)).value_or(DateTime());
}

Task<> ContentHostProbe::StartAsync(CancellationToken ct) {
    const auto hasCatalog = [] { return OnDemandContent::Current().HasCatalog(); };
    // The saved time is checked first, so a launch on which no pass is due does not wait for the
    // catalogue at all.
    if (!IsDue(ReadLastProbeUtc(), DateTime::UtcNow()) ||
        !co_await WaitUntilOrTimeout(hasCatalog, CatalogWaitLimitSec, ct))
        co_return;
    co_await DelayRealtime(StartDelaySec, ct);
    // Leaves before the time is saved, so a launch without a network does not use up the day's
    // pass.
    if (!Network::IsReachable()) co_return;
    // Kept as the requests go out rather than when the last answer comes: the answers take real time, and the save
    // must fall at the same moment of play however fast the frames run. A probe cut short waits for the next day.
    Preferences::SetString(LastProbeKey, DateTime::UtcNow().ToString("o"));

    // The name and the list are both copied, because the router can switch hosts or take a new
    // list from Remote Config while a probe is suspended. Looping over the router's own vector
    // across the awaits could leave the loop with dangling references. The "active" value
    // therefore tells which host was active when the pass began.
    const std::string active = _router.ActiveHost();
    for (const std::string& host : std::vector(_router.Hosts()))
        co_await ProbeUrlAsync(ContentHostRouter::Label(host), host + ContentCatalogLoader::CatalogFile, host == active,
                               Resource::Catalog, ct);
    co_await ProbeUrlAsync(std::string(ApiHostLabel), _backend.BaseUrl(), false, Resource::Api, ct);
    for (const bool webSockets : {false, true})
        co_await ProbeRelayAsync(webSockets, ct);
}

// Sends the request through Http::Send and not through OnDemandContent, whose URL override would
// turn the primary host's address into the active mirror's. A failure here is not reported to the
// router, so a probe cannot cause a switch.
Task<> ContentHostProbe::ProbeUrlAsync(std::string label, std::string url, bool isActive, Resource resource,
                                       CancellationToken ct) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = RequestTimeoutSec;
    // Asks caches along the way to check with the origin, so that the time measured is not just
    // that of a stored copy nearby.
    request.headers["Cache-Control"] = "no-cache";
    const double start = Time::RealtimeSinceStartup();
    const HttpResponse response = co_await Http::Send(std::move(request), ct);
    // Whole milliseconds, with the fraction dropped: 0.2506 seconds becomes 250. The span runs
    // until this coroutine resumes, so it can include a wait for the next frame.
    const auto ms = static_cast<int64_t>((Time::RealtimeSinceStartup() - start) * 1000);

    // A catalogue must arrive successfully, while the backend only has to answer.
    const bool ok = resource == Resource::Api ? IsApiReachable(response) : response.Succeeded();
    Log::Info("[ContentHost] Probe {}: ok={}, {} ms, {} B, {} {}", label, ok ? "True" : "False", ms,
              response.body.size(), response.status, response.error);
    _analytics.TrySendEvent("content_host_probe", {{"host", label},
                                                   {"active", isActive},
                                                   {"resource", resource == Resource::Api ? "api" : "catalog"},
                                                   {"ok", ok},
                                                   {"ms", ms},
                                                   {"bytes", int64_t{std::ssize(response.body)}},
                                                   {"responseCode", int64_t{response.status}},
                                                   {"error", ContentDeliveryAnalytics::Truncate(response.error)}});
}

// Sends the same event with the same fields as the HTTP probes, so the results can be compared
// side by side. The transport stands in "resource"; the byte count and response code are fixed at
// 0, since the result offers neither.
Task<> ContentHostProbe::ProbeRelayAsync(bool webSockets, CancellationToken ct) {
    const PhotonReachabilityProbe::Result result =
        co_await PhotonReachabilityProbe::ProbeAsync(webSockets, PhotonTimeoutSec, ct);
    const char* resource = webSockets ? "wss" : "udp";
    Log::Info("[ContentHost] Probe {} {}: ok={}, {} ms {}", PhotonHostLabel, resource, result.Ok ? "True" : "False",
              result.Milliseconds, result.Error);
    _analytics.TrySendEvent("content_host_probe", {{"host", std::string(PhotonHostLabel)},
                                                   {"active", false},
                                                   {"resource", resource},
                                                   {"ok", result.Ok},
                                                   {"ms", result.Milliseconds},
                                                   {"bytes", int64_t{0}},
                                                   {"responseCode", int64_t{0}},
                                                   {"error", ContentDeliveryAnalytics::Truncate(result.Error)}});
}

} // namespace Vostrelin
