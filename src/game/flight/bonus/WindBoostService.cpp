#include "game/flight/bonus/WindBoostService.h"

namespace Vostrelin {

void WindBoostConfig::Describe(Fields& f) {
    f("_coinsPerSecond", coinsPerSecond);
}

void WindBoostService::OnPigEnterWindZone() {
    _sessionCoins = 0;
    OnPigEnteredZone.Raise();
    TickAsync(_ticking.Restart()).Forget();
}

void WindBoostService::OnPigExitWindZone() {
    _ticking.Cancel();
    OnPigExitedZone.Raise();
}

void WindBoostService::Reset() {
    _ticking.Cancel();
    _accumulatedCoins = 0;
}

Task<> WindBoostService::TickAsync(CancellationToken ct) {
    for (;;) {
        _accumulatedCoins += _config.coinsPerSecond;
        _sessionCoins += _config.coinsPerSecond;
        OnSecondPassed.Raise(_sessionCoins);
        co_await Delay(1, ct);
    }
}

} // namespace Vostrelin
