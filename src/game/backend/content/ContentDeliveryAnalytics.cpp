/*
 * Turns host switches and failed load attempts into analytics events. On initialization it
 * subscribes to the router and to the retry, then sends the switches that the router queued while
 * nobody listened. Error texts are shortened on the way, and an empty one is sent as no value.
 */
#include "game/backend/content/ContentDeliveryAnalytics.h"

#include "engine/core/Strings.h"
#include "engine/net/Http.h"
#include "game/analytics/AnalyticsService.h"
#include "game/backend/content/ContentHostRouter.h"
#include "game/backend/content/ContentHostSwitch.h"
#include "game/levels/loading/RemoteLoadRetry.h"

namespace Vostrelin {

void ContentDeliveryAnalytics::OnInitialize() {
    _router.OnHostSwitched.Subscribe(this, &ContentDeliveryAnalytics::SendHostSwitched);
    _retry.OnAttemptFailed.Subscribe(this, &ContentDeliveryAnalytics::SendRemoteLoadFailed);
    // Drained after subscribing: from then on the router raises switches directly instead of
    // queueing them, so none is lost between the two steps and none is sent twice.
    for (const ContentHostSwitch& hostSwitch : _router.DrainPendingSwitches())
        SendHostSwitched(hostSwitch);
}

void ContentDeliveryAnalytics::SendHostSwitched(const ContentHostSwitch& hostSwitch) {
    _analytics.TrySendEvent("content_host_switched", {{"from", ContentHostRouter::Label(hostSwitch.FromHost)},
                                                      {"to", ContentHostRouter::Label(hostSwitch.ToHost)},
                                                      {"resource", hostSwitch.Resource},
                                                      {"error", Truncate(hostSwitch.Error)},
                                                      {"responseCode", hostSwitch.ResponseCode}});
}

void ContentDeliveryAnalytics::SendRemoteLoadFailed(const RemoteLoadRetry::FailedAttempt& failure) {
    AnalyticsParams params{{"what", failure.what},
                           {"attempt", int64_t{failure.attempt}},
                           {"error", Truncate(ExceptionMessage(failure.error))}};
    // The request's own error says more than the exception that carried it.
    if (failure.request) {
        params["host"] = _router.LabelForUrl(failure.request->url);
        // Only bundles are told apart here; a catalogue or its hash counts as "other", unlike in
        // the router's own DescribeResource().
        params["resource"] = Strings::EndsWithIgnoreCase(failure.request->url, ".bundle") ? "bundle" : "other";
        params["responseCode"] = int64_t{failure.request->status};
        // Replaces the exception's message set above, even when the request has no error text; the
        // parameter then has no value.
        params["error"] = Truncate(failure.request->error);
    }
    _analytics.TrySendEvent("remote_load_failed", std::move(params));
}

std::optional<std::string> ContentDeliveryAnalytics::Truncate(std::string_view error) {
    constexpr int MaxErrorLength = 120;
    // Example: a text of 300 is cut to its first 120, one of 80 stays whole.
    if (error.empty()) return std::nullopt;
    return Strings::Substring(error, 0, MaxErrorLength);
}

} // namespace Vostrelin
