/*
 * Declares the texts and the decisions behind the board of best times, apart from the view that
 * draws them. Callers pass in the mode, the finish result, the local record and the board, and get
 * back finished strings, flags or numbers. A null board is a valid argument and means no answer
 * has arrived.
 */
#pragma once

#include "game/arena/LevelBoard.h"
#include "game/levels/LevelFinishResult.h"

namespace Vostrelin {

struct LevelTimeRecord;

// Finish follows a completed level and draws on its result; Browse opens the board without one and
// draws on the saved record.
enum class LevelLeaderboardPopupMode { Finish = 0, Browse = 1 };

/// Every text and value rule of the board of best times.
namespace LevelLeaderboardPopupRules {

constexpr char LoadingRank[] = "...";
constexpr char UnknownRank[] = "N/A";
constexpr char NoTime[] = "N/A";
constexpr char FailedStatus[] = "Could not load the leaderboard";
constexpr char OutdatedBuildText[] = "UPDATE THE GAME\nTO COMPETE";
constexpr char EmptyStatus[] = "No results yet";
constexpr char SourceFinish[] = "finish";
constexpr char SourceMap[] = "map";
constexpr char ResultOk[] = "ok";
constexpr char ResultFailed[] = "failed";
constexpr char ResultClosed[] = "closed";

// Text is for the screen, while the number keeps the same fact in a form that can be compared.
struct RankShown {
    std::string Text;
    /// The rank, minus N below a table of N, 0 when unknown.
    int AnalyticsRank = 0;
};

RankShown Rank(const LevelBoard* board, int savedLastRank);
RankShown BelowTheTable(int sizeLimit);
bool ShowsResultLines(LevelLeaderboardPopupMode mode, const std::optional<LevelFinishResult>& finish);
bool ShowsNewBest(LevelLeaderboardPopupMode mode, const std::optional<LevelFinishResult>& finish);
std::string CurrentResultLine(int flightMs);
std::string BestResultLine(int bestMs);
// Returns milliseconds, or 0 when no source has a usable time.
int ShownTimeMs(LevelLeaderboardPopupMode mode, const std::optional<LevelFinishResult>& finish,
                const LevelTimeRecord* record, const LevelBoard* board);
std::string TimeLabel(int ms);
std::string StatusLine(const LevelBoard* board);
int ListCount(const LevelBoard* board);
std::string AnalyticsSource(LevelLeaderboardPopupMode mode);
std::string AnalyticsResult(const LevelBoard* board);

} // namespace LevelLeaderboardPopupRules
} // namespace Vostrelin
