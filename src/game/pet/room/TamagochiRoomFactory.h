#pragma once

#include "game/backend/content/OnDemandPrefab.h"
#include "game/common/Game.h"

namespace Vostrelin {

class TamagochiController;
class TamagochiRoom;

/// Makes the pet room from on-demand content: loaded ahead while the clouds cover the way in, spawned once it is
/// there. The room's instance holds the load, so the content is released with the room.
class TamagochiRoomFactory {
public:
    TamagochiRoomFactory(TamagochiController& pet, Container& services) : _pet(pet), _services(services) {}

    /// Releases an earlier preload first. Failures and cancellation reach the caller.
    Task<> PreloadAsync(CancellationToken ct);
    /// Replaces the current room. Throws `std::logic_error` before a finished preload, or for a template whose root has
    /// no `TamagochiRoom`.
    Ref<Node> Spawn(Ref<Node> parent);
    /// Gives back a preload that was never spawned; nothing is held after a spawn.
    void ReleaseUnspawned();
    /// Once the pet screen is up: the level-up that happened while the room was away.
    void PlayPendingReveal();

    Ref<TamagochiRoom> CurrentRoom;

private:
    TamagochiController& _pet;
    Container& _services;
    std::optional<LoadedTemplate> _loaded;
};

} // namespace Vostrelin
