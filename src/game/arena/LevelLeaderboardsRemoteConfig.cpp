/*
 * Maps the leaderboard settings to their field names and finds a level's minimum time: level 7
 * uses the entry "7" if there is one, otherwise the common MinTimeMs.
 */
#include "game/arena/LevelLeaderboardsRemoteConfig.h"

namespace Vostrelin {

int LevelLeaderboardsRemoteConfig::MinTimeFor(int levelKey) const {
    const auto found = MinTimeMsByLevel.find(std::to_string(levelKey));
    return found == MinTimeMsByLevel.end() ? MinTimeMs : found->second;
}

void LevelLeaderboardsRemoteConfig::Describe(Engine::Fields& f) {
    f("enabled", Enabled);
    f("min_time_ms", MinTimeMs);
    f("min_time_ms_by_level", MinTimeMsByLevel);
    f("rank_cache_seconds", RankCacheSeconds);
    f("rank_check_seconds", RankCheckSeconds);
    f("hidden", Hidden);
}

} // namespace Vostrelin
