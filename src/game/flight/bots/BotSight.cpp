/*
 * Gathers a level's wind zones and moving props with their colliders once, then answers by index
 * whether one lies near a point. The lists keep their order and size after construction, so
 * callers can hold flags by index.
 */
#include "game/flight/bots/BotSight.h"

#include "engine/physics/Collider.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/hazards/motion/PropMotion.h"

namespace Vostrelin {

// Inactive objects are taken in as well, since they may be switched on later; InSight checks that
// at each question. Without a root both lists stay empty.
BotSight::BotSight(Node* levelRoot) {
    if (!levelRoot) return;
    for (WindBoost* zone : levelRoot->GetAllInChildren<WindBoost>(Search::IncludeInactive))
        _winds.push_back({*zone, zone->GetNode().Get<Collider>()});
    for (PropMotion* prop : levelRoot->GetAllInChildren<PropMotion>(Search::IncludeInactive)) {
        SeenMotion& seen = _motions.emplace_back(SeenMotion{*prop, {}});
        // A collider belongs to the innermost moving prop above it.
        for (Collider* collider : prop->GetNode().GetAllInChildren<Collider>(Search::IncludeInactive))
            if (collider->GetNode().GetInParent<PropMotion>() == prop) seen.colliders.emplace_back(*collider);
    }
}

bool BotSight::InSight(Collider* collider, Vector3 center, float radius) {
    if (!collider || !collider->IsEnabled() || !collider->GetNode().IsActive()) return false;
    // Comparing squares saves a root; a centre inside the bounds has distance 0.
    return collider->WorldBounds().SqrDistance(center) <= radius * radius;
}

bool BotSight::WindInSight(int index, Vector3 center, float radius) const {
    Collider* collider = _winds[static_cast<std::size_t>(index)].collider.Get();
    // A collider that has stopped being a trigger no longer counts as wind.
    return collider && collider->IsTrigger() && InSight(collider, center, radius);
}

bool BotSight::MotionInSight(int index, Vector3 center, float radius) const {
    const SeenMotion& seen = _motions[static_cast<std::size_t>(index)];
    return seen.prop && std::ranges::any_of(seen.colliders,
                                            [&](const Ref<Collider>& c) { return InSight(c.Get(), center, radius); });
}

} // namespace Vostrelin
