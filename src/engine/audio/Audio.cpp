/*
 * Offers sounds and music as free functions and small handles over the AudioSystem. A handle looks
 * its sound up by id on each call, so it may outlive the sound, and its setters then do nothing.
 * Music is a single id kept in the system. Changes to a channel's volume or muting are announced
 * through that channel's event.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"

namespace Engine {
namespace {

AudioSystem& State() {
    return GetSystem<AudioSystem>();
}

void Announce(AudioSystem::Channel& channel) {
    // Muting leaves `volume` as it was, so listeners get the chosen setting beside the one in
    // effect.
    channel.changed.Raise(channel.volume, channel.EffectiveVolume());
}

} // namespace

bool SoundHandle::IsPlaying() const {
    // Id 0 means no sound. A sound that is fading out still counts as playing while Find returns
    // it.
    return _id != 0 && State().Find(_id) != nullptr;
}

float SoundHandle::Volume() const {
    return IsPlaying() ? State().Find(_id)->options.volume : 0;
}

void SoundHandle::SetVolume(float volume, float fadeSeconds) const {
    // A stopping sound ignores new volumes, so that its fade-out is not replaced.
    if (auto* playing = State().Find(_id); playing && !playing->stopping) playing->FadeTo(volume, fadeSeconds);
}

void SoundHandle::SetPitch(float pitch) const {
    if (IsPlaying()) State().Find(_id)->options.pitch = pitch;
}

void SoundHandle::SetPosition(Vector3 position) const {
    if (IsPlaying()) State().Find(_id)->options.position = position;
}

void SoundHandle::Stop(float fadeSeconds) const {
    if (IsPlaying()) State().Stop(_id, fadeSeconds);
}

namespace Audio {

SoundHandle Play(std::string_view id, const SoundOptions& options) {
    return SoundHandle(State().Start(id, options));
}

SoundHandle Play(std::string_view id, float volume, float pitch) {
    return Play(id, {.volume = volume, .pitch = pitch});
}

SoundHandle PlayAt(std::string_view id, Vector3 position, float volume) {
    return Play(id, {.volume = volume, .position = position});
}

SoundHandle Loop(std::string_view id, float volume, float pitch) {
    return Play(id, {.volume = volume, .pitch = pitch, .loop = true});
}

bool Exists(std::string_view id) {
    return State().FindScore(id) != nullptr;
}

float Length(std::string_view id) {
    const Score* score = State().FindScore(id);
    return score ? score->seconds : 0;
}

SoundHandle PlayMusic(std::string_view id, float fadeSeconds) {
    // The old track must go first, since StopMusic acts on whatever id `music` holds. The new one
    // starts at 0 and rises to 1 over the same time.
    StopMusic(fadeSeconds);
    State().music = State().Start(id, {.volume = 0, .loop = true, .channel = AudioChannel::Music});
    Music().SetVolume(1, fadeSeconds);
    return Music();
}

void StopMusic(float fadeSeconds) {
    // The id is cleared at once, so Music and MusicId no longer refer to the track while it fades.
    State().Stop(std::exchange(State().music, 0), fadeSeconds);
}

SoundHandle Music() {
    return SoundHandle(State().music);
}

std::string MusicId() {
    const auto* playing = State().Find(State().music);
    // The `stopping` test covers a track stopped through its handle, which leaves `music` set.
    return playing && !playing->stopping ? playing->id : "";
}

void SetMuted(AudioChannel channel, bool muted) {
    // Announces only a real change, whereas SetVolume announces on every call.
    if (auto& state = State().ChannelOf(channel); std::exchange(state.muted, muted) != muted) Announce(state);
}

bool IsMuted(AudioChannel channel) {
    return State().ChannelOf(channel).muted;
}

void SetVolume(AudioChannel channel, float volume) {
    auto& state = State().ChannelOf(channel);
    state.volume = Clamp01(volume);
    Announce(state);
}

float EffectiveVolume(AudioChannel channel) {
    return State().ChannelOf(channel).EffectiveVolume();
}

Event<float, float>& VolumeChanged(AudioChannel channel) {
    return State().ChannelOf(channel).changed;
}

void SetPaused(bool paused) {
    State().paused = paused;
}

bool IsPaused() {
    return State().paused;
}

const std::deque<std::string>& History() {
    return State().history;
}

} // namespace Audio
} // namespace Engine
