#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// The season board's analytics events and their parameters. A season is always given as its version + 1.
namespace LeaderboardAnalytics {

inline constexpr char Opened[] = "mp_leaderboard_opened";
inline constexpr char NicknameChanged[] = "mp_nickname_changed";
inline constexpr char SeasonReward[] = "mp_season_reward";
inline constexpr char PositionChanged[] = "mp_leaderboard_position_changed";
inline constexpr char DeliveryPopup[] = "popup";
inline constexpr char DeliveryRestart[] = "restart";

AnalyticsParams SeasonRewardParams(int season, int rank, int matches, int trophies, const RewardList& rewards,
                                   std::string_view delivery);
AnalyticsParams PositionParams(int season, int from, int to, int trophies, int matches, int players);
/// "Coins:500", "Skin:pirate".
std::string Describe(const IReward& reward);

} // namespace LeaderboardAnalytics
} // namespace Vostrelin
