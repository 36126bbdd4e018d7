#include "game/pet/room/TamagochiRoomFactory.h"

#include "game/pet/TamagochiController.h"
#include "game/pet/room/TamagochiRoom.h"

namespace Vostrelin {

Task<> TamagochiRoomFactory::PreloadAsync(CancellationToken ct) {
    ReleaseUnspawned();
    LoadedTemplate loaded = co_await OnDemandPrefab::LoadAsync(_pet.Config().RoomPrefab, ct);
    ReleaseUnspawned(); // a preload that finished meanwhile: the last one to finish stays
    _loaded = std::move(loaded);
}

void TamagochiRoomFactory::ReleaseUnspawned() {
    if (_loaded) _loaded->handle.Release();
    _loaded.reset();
}

Ref<Node> TamagochiRoomFactory::Spawn(Ref<Node> parent) {
    if (CurrentRoom) CurrentRoom->GetNode().Destroy();
    CurrentRoom = nullptr;
    if (!_loaded || !_loaded->handle.IsValid())
        throw std::logic_error("Tamagochi room spawned before PreloadAsync finished.");
    // A grow that ended while the room was closed completes now, before the pet takes its place.
    _pet.CheckGrowTimer();
    LoadedTemplate loaded = std::move(*std::exchange(_loaded, std::nullopt));
    const Ref<Node> instance =
        OnDemandPrefab::InstantiateLeased(_services, loaded.prefab, std::move(loaded.handle), std::move(parent));
    const Ref<TamagochiRoom> room = instance->Get<TamagochiRoom>();
    if (!room) {
        instance->Destroy();
        throw std::logic_error(fmt::format("Tamagochi room '{}' has no TamagochiRoom on its root.", instance->Name()));
    }
    CurrentRoom = room;
    return instance;
}

void TamagochiRoomFactory::PlayPendingReveal() {
    if (CurrentRoom) CurrentRoom->PlayPendingReveal();
}

} // namespace Vostrelin
