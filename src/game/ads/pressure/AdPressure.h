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

    // Each takes the pacing value of the ad settings, and gives the one to use in its place.
    int ResolveFsFirstEverFromAttempt(int value) const {
        return std::max(Overrides.FsFirstEverFromAttempt.value_or(value), MinFirstEverFromAttempt);
    }
    float ResolveFsFirstEverDelaySeconds(float value) const {
        return std::max(Overrides.FsFirstEverDelaySeconds.value_or(value), MinFirstEverDelaySeconds);
    }
    float ResolveFsFirstDelaySeconds(float value) const { return Overrides.FsFirstDelaySeconds.value_or(value); }
    int ResolveFsFromAttemptInSession(int value) const { return Overrides.FsFromAttemptInSession.value_or(value); }
    int ResolveFsCooldownAttempt(int value) const { return Overrides.FsCooldownAttempt.value_or(value); }
    /// The floor applies before the multiplier.
    float ResolveInterstitialCooldownSeconds(float value) const {
        const float multiplier = CooldownMultiplier();
        return (multiplier > 0 ? multiplier : 1) *
               std::max(Overrides.InterstitialCooldownSeconds.value_or(value), MinInterstitialCooldownSeconds);
    }
    float ResolveFsCooldownAfterLastRvSec(float value) const {
        return std::max(Overrides.FsCooldownAfterLastRvSec.value_or(value), MinFsCooldownAfterLastRvSec);
    }
    bool ResolveFsTamagochiExitEnabled(bool value) const { return Overrides.FsTamagochiExitEnabled.value_or(value); }
    int ResolveFsRaceResultsMatchesBetween(int value) const {
        return Overrides.FsRaceResultsMatchesBetween.value_or(value);
    }
};

} // namespace Vostrelin
