#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Runtime.h"

#include <array>
#include <map>
#include <set>

namespace Engine {

/// The state behind `Audio`. It times every sound itself, so the game behaves alike with and without a device.
class AudioSystem final : public System {
public:
    struct Playing {
        std::string id;
        SoundOptions options;
        float detune = 1;
        float secondsLeft = 0;
        float targetVolume = 1;
        /// Volume a second, towards `targetVolume`.
        float fadeRate = 0;
        /// Ends when its fade does.
        bool stopping = false;

        void FadeTo(float volume, float seconds);
    };

    struct Channel {
        float volume = 1;
        bool muted = false;
        Event<float, float> changed;

        float EffectiveVolume() const { return muted ? 0 : volume; }
    };

    AudioSystem();
    void Run(Phase phase) override;

    /// Null for an unknown id.
    const Score* FindScore(std::string_view id);
    /// The number of the new sound, or 0 when there is none.
    uint64_t Start(std::string_view id, const SoundOptions& options);
    Playing* Find(uint64_t sound);
    /// Every sound that is playing, by its number.
    const std::map<uint64_t, Playing>& Voices() const { return _playing; }
    void Stop(uint64_t sound, float fadeSeconds);
    Channel& ChannelOf(AudioChannel channel) { return _channels[size_t(channel)]; }

    uint64_t music = 0;
    bool paused = false;
    std::deque<std::string> history;

private:
    struct Recipe {
        std::string document;
        std::optional<Score> score;
        std::shared_future<Samples> samples;
    };

    bool IsHeld() const;
    ptrdiff_t CopiesOf(std::string_view id) const;
    Mixer::Levels LevelsOf(const Playing& playing);

    std::map<std::string, Recipe, std::less<>> _recipes;
    std::set<std::string, std::less<>> _reportedIds;
    std::map<uint64_t, Playing> _playing;
    uint64_t _lastSound = 0;
    std::array<Channel, 3> _channels;
    /// Its own generator: whether a sound plays must not change what happens in the game.
    RandomGenerator _random{1};
    std::unique_ptr<AudioDevice> _device;
};

} // namespace Engine
