#pragma once

#include "game/common/Game.h"
#include "game/flight/pig/FlightTimer.h"
#include "game/levels/markers/FinishGate.h"

namespace Vostrelin {

/// Tests the flight's path against the finish gates, and times the flight to the very crossing.
class FinishTracker {
public:
    void SetGates(std::vector<FinishGate> gates) { _gates = std::move(gates); }
    FlightTimer& Timer() { return _timer; }
    const FlightTimer& Timer() const { return _timer; }

    void StartTracking(Vector3 position) { _lastPosition = position; }
    void StopTracking() { _lastPosition.reset(); }
    /// Whether the way from the last position crosses a gate, which stops the timer.
    bool Advance(Vector3 position);
    /// For a pig that has touched a finish trigger on its way to `position`.
    void StopTimerAt(Vector3 position);

private:
    const FinishGate* CrossedGate(Vector3 from, Vector3 to) const;
    void StopTimer(Vector3 from, Vector3 to, std::optional<float> finishZ);

    std::vector<FinishGate> _gates;
    std::optional<Vector3> _lastPosition; ///< Empty while nothing is tracked.
    FlightTimer _timer;
};

} // namespace Vostrelin
