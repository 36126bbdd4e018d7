#pragma once

#include "engine/audio/Synth.h"

#include <string>

namespace Engine {

class Fields;

enum class MusicalScale { Major, Minor };

/// A looping piece of music as note patterns: eight steps to the bar, one chord to the bar, notes as scale degrees.
struct Song {
    /// Beats a minute; a beat is two steps.
    float tempo = 120;
    /// The note of degree 1, where 60 is middle C.
    int key = 60;
    MusicalScale scale = MusicalScale::Major;
    Wave lead = Wave::Square;
    std::string chords = "1";
    /// Degrees above the bar's chord.
    std::string bass;
    /// Where the chord is struck.
    std::string strum;
    std::string drums;
    std::string tune;

    void Describe(Fields& f);
    /// Two verses, the second with the tune doubled an octave up. Throws `std::invalid_argument` for a bad step.
    Score Arrange() const;
};

} // namespace Engine
