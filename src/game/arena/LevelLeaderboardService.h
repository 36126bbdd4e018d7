#pragma once

#include "game/arena/LevelFinishResult.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The best times of each city.
// TODO(arena): the records and the boards. Until then no time is kept.
class LevelLeaderboardService {
public:
    bool Visible() const { return false; }
    Task<> FlushPendingAsync(CancellationToken) { return {}; }
    LevelFinishResult RecordFinish(int /*level*/, int /*flightMs*/, const std::string& /*layout*/,
                                   bool /*firstCompletion*/) {
        return {};
    }
    void PrefetchFinishBoard(int /*level*/) {}
};

} // namespace Vostrelin
