#pragma once

#include <span>
#include <vector>

namespace Engine {

constexpr int SampleRate = 32000;

/// Mono, at `SampleRate`, within [-1, 1].
using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw, Bell, Noise };

/// One note or noise: an oscillator, a filter and an envelope that always starts and ends at silence.
struct Tone {
    struct Wobble {
        float rate = 0;
        float depth = 0;
    };

    Wave wave = Wave::Sine;
    /// Hertz, gliding through the values over the tone's length. For noise, the centre of its band.
    std::vector<float> pitch;
    /// Hertz, gliding likewise; empty for no filter.
    std::vector<float> lowpass;
    /// Above about 3 the filter sings like a vowel.
    float resonance = 0.7f;
    float start = 0;
    float seconds = 0.1f;
    float gain = 1;
    float attack = 0.005f;
    /// The share of the tone held at full level before it dies away.
    float hold = 0;
    Wobble vibrato;
    Wobble tremolo;
};

/// Everything needed to make a sound or a piece of music.
struct Score {
    std::vector<Tone> tones;
    /// Tones that run past the end wrap round to the start, so a loop has no seam.
    float seconds = 0;
    /// The level of the loudest sample.
    float peak = 0.5f;
    /// Each play is detuned at random by up to this share.
    float pitchVariation = 0;
    /// Made to be played round and round, as music is.
    bool loops = false;
};

Samples Synthesise(const Score& score);

} // namespace Engine
