#include "engine/audio/SoundLevels.h"

#include <algorithm>
#include <cmath>

namespace Engine {

SoundLevels Measure(const Samples& samples) {
    SoundLevels levels{.seconds = float(samples.size()) / SampleRate};
    if (samples.empty()) return levels;
    const size_t window = std::min<size_t>(samples.size(), SampleRate / 10);
    double sum = 0, squares = 0, windowSquares = 0, steps = 0, loudestWindow = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double sample = samples[i];
        levels.peak = std::max(levels.peak, std::abs(samples[i]));
        sum += sample;
        squares += sample * sample;
        windowSquares += sample * sample;
        if (i >= window) windowSquares -= double(samples[i - window]) * samples[i - window];
        if (i + 1 >= window) loudestWindow = std::max(loudestWindow, windowSquares);
        if (i > 0) steps += (sample - samples[i - 1]) * (sample - samples[i - 1]);
    }
    const auto count = double(samples.size());
    levels.rms = float(std::sqrt(squares / count));
    levels.loudestRms = float(std::sqrt(std::max(loudestWindow, 0.0) / double(window)));
    levels.offset = float(sum / count);
    levels.edge = std::max(std::abs(samples.front()), std::abs(samples.back()));
    const double usualStep = std::sqrt(steps / std::max(count - 1, 1.0));
    levels.seam = usualStep > 0 ? float(std::abs(samples.front() - samples.back()) / usualStep) : 0;
    return levels;
}

} // namespace Engine
