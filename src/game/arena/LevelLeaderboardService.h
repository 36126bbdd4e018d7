#pragma once

#include "game/arena/LevelFinishResult.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The best times of each city.
// TODO(arena): the records and the boards. Until then no time is kept.
class LevelLeaderboardService {
public:
    bool Visible() const { return false; }
    std::map<int, std::optional<int>> CachedRanksForChapter(int /*chapter*/, int /*progressLevel*/,
                                                            bool /*looped*/) const {
        return {};
    }
    Task<std::map<int, std::optional<int>>> RanksForChapterAsync(int chapter, int progressLevel, bool looped,
                                                                 CancellationToken) {
        return TaskFromResult(CachedRanksForChapter(chapter, progressLevel, looped));
    }
    Task<> FlushPendingAsync(CancellationToken) { return {}; }
    LevelFinishResult RecordFinish(int /*level*/, int /*flightMs*/, const std::string& /*layout*/,
                                   bool /*firstCompletion*/) {
        return {};
    }
    void PrefetchFinishBoard(int /*level*/) {}
};

} // namespace Vostrelin
