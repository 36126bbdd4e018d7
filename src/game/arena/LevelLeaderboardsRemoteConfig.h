#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// The remote document "level_leaderboards". Without it the feature is off.
struct LevelLeaderboardsRemoteConfig {
    bool Enabled = false;
    int MinTimeMs = 5000;
    /// By level key, in decimal.
    std::map<std::string, int> MinTimeMsByLevel;
    int RankCacheSeconds = 300;
    int RankCheckSeconds = 1800;
    /// Works, but shows nothing.
    bool Hidden = true;

    int MinTimeFor(int levelKey) const;
    void Describe(Engine::Fields& f);
};

} // namespace Vostrelin
