#pragma once

namespace Vostrelin {

/// A stopwatch that runs in physics steps, and stops at the moment within a step when the finish was crossed.
class FlightTimer {
public:
    /// A gate can be touched a few steps before its middle plane is reached.
    static constexpr float MaxCrossingFraction = 5;

    /// Where in the step from `p0Z` to `p1Z` the plane lies; 1 when that cannot be told.
    static float CrossingFraction(float p0Z, float p1Z, float finishZ);

    void Start();
    void Tick(float dt);
    void Stop() { _running = false; }
    void StopAt(float fractionOfLastStep, float stepSeconds);
    void Reset() { *this = {}; }

    bool IsRunning() const { return _running; }
    int ElapsedMs() const;

private:
    double _seconds = 0;
    bool _running = false;
};

} // namespace Vostrelin
