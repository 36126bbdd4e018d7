#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct ConnectionReport;

/// Which way the race connection goes: UDP by default, secure WebSockets (TLS over TCP) when the remote settings
/// force them or a recent connection had to fall back to them.
namespace PhotonProtocolChoice {

inline constexpr char Udp[] = "udp";
inline constexpr char WebSockets[] = "wss";
inline constexpr int64_t RememberSeconds = 259200;

/// "wss", ignoring case and surrounding blanks.
bool IsForcedByConfig(std::optional<std::string_view> configValue);
/// `rememberedUntil` and `now` in one unit.
bool UseWebSockets(std::optional<std::string_view> configValue, int64_t rememberedUntil, int64_t now);
/// "fallback", "remote_config", "remembered" or "default".
std::string Reason(const ConnectionReport& report, bool forcedByConfig);

} // namespace PhotonProtocolChoice

/// One timed connection to the race relay, apart from the game's own, to learn whether the player's network lets it
/// through.
namespace PhotonReachabilityProbe {

struct Result {
    bool Ok = false;
    int64_t Milliseconds = 0;
    /// Empty when `Ok`.
    std::string Error;
};

/// Over secure WebSockets, or else over UDP, with no fallback from one to the other. Fails only by cancellation:
/// "Timeout" after `timeoutSeconds`, else the connection's own cause.
Task<Result> ProbeAsync(bool webSockets, float timeoutSeconds, CancellationToken ct);

} // namespace PhotonReachabilityProbe
} // namespace Vostrelin
