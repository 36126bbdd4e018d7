/*
 * Builds the parameter lists of the season board's analytics events from plain figures and writes
 * rewards as short text. Nothing is sent or stored here; the caller passes the result on.
 */
#include "game/race/leaderboard/LeaderboardAnalytics.h"

#include "engine/core/Strings.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

AnalyticsParams LeaderboardAnalytics::SeasonRewardParams(int season, int rank, int matches, int trophies,
                                                         const RewardList& rewards, std::string_view delivery) {
    std::vector<std::string> described;
    // Null rewards are left out. 500 coins and a pirate skin become "Coins:500,Skin:pirate", and
    // an empty list becomes an empty string.
    for (const RewardPtr& reward : rewards)
        if (reward) described.push_back(Describe(*reward));
    return {{"season", int64_t{season} + 1},
            {"rank", int64_t{rank}},
            {"matches", int64_t{matches}},
            {"trophies", int64_t{trophies}},
            {"rewards", fmt::format("{}", fmt::join(described, ","))},
            {"delivery", delivery}};
}

AnalyticsParams LeaderboardAnalytics::PositionParams(int season, int from, int to, int trophies, int matches,
                                                     int players) {
    // "change" is positive for a climb: from 5 to 3 gives 2. A `from` of 0 means no earlier place
    // is known, and gives 0 instead of a false drop.
    return {{"season", int64_t{season} + 1},
            {"from", int64_t{from}},
            {"to", int64_t{to}},
            {"change", int64_t{from >= 1 ? from - to : 0}},
            {"trophies", int64_t{trophies}},
            {"matches", int64_t{matches}},
            {"players", int64_t{players}}};
}

std::string LeaderboardAnalytics::Describe(const IReward& reward) {
    if (const auto* currency = reward.As<CurrencyReward>())
        return fmt::format("{}:{}", EnumName(currency->Currency), currency->Amount);
    if (const auto* box = reward.As<SwagBoxReward>()) return fmt::format("{}:{}", EnumName(box->BoxType), box->Count);
    if (const auto* skin = reward.As<SkinReward>()) return "Skin:" + skin->SkinId;
    if (const auto* prop = reward.As<PropReward>()) return "Prop:" + prop->PropId;
    // Reward types without a branch above are named by their SKU and amount.
    return fmt::format("{}:{}", EnumName(reward.Sku()), reward.GetAmount());
}

} // namespace Vostrelin
