#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

enum class ChapterMapMode { Settings, LevelComplete, ReplayChoice };
enum class ChapterMapTap { Ignore, SwitchCity, Choose, StayInCity };
enum class ChapterLevelState { Locked, Current, Completed };

/// Leaderboard ranks by city or by card. A negative rank means "worse than".
using RankTable = std::map<int, std::optional<int>>;

/// The world map's rules. Levels are positions in the play order.
namespace ChapterMapRules {

inline constexpr char RankPrefix[] = "RANK ";
inline constexpr char UnknownRankBadge[] = "RANK N/A";
inline constexpr char LoadingRankBadge[] = "LOADING...";
/// The analytics sources of the map's modes.
inline constexpr char SourceSettings[] = "settings";
inline constexpr char SourceReplay[] = "replay";
inline constexpr char SourceLevelComplete[] = "level_complete";

/// Where the player stands, as the map sees it.
struct Progress {
    int currentLevel = 0;
    int progressLevel = 0; ///< the furthest city
    bool looped = false;   ///< the whole list has been played through
};

ChapterMapTap CardTap(ChapterMapMode mode, bool cityRevisitEnabled, int levelIndex, Progress progress, bool canSwitch);
ChapterLevelState StateOf(int levelIndex, int currentLevelIndex, bool allCompleted);
std::string_view AnalyticsSource(ChapterMapMode mode);
/// The city whose chapter a replay's choice opens on: the frontier, unless every city is passed.
constexpr int ReplayChoiceMapLevel(bool allCitiesPassed, int replayedLevel, int progressLevel) {
    return allCitiesPassed ? replayedLevel : progressLevel;
}
/// A rank badge opens its city's leaderboard, except in the sequence after a completed city.
constexpr bool BadgeOpensLeaderboard(ChapterMapMode mode) {
    return mode != ChapterMapMode::LevelComplete;
}

bool ShowsRankBadge(ChapterLevelState state, bool leaderboardEnabled, bool currentPassed);
std::string RankBadgeText(std::optional<int> rank);
RankTable RanksByCard(const RankTable& byLevel, int firstLevel, int cardCount);

} // namespace ChapterMapRules

} // namespace Vostrelin
