#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The coins of one tick of air time.
class WindBoostConfig {
public:
    uint64_t CoinsPerSecond() const { return _coinsPerSecond; }

    void Describe(Fields& f);

private:
    uint64_t _coinsPerSecond = 10;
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
    /// Starts the tick loop afresh: a share at once and one every second after, until it is stopped.
    void StartTicking();
    void StopTicking();
    void Reset();
    uint64_t TakeCoins() { return std::exchange(_accumulatedCoins, 0); }
    uint64_t AccumulatedCoins() const { return _accumulatedCoins; }

private:
    Task<> TickAsync(CancellationToken ct);

    const WindBoostConfig& _config;
    uint64_t _accumulatedCoins = 0;
    uint64_t _sessionCoins = 0;
    std::optional<CancellationSource> _cts;
};

} // namespace Vostrelin
