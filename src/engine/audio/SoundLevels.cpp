/*
 * Measures a block of samples: peak, RMS, offset and ends over the whole, and the loudest tenth of
 * a second both plain and weighted for the ear. The weighting runs a chain of filters over a copy
 * before the window search. Empty input returns early with only its length worked out.
 */
#include "engine/audio/SoundLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

/// A first-order filter, high-pass or low-pass, at `hertz`.
class Pole {
public:
    Pole(float hertz, bool high) : _high(high) {
        // The tangent makes up for the bilinear transform's bending of frequencies, so the corner
        // falls at `hertz`, which must stay below half the sample rate.
        const double k = std::tan(std::numbers::pi * hertz / SampleRate);
        _feedback = (1 - k) / (1 + k);
        _gain = (high ? 1 : k) / (1 + k);
    }
    double operator()(double input) {
        // Uses the previous input and output, so `_input` may only be replaced afterwards. A
        // constant input dies away in a high-pass and settles at its own level in a low-pass.
        _output = _gain * (_high ? input - _input : input + _input) + _feedback * _output;
        _input = input;
        return _output;
    }

private:
    bool _high;
    double _feedback, _gain, _input = 0, _output = 0;
};

/// The ear's weighting, which is 0 dB at 1 kHz.
Samples Weigh(const Samples& samples) {
    // Makes up for what the filters together take away at 1 kHz.
    constexpr double Gain = 1.2589; // +2 dB
    std::array poles{Pole(20.6f, true),  Pole(20.6f, true),    Pole(107.7f, true),
                     Pole(737.9f, true), Pole(12194.f, false), Pole(12194.f, false)};
    Samples weighed(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        double value = samples[i];
        for (Pole& pole : poles)
            value = pole(value);
        weighed[i] = float(Gain * value);
    }
    return weighed;
}

/// The root mean square of the loudest window.
double LoudestWindow(const Samples& samples, size_t window) {
    double squares = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        squares += double(samples[i]) * samples[i];
        // Drops the sample that leaves the window, so the sum slides along without being
        // recomputed. With a window of 3, i = 3 removes sample 0.
        if (i >= window) squares -= double(samples[i - window]) * samples[i - window];
        // Partly filled windows do not count.
        if (i + 1 >= window) loudest = std::max(loudest, squares);
    }
    return std::sqrt(std::max(loudest, 0.0) / double(window));
}

} // namespace

SoundLevels Measure(const Samples& samples) {
    SoundLevels levels{.seconds = float(samples.size()) / SampleRate};
    if (samples.empty()) return levels;
    // A shorter sound is one window in itself, so at least one is always filled.
    const size_t window = std::min<size_t>(samples.size(), SampleRate / 10);
    double sum = 0, squares = 0, steps = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double sample = samples[i];
        levels.peak = std::max(levels.peak, std::abs(samples[i]));
        sum += sample;
        squares += sample * sample;
        if (i > 0) steps += (sample - samples[i - 1]) * (sample - samples[i - 1]);
    }
    const auto count = double(samples.size());
    levels.rms = float(std::sqrt(squares / count));
    levels.loudestRms = float(LoudestWindow(samples, window));
    // The floor turns silence into -120 dB, where a logarithm of 0 would be infinite.
    levels.loudness = float(20 * std::log10(std::max(LoudestWindow(Weigh(samples), window), 1e-6)));
    levels.offset = float(sum / count);
    levels.edge = std::max(std::abs(samples.front()), std::abs(samples.back()));
    // The root mean square step between neighbours; a single sample has none, hence the divisor of
    // at least 1.
    const double usualStep = std::sqrt(steps / std::max(count - 1, 1.0));
    // The jump from the last sample back to the first, in usual steps: about 1 joins as smoothly
    // as the rest, 10 is a jump ten times as large. A constant signal gives 0.
    levels.seam = usualStep > 0 ? float(std::abs(samples.front() - samples.back()) / usualStep) : 0;
    return levels;
}

} // namespace Engine
