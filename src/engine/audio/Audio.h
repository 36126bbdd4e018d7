#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class AudioChannel { Sound, Voice, Music };

struct SoundOptions {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    AudioChannel channel = AudioChannel::Sound;
    /// Where in the world it sounds; without a position it is heard everywhere alike.
    std::optional<Vector3> position;
    /// Full volume within this distance of the camera, falling off beyond it.
    float range = 40;
};

/// One play of a sound. Does nothing once the sound has ended, or when default-constructed.
class SoundHandle {
public:
    SoundHandle() = default;
    explicit SoundHandle(uint64_t id) : _id(id) {}

    bool IsPlaying() const;
    /// The current volume, part-way through any fade; 0 once ended.
    float Volume() const;
    /// Replaces a running fade. Fades use real time.
    void SetVolume(float volume, float fadeSeconds = 0) const;
    void SetPitch(float pitch) const;
    void SetPosition(Vector3 position) const;
    void Stop(float fadeSeconds = 0) const;

private:
    uint64_t _id = 0;
};

/// Plays the recipes of `content/sounds/` by id. An empty id plays nothing; an unknown one logs a warning.
/// Everything but the noise itself works the same without a sound device.
namespace Audio {

SoundHandle Play(std::string_view id, float volume = 1, float pitch = 1);
SoundHandle Play(std::string_view id, const SoundOptions& options);
SoundHandle PlayAt(std::string_view id, Vector3 position, float volume = 1);
SoundHandle Loop(std::string_view id, float volume = 1, float pitch = 1);
bool Exists(std::string_view id);
/// Seconds at pitch 1; 0 for an unknown id.
float Length(std::string_view id);

/// Cross-fades from the current music to a looping track.
SoundHandle PlayMusic(std::string_view id, float fadeSeconds = 0);
void StopMusic(float fadeSeconds = 0);
/// The current music, to duck it: `Audio::Music().SetVolume(0.2f, 0.5f)`.
SoundHandle Music();
/// Empty when there is no music, or it is fading out.
std::string MusicId();

void SetMuted(AudioChannel channel, bool muted);
bool IsMuted(AudioChannel channel);
void SetVolume(AudioChannel channel, float volume);
/// The channel's volume, or 0 while it is muted.
float EffectiveVolume(AudioChannel channel);
/// Raised with the channel's own and its effective volume.
Event<float, float>& VolumeChanged(AudioChannel channel);

/// Holds every sound where it is, as during an advert. They are also held while the application is paused.
void SetPaused(bool paused);
bool IsPaused();

/// The ids most recently started on an audible channel, oldest first.
const std::deque<std::string>& History();

} // namespace Audio
} // namespace Engine
