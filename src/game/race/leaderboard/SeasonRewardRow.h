#pragma once

#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// What the places `PlaceMin` to `PlaceMax` of a finished season earn.
struct SeasonRewardRow {
    int PlaceMin = 1;
    int PlaceMax = 1;
    RewardList Rewards;

    void Describe(Fields& f);

    /// The rewards of the first row that covers `place`; none for a place below 1 or one that no row covers.
    static RewardList For(const std::vector<SeasonRewardRow>& rows, int place);
};

} // namespace Vostrelin
