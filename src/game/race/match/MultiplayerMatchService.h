#pragma once

#include "game/boot/IService.h"

namespace Vostrelin {

class MultiplayerPopups;
class MultiplayerRoomService;
struct RoundStart;
struct Standing;

/// Races a round on this device, from the room's start of it to the return to the race menu.
class MultiplayerMatchService final : public IService, public IDisposable {
public:
    MultiplayerMatchService(MultiplayerRoomService& rooms, Lazy<MultiplayerPopups> popups);

    void Dispose() override;

    /// The final standings of a round, once it is raced.
    Event<const std::vector<Standing>&> OnRaceResults;

private:
    void HandleRoundStarting(const RoundStart& start);
    Task<> RoundAsync();

    MultiplayerRoomService& _rooms;
    Lazy<MultiplayerPopups> _popups;
};

} // namespace Vostrelin
