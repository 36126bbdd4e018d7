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

    RewardList GetRewards(int chapterIndex) const;
    /// As a grant pays them: each box rolls from its place and `seed`, saved when the reward became owed, so that what
    /// a kill left unpaid is the very same at the next start.
    RewardList GetGrantedRewards(int chapterIndex, int64_t seed) const;
    void Describe(Fields& f);
};

class ChaptersRemoteConfigHolder : public RemoteConfigHolderBase<ChaptersRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::ChapterRewards; }
};

} // namespace Vostrelin
