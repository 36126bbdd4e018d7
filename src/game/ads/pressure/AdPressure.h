#pragma once

#include "game/ads/pressure/AdPersonalizationRemoteConfig.h"

namespace Vostrelin {

/// What may change during a session, answered from the player's record.
class IAdPressureLive {
public:
    virtual ~IAdPressureLive() = default;
    /// Why no interstitial may show now.
    virtual std::optional<std::string> FsHeldReason() const = 0;
    /// Above 0.
    virtual float CooldownMultiplier() const = 0;
};

/// One player's changes to the pacing of interstitials. The default changes nothing.
struct AdPressure {
    int Level = -1;
    AdPressureLevelSettings Overrides;
    int MinFirstEverFromAttempt = 0;
    float MinFirstEverDelaySeconds = 0;
    float MinInterstitialCooldownSeconds = 0;
    float MinFsCooldownAfterLastRvSec = 0;
    bool SkipFsOnDoubleRewardScreen = false;
    const IAdPressureLive* Live = nullptr;

    std::optional<std::string> FsHeldReason() const { return Live ? Live->FsHeldReason() : std::nullopt; }
    float CooldownMultiplier() const { return Live ? Live->CooldownMultiplier() : 1; }
};

} // namespace Vostrelin
