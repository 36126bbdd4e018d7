/*
 * Keeps three saved switches and passes their state on to the audio channels and the haptics.
 * Initialize loads the switches and applies them; each setter then saves the new value and applies
 * it again, so the engine follows the saved state. Interface sounds share one source, made on
 * first use.
 */
#include "game/device/audio/AudioService.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Haptics.h"

namespace Vostrelin {
namespace {

constexpr std::string_view PrefsKey = "audio_sound_enabled";
constexpr std::string_view MusicPrefsKey = "audio_music_enabled";
constexpr std::string_view VibroPrefsKey = "vibro_enabled";

constexpr char SfxSourceName[] = "[AudioService.Sfx]";
constexpr float MinPitch = 0.1f;
constexpr float MaxPitch = 3;

} // namespace

Task<> AudioService::Initialize(CancellationToken) {
    _soundEnabled.emplace(PrefsKey, true);
    _vibroEnabled.emplace(VibroPrefsKey, true);
    _musicEnabled.emplace(MusicPrefsKey, true);
    // Must follow the three emplace calls: an empty switch reads as on, so applying earlier would
    // ignore what the player saved.
    ApplyChannelMutes();
    Haptics::SetEnabled(IsVibroEnabled());
    return {};
}

void AudioService::PlaySfx(std::string_view clip, float volume, float pitch) {
    if (clip.empty() || !IsSoundEnabled()) return;
    EnsureSfxSource();
    // Out-of-range input is pulled in rather than refused: pitch 5 plays at 3, pitch 0 at 0.1, and
    // volume 1.5 at 1.
    _sfxSource->pitch = std::clamp(pitch, MinPitch, MaxPitch);
    _sfxSource->PlayOneShot(clip, Clamp01(volume));
}

void AudioService::EnsureSfxSource() {
    if (_sfxSource) return;
    _sfxSource = Node::Create(SfxSourceName)->Add<AudioSource>();
    _sfxSource->playOnEnable = false;
    _sfxSource->range = 0;
}

void AudioService::SetSoundEnabled(bool enabled) {
    // The setters need Initialize to have run, since value() throws on an empty optional, while
    // the getters accept one and answer true.
    _soundEnabled.value().SetValue(enabled);
    ApplyChannelMutes();
}

void AudioService::SetMusicEnabled(bool enabled) {
    _musicEnabled.value().SetValue(enabled);
    ApplyChannelMutes();
}

void AudioService::SetVibroEnabled(bool enabled) {
    _vibroEnabled.value().SetValue(enabled);
    Haptics::SetEnabled(IsVibroEnabled());
}

void AudioService::ApplyChannelMutes() const {
    Audio::SetMuted(AudioChannel::Sound, !IsSoundEnabled());
    Audio::SetMuted(AudioChannel::Voice, !IsSoundEnabled());
    Audio::SetMuted(AudioChannel::Music, !IsMusicEnabled());
}

} // namespace Vostrelin
