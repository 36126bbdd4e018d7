/*
 * Counts flight time in steps and corrects the last step to the moment of crossing, with
 * CrossingFraction giving the fraction that StopAt takes.
 */
#include "game/flight/FlightTimer.h"

#include <algorithm>
#include <cmath>

namespace Vostrelin {
namespace {

float UsableFraction(float fraction) {
    // std::clamp would let NaN through, so it counts as one full step.
    return std::isnan(fraction) ? 1 : std::clamp(fraction, 0.0f, FlightTimer::MaxCrossingFraction);
}

} // namespace

void FlightTimer::Start() {
    _seconds = 0;
    _isRunning = true;
}

void FlightTimer::Tick(float dt) {
    if (_isRunning) _seconds += dt;
}

void FlightTimer::StopAt(float fractionOfLastStep, float stepSeconds) {
    // With 1 s counted and steps of 0.02 s, a fraction of 0.25 gives 0.985 s and 2 gives 1.02 s.
    if (_isRunning) _seconds = std::max(0.0, _seconds + (UsableFraction(fractionOfLastStep) - 1.0) * stepSeconds);
    Stop();
}

int FlightTimer::ElapsedMs() const {
    return static_cast<int>(std::lround(_seconds * 1000));
}

float FlightTimer::CrossingFraction(float p0Z, float p1Z, float finishZ) {
    return p1Z > p0Z ? UsableFraction((finishZ - p0Z) / (p1Z - p0Z)) : 1;
}

} // namespace Vostrelin
