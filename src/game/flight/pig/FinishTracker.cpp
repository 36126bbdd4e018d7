/*
 * Tests each step of the flight against the finish gates and stops the timer at the point within
 * the step where the crossing lies. StartTracking must supply the first position; until then
 * nothing is tested.
 */
#include "game/flight/pig/FinishTracker.h"

namespace Vostrelin {

bool FinishTracker::Advance(Vector3 position) {
    if (!_lastPosition) return false;
    // The new position becomes the start of the next step whether or not a gate was crossed, so
    // the tested path has no gaps.
    const Vector3 from = std::exchange(*_lastPosition, position);
    const FinishGate* gate = CrossedGate(from, position);
    if (gate) StopTimer(from, position, gate->TryGetFinishZ(position));
    return gate != nullptr;
}

void FinishTracker::StopTimerAt(Vector3 position) {
    // Copied before Advance overwrites it, because the search below still needs the start of the
    // step.
    const std::optional<Vector3> from = _lastPosition;
    if (!from || Advance(position)) return;
    // The pig's colliders reach a gate before its centre does.
    for (const FinishGate& gate : _gates)
        if (const auto finishZ = gate.TryGetFinishZ(position)) return StopTimer(*from, position, finishZ);
}

const FinishGate* FinishTracker::CrossedGate(Vector3 from, Vector3 to) const {
    const auto gate = std::ranges::find_if(_gates, [&](const FinishGate& each) { return each.IsCrossedBy(from, to); });
    return gate == _gates.end() ? nullptr : &*gate;
}

void FinishTracker::StopTimer(Vector3 from, Vector3 to, std::optional<float> finishZ) {
    _timer.StopAt(finishZ ? FlightTimer::CrossingFraction(from.z, to.z, *finishZ) : 1, Time::FixedDeltaTime());
}

} // namespace Vostrelin
