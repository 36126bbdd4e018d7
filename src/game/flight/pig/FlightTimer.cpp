/*
 * Adds up the steps while running, and on stopping corrects the last one, which Tick has already
 * counted in full.
 */
#include "game/flight/pig/FlightTimer.h"

#include <algorithm>
#include <cmath>

namespace Vostrelin {
namespace {

float SoundFraction(float fraction) {
    // Clamping would let NaN through, so it is treated as a whole step.
    return std::isnan(fraction) ? 1 : std::clamp(fraction, 0.0f, FlightTimer::MaxCrossingFraction);
}

} // namespace

float FlightTimer::CrossingFraction(float p0Z, float p1Z, float finishZ) {
    return p1Z > p0Z ? SoundFraction((finishZ - p0Z) / (p1Z - p0Z)) : 1;
}

void FlightTimer::Start() {
    _seconds = 0;
    _running = true;
}

void FlightTimer::Tick(float dt) {
    if (_running) _seconds += dt;
}

void FlightTimer::StopAt(float fractionOfLastStep, float stepSeconds) {
    // With 10 s counted and steps of 0.02 s, a fraction of 0.25 gives 9.985 s, and a fraction of 3
    // adds two steps for 10.04 s.
    if (_running) _seconds = std::max(0.0, _seconds + (SoundFraction(fractionOfLastStep) - 1.0) * stepSeconds);
    Stop();
}

int FlightTimer::ElapsedMs() const {
    return static_cast<int>(std::lround(_seconds * 1000));
}

} // namespace Vostrelin
