#pragma once

#include "engine/audio/Synth.h"

#include <cstdint>
#include <future>
#include <mutex>

namespace Engine {

/// Sums the playing voices into stereo. The game's thread commands it and the device's thread drains it.
class Mixer {
public:
    struct Levels {
        float gain = 1;
        float pitch = 1;
        /// -1 is left, 1 is right.
        float pan = 0;
        bool paused = false;
    };

    /// The voice begins once its samples are ready, so that synthesis never holds up a frame.
    void Start(uint64_t id, std::shared_future<Samples> samples, bool loop, Levels levels);
    void Set(uint64_t id, Levels levels);
    /// Fades the voice over one buffer, as cutting it would click.
    void Stop(uint64_t id);
    /// Fills interleaved left and right samples, limited to [-1, 1].
    void Mix(std::span<float> stereo);

private:
    struct Voice {
        uint64_t id;
        std::shared_future<Samples> samples;
        bool loop;
        Levels levels;
        float gain;
        double cursor = 0;
        bool stopping = false;
    };

    /// False once the voice has ended.
    static bool Add(Voice& voice, std::span<float> stereo);

    std::mutex _mutex;
    std::vector<Voice> _voices;
};

} // namespace Engine
