#pragma once

#include "engine/core/Runtime.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The music of a city's intro: ducked under the boss's shout, and then left playing for the first flight to claim.
class IntroMusic final : public System {
public:
    /// Plays one of `tracks`, rising to `share` of its volume.
    void Start(const std::vector<std::string>& tracks, float share);
    /// Fades whatever music plays to `share` of its full volume; 1 ends the ducking.
    void Duck(float share, float seconds);
    bool IsDucked() const { return _baseVolume.has_value(); }
    /// Lets the track play on at full volume, until it is claimed or faded out over `fadeOutSeconds`.
    void Keep(float fadeOutSeconds);
    void Stop(float fadeOutSeconds);

    /// True once after `Keep`: the flight then takes the track over, and starts none of its own.
    bool TryClaimMusicForLaunch();
    /// Fades out a track that was kept and not claimed.
    void StopLingeringMusic();

private:
    void RestoreVolume();

    std::optional<float> _baseVolume;
    std::optional<float> _lingerFadeOut; ///< Set while a kept track waits to be claimed.
};

} // namespace Vostrelin
