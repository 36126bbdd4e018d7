/*
 * Chooses between UDP and secure WebSockets from the remote setting and a remembered deadline, and
 * puts the reason for a connection's choice into a word. Apart from that, it times a trial
 * connection: a client of its own is pumped in a loop until the relay lists its regions, the link
 * drops with a cause, or the time is up. The outer call turns exceptions into failed results, so
 * callers have to handle only cancellation.
 */
#include "game/race/PhotonReachabilityProbe.h"

#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/network/RelayDirectory.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

namespace PhotonProtocolChoice {

bool IsForcedByConfig(std::optional<std::string_view> configValue) {
    return configValue && Strings::EqualsIgnoreCase(Strings::Trim(*configValue), WebSockets);
}

// The deadline itself is already past: with `rememberedUntil` 1000, a `now` of 999 still remembers
// and 1000 does not.
bool UseWebSockets(std::optional<std::string_view> configValue, int64_t rememberedUntil, int64_t now) {
    return now < rememberedUntil || IsForcedByConfig(configValue);
}

// A fallback is told first, whatever was requested. "remembered" is inferred: WebSockets were
// requested although the settings did not force them.
std::string Reason(const ConnectionReport& report, bool forcedByConfig) {
    if (report.FellBack()) return "fallback";
    if (report.RequestedWebSockets) return forcedByConfig ? "remote_config" : "remembered";
    return "default";
}

} // namespace PhotonProtocolChoice

namespace PhotonReachabilityProbe {

namespace {

constexpr double PollSeconds = 0.05;

/// Hears the relay's list of regions, and nothing else.
struct RegionListener final : RealtimeListener {
    void OnRegions(const std::vector<std::string>& listed) override { regions = listed; }
    std::vector<std::string> regions;
};

/// A connection of its own, closed however the probe ends.
struct ProbeLink {
    // Declared before the client that reports to it, so that it is built first and destroyed last.
    RegionListener listener;
    RealtimeClient client{listener};

    ~ProbeLink() {
        if (client.IsConnected() || client.GetState() == RealtimeClient::State::Connecting ||
            client.GetState() == RealtimeClient::State::SigningIn)
            client.Disconnect();
        client.Service();
    }
};

Task<Result> RunAsync(bool webSockets, float timeoutSeconds, double startedAt, CancellationToken ct) {
    const auto elapsedMs = [startedAt] {
        return static_cast<int64_t>((Time::RealtimeSinceStartup() - startedAt) * 1000);
    };
    const std::string region = MultiplayerSettings::Region();
    const RelayAddress relay = co_await RelayDirectory::FindAsync(RelayDirectory::BackendUrl(), region, ct);
    ProbeLink link;
    // A name of its own: the probe is nobody, and must not stand for the player.
    const RealtimeSignIn signIn{.appId = MultiplayerSettings::PhotonAppId,
                                .appVersion = MultiplayerSettings::PhotonAppVersion,
                                .region = region,
                                .userId = "probe-" + Crypto::ToHex(Crypto::RandomBytes(8))};
    if (!link.client.Connect(relay.host, relay.port, signIn,
                             {.stream = webSockets, .fallBack = false, .tls = relay.tls}))
        co_return Result{.Milliseconds = elapsedMs(), .Error = "The connection could not start"};
    bool asked = false;
    for (;;) {
        link.client.Service();
        // `asked` stays false while the request is not accepted, so the next pass tries again.
        if (!asked && link.client.IsConnected()) asked = link.client.RequestRegions();
        if (!link.listener.regions.empty()) co_return Result{.Ok = true, .Milliseconds = elapsedMs()};
        const std::string& cause = link.client.DisconnectCause();
        // Without a real cause, a disconnected state does not end the probe; the loop then runs on
        // to the timeout.
        if (link.client.GetState() == RealtimeClient::State::Disconnected && !cause.empty() && cause != "None")
            co_return Result{.Milliseconds = elapsedMs(), .Error = cause};
        // Counted from the start of the whole probe, so the time spent finding the relay uses up
        // part of the limit.
        if (elapsedMs() >= static_cast<int64_t>(timeoutSeconds * 1000))
            co_return Result{.Milliseconds = elapsedMs(), .Error = "Timeout"};
        co_await DelayRealtime(PollSeconds, ct);
    }
}

} // namespace

Task<Result> ProbeAsync(bool webSockets, float timeoutSeconds, CancellationToken ct) {
    const double startedAt = Time::RealtimeSinceStartup();
    const Outcome<Result> outcome = co_await RunAsync(webSockets, timeoutSeconds, startedAt, ct).Settled();
    // Cancellation must leave as an exception here, before the lines below would report it as an
    // ordinary failure.
    outcome.ThrowIfCancelled();
    if (outcome.Succeeded()) co_return outcome.Value();
    co_return Result{.Milliseconds = static_cast<int64_t>((Time::RealtimeSinceStartup() - startedAt) * 1000),
                     .Error = DescribeException(outcome.Error())};
}

} // namespace PhotonReachabilityProbe
} // namespace Vostrelin
