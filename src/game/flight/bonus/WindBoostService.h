#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct WindBoostConfig {
    uint64_t coinsPerSecond = 10;

    void Describe(Fields& f);
};

/// Counts a flight's coins for air time in wind zones: a share as a stay begins and one every second after.
class WindBoostService {
public:
    explicit WindBoostService(const WindBoostConfig& config) : _config(config) {}

    Event<> OnPigEnteredZone;
    /// With the coins of the present stay.
    Event<uint64_t> OnSecondPassed;
    Event<> OnPigExitedZone;

    void OnPigEnterWindZone();
    void OnPigExitWindZone();
    void Reset();
    uint64_t TakeCoins() { return std::exchange(_accumulatedCoins, 0); }
    uint64_t AccumulatedCoins() const { return _accumulatedCoins; }

private:
    Task<> TickAsync(CancellationToken ct);

    const WindBoostConfig& _config;
    uint64_t _accumulatedCoins = 0;
    uint64_t _sessionCoins = 0;
    CancellationSource _ticking;
};

} // namespace Vostrelin
