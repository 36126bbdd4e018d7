/*
 * Returns false without an ad when the setting is off, the first-ever wait is not over or no
 * interstitial is available, reporting just the last case, and otherwise returns the result of
 * showing one.
 */
#include "game/ads/interstitials/TamagochiExitInterstitial.h"

#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/FsAttemptGate.h"
#include "game/common/ads/IAdService.h"

namespace Vostrelin {

Task<bool> TamagochiExitInterstitial::ShowIfDueAsync() {
    if (!_config.IsFsTamagochiExitEnabled()) co_return false;
    if (!_ads.HasEverShownInterstitial() && !_gate.FirstEverAttemptsReached()) co_return false;
    if (_ads.IsInterstitialAvailable())
        co_return co_await _ads.ShowInterstitialAsync(AdPlacement::InterstitialPlacementTamagochiExit);
    _ads.ReportInterstitialNotReady(AdPlacement::InterstitialPlacementTamagochiExit);
    co_return false;
}

} // namespace Vostrelin
