/*
 * Keeps one tracked sound per component: playing replaces it, and each late update pushes the
 * current volume, pitch and position into it. One-shots start from the same options but are not
 * tracked, so stopping leaves them sounding.
 */
#include "engine/audio/AudioSource.h"

namespace Engine {

REGISTER_COMPONENT(AudioSource);

void AudioSource::Play() {
    Stop();
    if (!IsActiveAndEnabled()) return;
    SoundOptions options = Options();
    // Set here and not in Options(), so a one-shot from a looping source still ends.
    options.loop = loop;
    _playing = Audio::Play(sound, options);
}

void AudioSource::Stop() {
    _playing.Stop();
}

void AudioSource::PlayOneShot(std::string_view id, float volumeScale) {
    SoundOptions options = Options();
    options.volume *= volumeScale;
    Audio::Play(id, options);
}

void AudioSource::Describe(Fields& f) {
    f("sound", sound);
    f("volume", volume);
    f("pitch", pitch);
    f("loop", loop);
    f("playOnEnable", playOnEnable);
    f("range", range);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::LateUpdate() {
    if (!IsPlaying()) return;
    _playing.SetVolume(volume);
    _playing.SetPitch(pitch);
    if (range > 0) _playing.SetPosition(GetNode().Position());
}

SoundOptions AudioSource::Options() const {
    SoundOptions options{.volume = volume, .pitch = pitch, .range = range};
    if (range > 0) options.position = GetNode().Position();
    return options;
}

} // namespace Engine
