#pragma once

#include "engine/audio/AudioSource.h"
#include "game/common/IService.h"
#include "game/saving/SimpleJsonPrefsProperty.h"

namespace Vostrelin {

/// The player's switches for sound, music and vibration. All are on until the service is initialised.
class AudioService final : public IService {
public:
    Task<> Initialize(CancellationToken) override;

    bool IsSoundEnabled() const { return IsOn(_soundEnabled); }
    bool IsMusicEnabled() const { return IsOn(_musicEnabled); }
    bool IsVibroEnabled() const { return IsOn(_vibroEnabled); }
    void SetSoundEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    void SetVibroEnabled(bool enabled);

    /// An interface sound, heard everywhere alike, on one source that the first audible sound makes. Silent while
    /// sound is off; sounds already playing go on.
    void PlaySfx(std::string_view clip, float volume = 1, float pitch = 1);

private:
    using Switch = std::optional<SimpleJsonPrefsProperty<bool>>;

    static bool IsOn(const Switch& value) { return !value || value->Value(); }
    /// The sound switch mutes the effects and the voices, the music switch the music; vibration is not a channel.
    void ApplyChannelMutes() const;
    void EnsureSfxSource();

    Switch _soundEnabled, _musicEnabled, _vibroEnabled;
    Ref<AudioSource> _sfxSource;
};

} // namespace Vostrelin
