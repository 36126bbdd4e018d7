#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

class AnalyticsService;
class RaceLeaderboardClient;

/// Reports every change of the player's place in the running season, once per place.
class LeaderboardPositionTracker final : public IService, public IDisposable {
public:
    static constexpr char PrefsKey[] = "RaceLeaderboard.Position.";

    LeaderboardPositionTracker(RaceLeaderboardClient& client, AnalyticsService& analytics)
        : _client(client), _analytics(analytics) {}

    Task<> PostInitialize(CancellationToken ct) override;
    void Dispose() override;

private:
    void HandleChanged();

    RaceLeaderboardClient& _client;
    AnalyticsService& _analytics;
};

} // namespace Vostrelin
