/*
 * Reports an obstacle in two steps: entering makes a collider pending, and a later stay of the
 * same collider raises the event. Leaving it or disarming the part drops the pending contact. One
 * collider is held at a time, and a newer obstacle that enters takes its place.
 */
#include "game/flight/body/wings/PigHitPart.h"

#include "engine/physics/Physics.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/body/CrashInertia.h"

namespace Vostrelin {

void PigHitPart::SetArmed(bool armed) {
    _isArmed = armed;
    if (!armed) _pendingObstacle = {};
}

void PigHitPart::OnTriggerEnter(Collider& other) {
    if (_isArmed && IsNearPig() && (other.HasTag("Obstacle") || IsGroundWall(other))) _pendingObstacle = other;
}

void PigHitPart::OnTriggerStay(Collider& other) {
    if (!_isArmed) return;
    if (_pendingObstacle == &other) {
        // Cleared before the event, so that handlers find the contact already spent.
        _pendingObstacle = {};
        OnObstacleHit.Raise(*this, other);
    } else if (!_pendingObstacle && IsNearPig() && IsGroundWall(other)) {
        // Ground that was no wall on entry can become one as the part turns; it is reported by a
        // later stay.
        _pendingObstacle = other;
    }
}

void PigHitPart::OnTriggerExit(Collider& other) {
    if (_pendingObstacle == &other) _pendingObstacle = {};
}

bool PigHitPart::IsNearPig() {
    // The exchange stands first so that the flag is cleared on every call. While no pig is found,
    // the search is repeated each time.
    if (std::exchange(_pigIsStale, false) || !_pig) _pig = GetNode().GetInParent<PigController>();
    // The pig itself may hang under a level or a scene that is far away by now.
    const Node& wearer = _pig ? _pig->GetNode() : *GetNode().Root();
    return Distance(GetNode().Position(), wearer.Position()) <= MaxWingDistanceFromPig;
}

bool PigHitPart::IsGroundWall(Collider& other) {
    if (!CrashBreakup::Enabled() || !other.HasTag("Ground")) return false;
    // Gathered once, inactive ones included, since whether a collider is active is asked anew on
    // each check.
    if (_ownColliders.empty())
        for (Collider* own : GetNode().GetAllInChildren<Collider>(Search::IncludeInactive))
            _ownColliders.emplace_back(own);
    return std::ranges::any_of(_ownColliders, [&](const Ref<Collider>& own) {
        if (!own || !own->IsActiveAndEnabled()) return false;
        const auto overlap = Physics::ComputePenetration(*own, other);
        return overlap && CrashInertia::IsWall(overlap->direction);
    });
}

} // namespace Vostrelin
