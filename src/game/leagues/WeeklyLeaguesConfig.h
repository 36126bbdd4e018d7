#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// The rewards of one range of places.
struct WeeklyLeaguePlaceRewards {
    int FromPlace = 0;
    /// Included.
    int ToPlace = 0;
    std::string Title;
    RewardList Rewards;

    void Describe(Fields& f);
};

struct WeeklyLeagueConfig {
    std::string Name;
    /// Shown until the server has sent a group.
    int GroupSize = 30;
    /// Places 1 to this go up; 0 for none.
    int PromotionPlaces = 7;
    bool PromotionGuaranteed = false;
    /// Fewer participants than this below a player send it down; 0 for none.
    int DemotionLastPlaces = 0;
    std::vector<WeeklyLeaguePlaceRewards> Rewards;

    void Describe(Fields& f);
    bool HasPromotion() const { return PromotionGuaranteed || PromotionPlaces > 0; }
    bool IsDemoted(int below) const { return DemotionLastPlaces > 0 && below < DemotionLastPlaces; }
    /// Of the first range that holds the place; empty when none does.
    RewardList GetRewards(int place) const;
};

struct WeeklyLeagueToastsConfig {
    bool Overtaken = true;
    float OvertakenCooldownMinutes = 30;
    bool ToPromotion = true;
    /// The share of the way to the promotion zone still left at which the progress toast shows.
    float ToPromotionLeft = 0.2f;
    /// 0 or below: no ends-soon toast.
    float EndsSoonHours = 24;

    void Describe(Fields& f);
};

/// The remote document "weekly_leagues". A list given there replaces the built-in ladder.
struct WeeklyLeaguesConfig {
    bool IsEnabled = true;
    /// Below 1: never.
    int AutoOpenAppStarts = 4;
    int AutoOpenLobbyReturns = 15;
    /// Of a flight that completes a city; below 1 acts as 1.
    float LevelCompleteMultiplier = 2;
    std::optional<WeeklyLeagueToastsConfig> Toasts = WeeklyLeagueToastsConfig();
    /// Lowest first; the index is the server's league number.
    std::vector<std::optional<WeeklyLeagueConfig>> Leagues = CreateDefaultLeagues();

    void Describe(Fields& f);
    /// Eight: the first promotes everyone, the last nobody, the others their top 7; from the fourth on the last 5 go
    /// down.
    static std::vector<std::optional<WeeklyLeagueConfig>> CreateDefaultLeagues();
};

/// A finished week, as offered for claiming.
struct WeeklyLeagueResult {
    int WeekNumber = 0;
    int LeagueIndex = 0;
    int NewLeagueIndex = 0;
    int Place = 0;
    int64_t Meters = 0;
    RewardList Rewards;

    void Describe(Fields& f);
    bool Promoted() const { return LeagueIndex < NewLeagueIndex; }
    bool Demoted() const { return NewLeagueIndex < LeagueIndex; }
};

/// No week of flights, nor any row of a group's table, comes near this many metres: more, in the record or in the
/// server's answer, comes from damage, and would overflow once the pending metres are added to it.
constexpr int64_t MaxLeagueMeters = 1'000'000'000'000'000;

/// The player's weekly leagues, saved as "WeeklyLeagues.Prod". Times are on the device's trusted clock.
struct WeeklyLeaguesData {
    bool Unlocked = false;
    bool IntroShown = false;
    /// Sent as "join" with every state call, for good.
    bool JoinRequested = false;
    int LeagueIndex = 0;
    int HighestLeagueIndex = 0;
    int WeekNumber = 0;
    int GroupSize = 0;
    DateTime WeekStartUtc;
    DateTime WeekEndUtc;
    DateTime RecruitEndUtc;
    int RecruitWaitWeek = 0;
    std::map<int, int> SeenPlaces;
    std::optional<WeeklyLeagueResult> PendingResult;
    bool WeekStartPending = false;
    int AppStarts = 0;
    int LobbyReturns = 0;
    /// Counted and not yet confirmed by the server, a batch in flight included.
    int64_t PendingMeters = 0;
    int PendingFlights = 0;
    int ServerSeq = 0;
    /// 0: no batch in flight.
    int InFlightSeq = 0;
    int64_t InFlightMeters = 0;
    int InFlightFlights = 0;
    int LastResultWeek = 0;
    /// 0: no claim under way.
    int ClaimingWeek = 0;
    std::vector<int> ClaimGranted;
    int ToastWeek = 0;
    std::vector<int> ToastAhead;
    DateTime OvertakenToastUtc;
    int EndsSoonToastWeek = 0;
    int ToPromotionToastWeek = 0;

    void Describe(Fields& f);
};

} // namespace Vostrelin
