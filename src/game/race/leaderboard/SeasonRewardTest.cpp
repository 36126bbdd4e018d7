/*
 * Ends the running season through the client after a real-time wait, under one token source that
 * `Clear` cancels.
 */
#include "game/race/leaderboard/SeasonRewardTest.h"

#include "game/race/leaderboard/RaceLeaderboardClient.h"

namespace Vostrelin {

void SeasonRewardTest::EndIn(float seconds) {
    EndAsync(seconds, _ending.Restart()).Forget();
}

Task<> SeasonRewardTest::EndAsync(float seconds, CancellationToken ct) {
    co_await DelayRealtime(seconds, ct);
    co_await _client.DevEndSeasonAsync(ct);
}

} // namespace Vostrelin
