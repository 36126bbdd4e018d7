/*
 * Renders a score into one mono buffer. Each tone is added to the buffer in turn, and the finished
 * sum is scaled so that its loudest sample reaches the score's peak; a tone's gain therefore
 * counts only relative to the other tones. Within a tone, pitch, wobbles and filter cut-offs are
 * refreshed at the control step, while the oscillator or noise, the envelope and the filters run
 * for every sample.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine {
namespace {

constexpr float Turn = 2 * std::numbers::pi_v<float>;
/// Glides and wobbles are evaluated once per this many samples.
constexpr int ControlStep = 16;

// Interpolates by ratio, so equal progress covers equal musical intervals: {100, 400} at 0.5 gives
// 100 * 4^0.5 = 200. The values must be positive and at least one; a single value is simply held.
float Glide(const std::vector<float>& values, float progress) {
    const float place = progress * float(values.size() - 1);
    const auto low = size_t(place);
    const float from = values[low], to = values[std::min(low + 1, values.size() - 1)];
    return from * std::pow(to / from, place - float(low));
}

/// A state-variable filter that stays stable while its cut-off moves.
class Filter {
public:
    void Tune(float hertz, float resonance) {
        // The tangent grows without bound towards half the sample rate, so the cut-off stops at
        // 0.45 of it, 14400 Hz.
        _g = std::tan(Turn / 2 * std::min(hertz / SampleRate, 0.45f));
        _scale = 1 / (1 + _g * (_g + 1 / resonance));
    }
    void Feed(float input) {
        // Both states carry over from sample to sample, so retuning in mid-tone does not restart
        // the filter.
        band = _scale * (_bandState + _g * (input - _lowState));
        low = _lowState + _g * band;
        _bandState = 2 * band - _bandState;
        _lowState = 2 * low - _lowState;
    }

    float low = 0;
    float band = 0;

private:
    float _g = 0, _scale = 1, _bandState = 0, _lowState = 0;
};

/// A ramp whose jump is rounded off over one sample, which removes most aliasing.
float Ramp(float phase, float step) {
    const float value = 2 * phase - 1;
    // Both corrections bring the ramp to 0 at the wrap: -1 + 1 at phase 0, and 1 - 1 just before
    // phase 1.
    if (phase < step) return value + (1 - phase / step) * (1 - phase / step);
    if (phase > 1 - step) return value - (1 + (phase - 1) / step) * (1 + (phase - 1) / step);
    return value;
}

float Oscillate(Wave wave, float phase, float step, float level) {
    switch (wave) {
    case Wave::Triangle: return 4 * std::abs(phase - 0.5f) - 1;
    // Two ramps half a turn apart cancel to a flat level: phase 0.25 gives 0.5 * (-0.5 - 0.5) =
    // -0.5, and phase 0.75 gives 0.5.
    case Wave::Square: return 0.5f * (Ramp(phase, step) - Ramp(phase < 0.5f ? phase + 0.5f : phase - 0.5f, step));
    case Wave::Saw: return 0.7f * Ramp(phase, step);
    // The squared level drives the overtones, so they fade faster than the note itself.
    case Wave::Bell: return std::sin(Turn * phase + 1.3f * level * level * std::sin(3 * Turn * phase));
    default: return std::sin(Turn * phase);
    }
}

float Envelope(const Tone& tone, float time) {
    // The cap at 0.95 keeps a fade in every tone and the divisor below above zero. With 1 second
    // and a hold of 0.5, time 0.75 leaves 0.5, squared to a level of 0.25.
    const float fadeStart = std::min(std::max(tone.attack, tone.hold * tone.seconds), 0.95f * tone.seconds);
    const float left = std::clamp((tone.seconds - time) / (tone.seconds - fadeStart), 0.f, 1.f);
    return std::min(time / std::max(tone.attack, 0.001f), 1.f) * left * left;
}

void AddTone(Samples& samples, const Tone& tone, uint32_t noise) {
    Filter band, lowpass;
    float phase = 0, step = 0, gain = 0;
    const auto first = size_t(tone.start * SampleRate);
    const int count = int(tone.seconds * SampleRate);
    for (int i = 0; i < count; ++i) {
        const float time = float(i) / SampleRate;
        // The first sample always passes here, so step, gain and filters are set before they are
        // used.
        if (i % ControlStep == 0) {
            const float progress = float(i) / float(count);
            const float hertz =
                Glide(tone.pitch, progress) * (1 + tone.vibrato.depth * std::sin(Turn * tone.vibrato.rate * time));
            step = std::clamp(hertz / SampleRate, 1e-5f, 0.45f);
            gain = tone.gain * (1 - tone.tremolo.depth * (0.5f - 0.5f * std::cos(Turn * tone.tremolo.rate * time)));
            if (tone.wave == Wave::Noise) band.Tune(step * SampleRate, tone.resonance);
            if (!tone.lowpass.empty()) lowpass.Tune(Glide(tone.lowpass, progress), tone.resonance);
        }
        const float level = Envelope(tone, time);
        float value = 0;
        if (tone.wave == Wave::Noise) {
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and map to [-1, 1).
            band.Feed(float(noise >> 8) / float(1 << 23) - 1);
            // A low band passes less of the noise; this keeps it about as loud as the other waves.
            value = band.band * 0.6f / std::sqrt(step * tone.resonance * 2);
        } else {
            phase += step;
            phase -= std::floor(phase);
            value = Oscillate(tone.wave, phase, step, level);
        }
        if (!tone.lowpass.empty()) {
            lowpass.Feed(value);
            value = lowpass.low;
        }
        samples[(first + size_t(i)) % samples.size()] += value * level * gain;
    }
}

} // namespace

Samples Synthesise(const Score& score) {
    // At least one sample, because AddTone takes a remainder by the size and minmax needs an
    // element.
    Samples samples(std::max<size_t>(1, size_t(std::ceil(score.seconds * SampleRate))));
    // Each tone gets its own seed from a fixed sequence, so noises differ within a score but the
    // same score always sounds the same.
    uint32_t seed = 0;
    for (const Tone& tone : score.tones)
        AddTone(samples, tone, seed += 0x9e3779b9u);
    const auto [lowest, highest] = std::ranges::minmax(samples);
    // A silent score is left as it is, which avoids dividing by zero.
    if (const float loudest = std::max(-lowest, highest); loudest > 0)
        for (float& sample : samples)
            sample *= score.peak / loudest;
    return samples;
}

} // namespace Engine
