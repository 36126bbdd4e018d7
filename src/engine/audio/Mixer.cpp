/*
 * Sums the voices into a stereo buffer, with a mutex between the commands and the mixing. Setting
 * and stopping only note what is wanted; the next mix glides each ready voice's gain there over
 * one buffer and removes voices that have ended.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

/// Leaves ordinary levels alone and bends louder ones smoothly towards 1.
float Limit(float sample) {
    constexpr float Knee = 0.6f;
    // An input of 1 exceeds the knee by 0.4 and comes out as 0.6 + 0.4 * 0.4 / 0.8 = 0.8.
    const float excess = std::abs(sample) - Knee;
    return excess <= 0 ? sample : std::copysign(Knee + (1 - Knee) * excess / (excess + 1 - Knee), sample);
}

} // namespace

void Mixer::Start(uint64_t id, std::shared_future<Samples> samples, bool loop, Levels levels) {
    const std::scoped_lock lock(_mutex);
    // Beginning at full gain keeps the sound's attack. A paused voice begins at 0, so Add() holds
    // it at its first sample.
    _voices.push_back({id, std::move(samples), loop, levels, levels.paused ? 0 : levels.gain});
}

void Mixer::Set(uint64_t id, Levels levels) {
    const std::scoped_lock lock(_mutex);
    if (const auto voice = std::ranges::find(_voices, id, &Voice::id); voice != _voices.end()) voice->levels = levels;
}

void Mixer::Stop(uint64_t id) {
    const std::scoped_lock lock(_mutex);
    if (const auto voice = std::ranges::find(_voices, id, &Voice::id); voice != _voices.end()) voice->stopping = true;
}

void Mixer::Mix(std::span<float> stereo) {
    std::ranges::fill(stereo, 0.f);
    {
        const std::scoped_lock lock(_mutex);
        for (auto voice = _voices.begin(); voice != _voices.end();)
            voice = Add(*voice, stereo) ? voice + 1 : _voices.erase(voice);
    }
    std::ranges::transform(stereo, stereo.begin(), Limit);
}

bool Mixer::Add(Voice& voice, std::span<float> stereo) {
    const bool ready = voice.samples.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    // A pause first ramps down over one buffer; only then does the cursor stand still. A voice
    // stopped while it waits here is dropped at once.
    if (!ready || (voice.levels.paused && voice.gain == 0)) return !voice.stopping;

    const Samples& samples = voice.samples.get();
    const auto length = double(samples.size());
    const size_t frames = stereo.size() / 2;
    const float target = voice.stopping || voice.levels.paused ? 0 : voice.levels.gain;
    // Panning only lowers the far side: a pan of 0.5 gives 0.5 left and 1 right.
    const float left = std::min(1.f, 1 - voice.levels.pan), right = std::min(1.f, 1 + voice.levels.pan);
    for (size_t frame = 0; frame < frames; ++frame, voice.cursor += voice.levels.pitch) {
        if (voice.cursor >= length) {
            if (!voice.loop) return false;
            voice.cursor = std::fmod(voice.cursor, length);
        }
        const auto at = size_t(voice.cursor);
        // Blends neighbouring samples, so a cursor of 2.25 takes a quarter of sample 3. The wrap
        // to the first sample joins the ends of a loop.
        const float value =
            std::lerp(samples[at], samples[(at + 1) % samples.size()], float(voice.cursor - double(at))) *
            std::lerp(voice.gain, target, float(frame) / float(frames));
        stereo[2 * frame] += value * left;
        stereo[2 * frame + 1] += value * right;
    }
    voice.gain = target;
    return !voice.stopping;
}

} // namespace Engine
