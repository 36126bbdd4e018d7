/*
 * Notes colliders as they enter a trigger and raises an event when a noted one leaves. Obstacles
 * and projectiles wait in separate lists, so the exit can tell which event is due. MarkStruck
 * takes an obstacle off its list and bars it until ResetCandidates.
 */
#include "game/flight/bonus/PigNearCrashDetector.h"

#include "game/flight/PigController.h"

namespace Vostrelin {
namespace {

bool Remove(std::vector<Ref<Collider>>& set, const Collider& collider) {
    return std::erase(set, &collider) > 0;
}

// Removing first keeps a collider in the list just once.
void Add(std::vector<Ref<Collider>>& set, Collider& collider) {
    Remove(set, collider);
    set.emplace_back(collider);
}

} // namespace

REGISTER_COMPONENT(PigNearCrashDetector);

void PigNearCrashDetector::Describe(Fields& f) {
    f("_pigController", _pigController);
    f("_minSpeedKmh", _minSpeedKmh);
}

void PigNearCrashDetector::MarkStruck(Collider& obstacle) {
    Add(_struck, obstacle);
    Remove(_candidates, obstacle);
}

void PigNearCrashDetector::ResetCandidates() {
    _candidates.clear();
    _projectileCandidates.clear();
    _struck.clear();
}

void PigNearCrashDetector::OnTriggerEnter(Collider& other) {
    if (_pigController->IsScripted()) return;
    // Projectiles are noted at any speed.
    if (other.HasTag("Projectile")) return Add(_projectileCandidates, other);

    const bool solid = other.HasTag("Obstacle") || other.HasTag("Ground");
    const bool struck = std::find(_struck.begin(), _struck.end(), &other) != _struck.end();
    // Speed counts only on entry: a pig that comes in too slowly earns nothing by speeding up
    // inside.
    if (solid && !struck && _pigController->Velocity() >= _minSpeedKmh) Add(_candidates, other);
}

void PigNearCrashDetector::OnTriggerExit(Collider& other) {
    if (Remove(_projectileCandidates, other))
        OnMissileDodge.Raise();
    else if (Remove(_candidates, other))
        OnNearCrash.Raise();
}

} // namespace Vostrelin
