#pragma once

namespace Vostrelin {

/// A stopwatch that counts physics steps, and can stop part of the way through the last one.
class FlightTimer {
public:
    static constexpr float MaxCrossingFraction = 5;

    void Start();
    void Tick(float dt);
    void Stop() { _isRunning = false; }
    /// A fraction above 1 lies in the steps still to come.
    void StopAt(float fractionOfLastStep, float stepSeconds);
    void Reset() { *this = {}; }
    bool IsRunning() const { return _isRunning; }
    int ElapsedMs() const;

    /// How far through a step from `p0Z` to `p1Z` the finish lay; 1 for a step that did not go forward.
    static float CrossingFraction(float p0Z, float p1Z, float finishZ);

private:
    double _seconds = 0;
    bool _isRunning = false;
};

} // namespace Vostrelin
