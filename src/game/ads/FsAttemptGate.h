#pragma once

#include "game/common/Game.h"
#include "game/saving/SimpleJsonPrefsProperty.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class IAdService;

/// Spaces interstitials by the number of flights.
class FsAttemptGate {
public:
    FsAttemptGate(IAdService& ads, AdRemoteConfigHolder& config) : _ads(ads), _config(config) {}

    void RegisterAttempt();
    /// True when an interstitial may and can be shown now; that counts as showing it.
    bool TryPass(std::string_view placement);
    bool IsOpen() const;
    bool FirstEverAttemptsReached() const;

private:
    IAdService& _ads;
    AdRemoteConfigHolder& _config;
    static constexpr char AttemptsBeforeFirstInterstitialKey[] = "Ads_AttemptsBeforeFirstInterstitial";
    SimpleJsonPrefsProperty<int> _attemptsBeforeFirstInterstitial{AttemptsBeforeFirstInterstitialKey};
    int _attemptCount = 0;
    int _lastFireAttempt = -1;
};

} // namespace Vostrelin
