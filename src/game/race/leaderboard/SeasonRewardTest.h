#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class RaceLeaderboardClient;

/// The developer panel's season-reward hooks. The reward place and the offer follow the backend alone, so `Rank`,
/// `OfferNow` and the other constants are inert; `EndIn` ends the running season on the backend after a delay, which
/// a server started with `--dev` accepts.
class SeasonRewardTest {
public:
    static constexpr bool RewardNow = false;
    static constexpr float EndsAt = -1;
    static constexpr bool Active = false;
    static constexpr char Line[] = "";

    explicit SeasonRewardTest(RaceLeaderboardClient& client) : _client(client) {}

    int Rank() const { return 0; }
    void SetRank(int) {}
    void OfferNow() {}
    void EndIn(float seconds);
    /// Calls off a season end that is still waiting.
    void Clear() { _ending.Cancel(); }

private:
    Task<> EndAsync(float seconds, CancellationToken ct);

    RaceLeaderboardClient& _client;
    CancellationSource _ending;
};

} // namespace Vostrelin
