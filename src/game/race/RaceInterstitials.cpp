/*
 * Decides when an online race may show an interstitial and shows it. Both entry points check their
 * own switch in the remote config, then share one pacing state, which changes only when an advert
 * was really shown.
 */
#include "game/race/RaceInterstitials.h"

#include "engine/core/Time.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/common/ads/IAdService.h"

namespace Vostrelin {

RaceInterstitials::RaceInterstitials(IAdService& ads, AdRemoteConfigHolder& config)
    : RaceInterstitials(ads, config, [] { return static_cast<float>(Time::RealtimeSinceStartup()); }) {}

RaceInterstitials::RaceInterstitials(IAdService& ads, AdRemoteConfigHolder& config, std::function<float()> clock)
    : _ads(ads), _config(config), _clock(std::move(clock)) {}

Task<> RaceInterstitials::ShowBeforeResultsAsync(bool quickRace) {
    // Counted before the check, so the race just finished helps make an advert due.
    ++_racesSinceAd;
    if (quickRace && _config.IsFsRaceResultsEnabled())
        co_await ShowIfDueAsync(AdPlacement::InterstitialPlacementRaceResults);
}

Task<> RaceInterstitials::ShowOnFriendsRoomExitAsync() {
    if (_config.IsFsFriendsRoomExitEnabled())
        co_await ShowIfDueAsync(AdPlacement::InterstitialPlacementFriendsRoomExit);
}

Task<bool> RaceInterstitials::ShowIfDueAsync(std::string placement) {
    if (!IsDue()) co_return false;
    if (!_ads.IsInterstitialAvailable()) {
        _ads.ReportInterstitialNotReady(placement);
        co_return false;
    }
    const bool shown = co_await _ads.ShowInterstitialAsync(placement);
    // A failed show leaves the pacing alone, so the next opportunity is still due.
    if (shown) {
        _shown = true;
        _racesSinceAd = 0;
        _lastShownAt = _clock();
    }
    co_return shown;
}

bool RaceInterstitials::IsDue() const {
    if (!_shown && _config.FsRaceResultsFirstMatchAd()) return true;
    if (_racesSinceAd < std::max(1, _config.FsRaceResultsMatchesBetween())) return false;
    // Before the first advert there is no time to measure from, so the race count alone decides.
    if (!_shown) return true;
    const float interval = _config.MpFsMinSecInterval();
    return interval <= 0 || _clock() - _lastShownAt > interval;
}

} // namespace Vostrelin
