#pragma once

#include "game/common/Game.h"

/// One timed connection to the race relay, apart from the game's own, to learn whether the player's network lets it
/// through.
namespace Vostrelin::PhotonReachabilityProbe {

struct Result {
    bool Ok = false;
    int64_t Milliseconds = 0;
    /// Empty when `Ok`.
    std::string Error;
};

/// Over secure WebSockets, or else over UDP. Nothing while the game has no relay to reach.
// TODO(race): connect to the relay once races are played.
inline Task<std::optional<Result>> ProbeAsync(bool /*webSockets*/, float /*timeoutSeconds*/, CancellationToken) {
    return TaskFromResult(std::optional<Result>());
}

} // namespace Vostrelin::PhotonReachabilityProbe
