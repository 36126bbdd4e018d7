#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class FsAttemptGate;
class IAdService;

/// The interstitial on leaving the pet room. Of the attempt rules it honours only the wait for the first ever.
class TamagochiExitInterstitial {
public:
    TamagochiExitInterstitial(IAdService& ads, AdRemoteConfigHolder& config, FsAttemptGate& gate)
        : _ads(ads), _config(config), _gate(gate) {}

    Task<bool> ShowIfDueAsync();

private:
    IAdService& _ads;
    AdRemoteConfigHolder& _config;
    FsAttemptGate& _gate;
};

} // namespace Vostrelin
