#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The interstitials that races show between rooms.
// TODO(race): the friends-room exit break with its own pacing; until it is built no race shows an interstitial.
class RaceInterstitials {
public:
    Task<> ShowOnFriendsRoomExitAsync() { return {}; }
};

} // namespace Vostrelin
