#pragma once

#include "engine/core/DateTime.h"
#include "game/arena/ArenaLeagueSettings.h"

#include <limits>

namespace Vostrelin {

/// The saved arena record, "ArenaLeagues".
struct ArenaLeaguesData {
    static constexpr char EmptyLeagueId[] = "empty";
    static constexpr int64_t Never = std::numeric_limits<int64_t>::max();

    bool FeatureUnlocked = false;
    /// Points of the running season.
    uint64_t UserBalance = 0;
    /// 0-based index in the table; -1 right after unlocking.
    int UserLeagueRating = 0;
    /// 1-based final place of the last finished season.
    int UserPrevLeagueRating = 0;
    std::string UserPrevLeagueId = EmptyLeagueId;
    /// The next season moves up or down; the arena screen clears them once told.
    bool PromotionAvailable = false;
    bool DemotionAvailable = false;
    /// A season has started whose league the player has not been shown yet.
    bool WelcomeMessageShown = false;
    int CurrentLeagueSeed = 0;
    std::string CurrentLeagueId = EmptyLeagueId;
    /// The last season's rewards, until the arena screen has shown and granted them.
    std::vector<LeagueReward> UnAcquiredRewards;
    int64_t LastBotProgressUpdateTimeLeftTicks = Never;
    int LastUserLevelSimulationGenerated = 0;
    float TargetMultiplier = 1;
    int LevelOnIterationStart = 0;
    int PrevLevelOnIterationStart = 0;
    int IterationsStarted = 0;
    /// `MinValue` while no season runs.
    DateTime EventFinishTimeUtc;
    int64_t CurrentEventDurationTicks = 0;

    void Describe(Fields& f);
};

/// One row of the arena table, made for each refresh.
struct LeagueUser {
    std::string Name;
    uint64_t Coins = 0;
    /// Shown as the level.
    uint64_t Experience = 0;
    Sprite Avatar;
    bool IsUser = false;
};

enum class RankStatus { None, Unchanged, RankUp, RankDown };
enum class ArenaLeagueResult { None, Stand, Promote, Demote };

} // namespace Vostrelin
