#pragma once

#include "engine/audio/Synth.h"

namespace Engine {

/// What can be judged of a sound without ears: how loud it is, and whether it clicks.
struct SoundLevels {
    float seconds = 0;
    /// The loudest sample.
    float peak = 0;
    /// The root mean square over the whole sound, and over its loudest tenth of a second.
    float rms = 0;
    float loudestRms = 0;
    /// The loudest tenth of a second as an ear hears it, which is deaf to the lowest notes (A-weighted), in decibels.
    float loudness = -120;
    /// The mean sample; far from 0 it wastes headroom and thumps when the sound starts or stops.
    float offset = 0;
    /// The larger of the first and the last sample: a sound that starts or stops away from silence clicks.
    float edge = 0;
    /// The jump from the last sample back to the first, in units of the usual jump between two samples.
    /// A loop whose seam is far above 1 clicks at every turn.
    float seam = 0;
};

SoundLevels Measure(const Samples& samples);

} // namespace Engine
