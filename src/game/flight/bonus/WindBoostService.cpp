/*
 * Pays coins from a loop that runs while the pig has air time, adding each share to both the
 * stay's count and the flight's total.
 */
#include "game/flight/bonus/WindBoostService.h"

namespace Vostrelin {

void WindBoostConfig::Describe(Fields& f) {
    f("_coinsPerSecond", _coinsPerSecond);
}

void WindBoostService::OnPigEnterWindZone() {
    _sessionCoins = 0;
    OnPigEnteredZone.Raise();
    StartTicking();
}

void WindBoostService::OnPigExitWindZone() {
    StopTicking();
    OnPigExitedZone.Raise();
}

void WindBoostService::StartTicking() {
    // The old loop is cancelled first, so that two never pay at once.
    StopTicking();
    TickAsync(_cts.emplace().Token()).Forget();
}

void WindBoostService::StopTicking() {
    if (_cts) _cts->Cancel();
    _cts.reset();
}

void WindBoostService::Reset() {
    StopTicking();
    _accumulatedCoins = 0;
}

Task<> WindBoostService::TickAsync(CancellationToken ct) {
    while (!ct.IsCancelled()) {
        // Paying comes before waiting: at 10 coins a tick, a stay of 2.5 seconds pays at 0, 1 and
        // 2, which makes 30.
        _accumulatedCoins += _config.CoinsPerSecond();
        _sessionCoins += _config.CoinsPerSecond();
        OnSecondPassed.Raise(_sessionCoins);
        co_await Delay(1, ct);
    }
}

} // namespace Vostrelin
