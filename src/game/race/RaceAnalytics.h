#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The analytics events of races.
// TODO(race): "mp_screen_opened" and the join outcomes; until the race events are built nothing is sent.
class RaceAnalytics {
public:
    void ScreenOpened() {}
    /// Passes the join's failure on.
    Task<> TrackJoinAsync(std::string /*kind*/, Task<> join) { co_await join; }
    Task<> TrackJoinAsync(std::string /*kind*/, Task<std::string> join) { co_await join; }
};

} // namespace Vostrelin
