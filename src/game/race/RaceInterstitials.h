#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class IAdService;

/// The interstitials of online races: before a quick race's results and when a friends room is left, paced by races
/// and seconds of their own on top of the advertising service's rules. The pacing lasts for the run.
class RaceInterstitials {
public:
    RaceInterstitials(IAdService& ads, AdRemoteConfigHolder& config);
    RaceInterstitials(IAdService& ads, AdRemoteConfigHolder& config, std::function<float()> clock);

    /// Every race's results count; only a quick race's may show an advert.
    Task<> ShowBeforeResultsAsync(bool quickRace);
    Task<> ShowOnFriendsRoomExitAsync();
    /// True when an advert was shown.
    Task<bool> ShowIfDueAsync(std::string placement);
    bool IsDue() const;

private:
    IAdService& _ads;
    AdRemoteConfigHolder& _config;
    std::function<float()> _clock;
    bool _shown = false;
    float _lastShownAt = 0;
    int _racesSinceAd = 0;
};

} // namespace Vostrelin
