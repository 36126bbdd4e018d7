#pragma once

#include "game/common/Game.h"
#include "game/race/ui/RaceLeaderboardEntry.h"

namespace Vostrelin {

/// Which backend keeps the season board. Its names are part of saved keys.
enum class RaceLeaderboardSource { Dev = 0, Prod = 1, Fake = 2 };

/// The backend function of the season board. There is one source: the developer panel's choice of another reads back
/// unchanged.
namespace RaceLeaderboardEnvironment {
inline constexpr char ProdFunctionName[] = "LeaderboardProd";
inline constexpr char FunctionName[] = "LeaderboardProd";
inline constexpr bool IsFake = false;
inline constexpr RaceLeaderboardSource Source = RaceLeaderboardSource::Prod;
/// "Prod": the name that saved keys and records carry.
std::string SourceName();
} // namespace RaceLeaderboardEnvironment

/// The season board as the backend answered it: the running season's rows and the player's standing, and the finished
/// season whose reward still waits.
class RaceLeaderboard {
public:
    int Version = 0;
    int Players = 0;
    std::vector<RaceLeaderboardEntry> Rows;
    std::optional<RaceLeaderboardEntry> Me;
    /// The player's figures when not in the list: matches, trophies and beyond only.
    std::optional<RaceLeaderboardEntry> Outside;
    int NextRank = 0;
    int NextTrophies = 0;
    std::optional<int> EndsInSeconds;
    /// Real seconds since start-up when parsed.
    float ReceivedAt = 0;
    /// The finished season whose reward waits, -1 for none; the place that looks its reward up, and the list
    /// position that the popup pages to.
    int RewardSeason = -1;
    int RewardRank = 0;
    int RewardPosition = 0;

    /// Null for anything but an object.
    static std::shared_ptr<RaceLeaderboard> Parse(const Json& token);
    static RaceLeaderboardEntry ParseRow(const Json& row);
    /// "37+", or "2M+" for whole millions.
    static std::string BeyondText(int beyond);

    void ClearReward();
    /// At least 1 while there is a next place above the player's own row; 0 without one.
    int TrophiesToNext() const;
};

/// What the backend said to a season claim. The default value means that no usable answer came.
struct SeasonClaim {
    bool Answered = false;
    int Rank = 0;
    /// The backend had paid this claim before.
    bool Repeated = false;
    int Trophies = 0;
    int Matches = 0;

    bool Granted() const { return Answered && Rank > 0; }

    /// The claim in the function's answer to it; its numbers held to 32 bits.
    static SeasonClaim Parse(const Json& answer);
};

} // namespace Vostrelin
