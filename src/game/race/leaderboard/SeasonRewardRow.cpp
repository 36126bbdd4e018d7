/*
 * Finds the rewards for a place: the first row whose range holds it wins, both ends included, so
 * the order of overlapping rows matters.
 */
#include "game/race/leaderboard/SeasonRewardRow.h"

namespace Vostrelin {

void SeasonRewardRow::Describe(Fields& f) {
    f("place_min", PlaceMin);
    f("place_max", PlaceMax);
    f("rewards", Rewards);
}

RewardList SeasonRewardRow::For(const std::vector<SeasonRewardRow>& rows, int place) {
    if (place < 1) return {};
    for (const SeasonRewardRow& row : rows)
        if (row.PlaceMin <= place && place <= row.PlaceMax) {
            // Null rewards are left out, so SeasonRewardKeeper's indexes count only real ones: in
            // {A, null, B}, B has index 1.
            RewardList rewards;
            std::ranges::copy_if(row.Rewards, std::back_inserter(rewards),
                                 [](const RewardPtr& r) { return r != nullptr; });
            return rewards;
        }
    return {};
}

} // namespace Vostrelin
