#pragma once

#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

struct ChapterRewardEntry {
    int ChapterNumber = 0; ///< from 1
    RewardList Rewards;

    void Describe(Fields& f);
};

/// What finishing a chapter pays, on every pass over the cities.
struct ChaptersRemoteConfig {
    bool IsEnabled = true;
    std::vector<ChapterRewardEntry> Chapters;
    /// Carried along for the tools that write the document; the game reads neither.
    RewardList AvailableRewards;
    std::vector<std::string> AvailableCurrencies;

    RewardList GetRewards(int chapterIndex) const;
    /// As a grant pays them: each box rolls from its place and `seed`, saved when the reward became owed, so that what
    /// a kill left unpaid is the very same at the next start.
    RewardList GetGrantedRewards(int chapterIndex, int64_t seed) const;
    /// Indented, as the holder reads it: what the tools write back.
    std::string ToJson() const;
    void Describe(Fields& f);
};

class ChaptersRemoteConfigHolder : public RemoteConfigHolderBase<ChaptersRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::ChapterRewards; }
};

} // namespace Vostrelin
