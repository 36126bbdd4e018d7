#pragma once

#include "game/common/Game.h"
#include "game/race/protocol/MultiplayerMessages.h"

namespace Vostrelin {

class Giant;

// TODO(race): the host's giants, kept in step on every device; until it is built each device's giants walk alone.
/// Keeps a race city's giants in step with the host's.
class GiantSync {
public:
    GiantSync(std::function<int64_t()> serverNowMs, std::function<void(const Bytes&, bool)> send) {
        (void)serverNowMs;
        (void)send;
    }
    void Begin(const std::vector<Ref<Giant>>&, int32_t, bool) {}
    void End() {}
    void SetHost(bool) {}
    void Receive(const MultiplayerMessage&) {}
};

} // namespace Vostrelin
