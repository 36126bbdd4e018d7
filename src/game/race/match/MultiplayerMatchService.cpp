#include "game/race/match/MultiplayerMatchService.h"

#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerPopups.h"

namespace Vostrelin {

MultiplayerMatchService::MultiplayerMatchService(MultiplayerRoomService& rooms, Lazy<MultiplayerPopups> popups)
    : _rooms(rooms), _popups(popups) {
    _rooms.OnRoundStarting.Subscribe(this, &MultiplayerMatchService::HandleRoundStarting);
}

void MultiplayerMatchService::Dispose() {
    _rooms.OnRoundStarting.Unsubscribe(this);
}

void MultiplayerMatchService::HandleRoundStarting(const RoundStart& start) {
    // TODO(race): load the race city, count down to Go and race the round; until then a round ends as it begins.
    Log::Info("[MpMatch] Round {} in city {} with {} racers is not raced on this device", start.RoundId, start.City,
              start.Players.size());
    RoundAsync().Forget();
}

Task<> MultiplayerMatchService::RoundAsync() {
    co_await _popups->CloseRoomAsync();
    _rooms.FinishRound();
    // The way back: a quick race's room serves one round; another room waits for its next.
    if (_rooms.IsQuickRace())
        _rooms.LeaveAsync().Forget();
    else
        _popups->ShowRoom();
}

} // namespace Vostrelin
