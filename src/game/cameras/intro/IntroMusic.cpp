/*
 * Keeps two optional values: the full volume while the music is lowered, and the fade-out time
 * while a kept track waits for a flight. Keep and Stop first restore the volume.
 */
#include "game/cameras/intro/IntroMusic.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"

namespace Vostrelin {
namespace {
constexpr float RiseSeconds = 0.5f;
}

// `tracks` must not be empty, as one is picked by index.
void IntroMusic::Start(const std::vector<std::string>& tracks, float share) {
    const SoundHandle music = Audio::PlayMusic(tracks[Random::Index(tracks.size())]);
    _baseVolume = music.Volume();
    music.SetVolume(0);
    music.SetVolume(*_baseVolume * Clamp01(share), RiseSeconds);
}

void IntroMusic::Duck(float share, float seconds) {
    const SoundHandle music = Audio::Music();
    if (!music.IsPlaying()) return;
    // The full volume is read just once, so shares do not multiply: from 0.8, ducking to 0.5 and
    // then to 0.25 gives 0.4 and 0.2, not 0.1.
    if (!_baseVolume) _baseVolume = music.Volume();
    music.SetVolume(*_baseVolume * Clamp01(share), seconds);
    if (Approximately(share, 1)) _baseVolume.reset();
}

void IntroMusic::RestoreVolume() {
    if (_baseVolume) Audio::Music().SetVolume(*std::exchange(_baseVolume, std::nullopt));
}

void IntroMusic::Keep(float fadeOutSeconds) {
    RestoreVolume();
    _lingerFadeOut = fadeOutSeconds;
}

void IntroMusic::Stop(float fadeOutSeconds) {
    RestoreVolume();
    _lingerFadeOut.reset();
    Audio::StopMusic(fadeOutSeconds);
}

bool IntroMusic::TryClaimMusicForLaunch() {
    // Clearing the value makes a second claim fail, and leaves StopLingeringMusic nothing to stop.
    return std::exchange(_lingerFadeOut, std::nullopt).has_value();
}

void IntroMusic::StopLingeringMusic() {
    if (_lingerFadeOut) Stop(*_lingerFadeOut);
}

} // namespace Vostrelin
