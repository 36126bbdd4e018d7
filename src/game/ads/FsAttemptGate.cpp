/*
 * Counts attempts and opens for an interstitial by one of three thresholds: a saved count until
 * the first interstitial ever, the session's count until the first pass, and the attempts since
 * the last pass after that. TryPass also needs an ad ready.
 */
#include "game/ads/FsAttemptGate.h"

#include "game/ads/AdRemoteConfigHolder.h"
#include "game/common/ads/IAdService.h"

namespace Vostrelin {

void FsAttemptGate::RegisterAttempt() {
    ++_attemptCount;
    if (!_ads.HasEverShownInterstitial() && !FirstEverAttemptsReached())
        _attemptsBeforeFirstInterstitial.SetValue(_attemptsBeforeFirstInterstitial.Value() + 1);
}

bool FsAttemptGate::FirstEverAttemptsReached() const {
    return _attemptsBeforeFirstInterstitial.Value() >= _config.FsFirstEverFromAttempt();
}

bool FsAttemptGate::IsOpen() const {
    Log::Info("[FsAttemptGate] AttemptCount={}, LastFireAttempt={}, FromAttemptInSession={}, CooldownAttempt={}, "
              "EverShown={}, AttemptsBeforeFirst={}/{}",
              _attemptCount, _lastFireAttempt, _config.FsFromAttemptInSession(), _config.FsCooldownAttempt(),
              _ads.HasEverShownInterstitial(), _attemptsBeforeFirstInterstitial.Value(),
              _config.FsFirstEverFromAttempt());
    if (!_ads.HasEverShownInterstitial()) return FirstEverAttemptsReached();
    if (_lastFireAttempt < 0) return _attemptCount >= _config.FsFromAttemptInSession();
    // With the last pass at attempt 4 and a cooldown of 3, attempt 6 is refused (2) and attempt 7
    // allowed (3).
    return _attemptCount - _lastFireAttempt >= _config.FsCooldownAttempt();
}

bool FsAttemptGate::TryPass(std::string_view placement) {
    if (!IsOpen()) return false;
    if (!_ads.IsInterstitialAvailable()) {
        _ads.ReportInterstitialNotReady(std::string(placement));
        return false;
    }
    // A refusal for want of an ad leaves this mark alone, so it starts no cooldown.
    _lastFireAttempt = _attemptCount;
    return true;
}

} // namespace Vostrelin
