#pragma once

#include "game/boot/IService.h"

namespace Vostrelin {

class MultiplayerRoomService;
struct RoundStart;

/// Races a round on this device, from the room's start of it to the return to the race menu.
class MultiplayerMatchService final : public IService, public IDisposable {
public:
    explicit MultiplayerMatchService(MultiplayerRoomService& rooms);

    void Dispose() override;

private:
    void HandleRoundStarting(const RoundStart& start);

    MultiplayerRoomService& _rooms;
};

} // namespace Vostrelin
