#include "game/race/match/MultiplayerMatchService.h"

#include "game/race/rooms/MultiplayerRoomService.h"

namespace Vostrelin {

MultiplayerMatchService::MultiplayerMatchService(MultiplayerRoomService& rooms) : _rooms(rooms) {
    _rooms.OnRoundStarting.Subscribe(this, &MultiplayerMatchService::HandleRoundStarting);
}

void MultiplayerMatchService::Dispose() {
    _rooms.OnRoundStarting.Unsubscribe(this);
}

void MultiplayerMatchService::HandleRoundStarting(const RoundStart& start) {
    // TODO(race): load the race city, count down to Go and race the round; until then a round ends as it begins.
    Log::Info("[MpMatch] Round {} is not raced on this device", start.RoundId);
    _rooms.FinishRound();
}

} // namespace Vostrelin
