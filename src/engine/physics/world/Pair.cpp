/*
 * Brings a pair of fixtures up to date: UpdateContacts keeps a manifold of contact points for the
 * solver, while UpdateOverlap only decides whether the two touch. PrepareForSolver reads the
 * manifold's first point, so it may run only after UpdateContacts has found a contact.
 */
#include "engine/physics/world/Pair.h"

#include <algorithm>

namespace Engine::Simulation {

void Pair::UpdateContacts() {
    const btTransform& frameA = manifold.getBody0()->getWorldTransform();
    const btTransform& frameB = manifold.getBody1()->getWorldTransform();
    // Points from earlier steps stay while they still fit: a box gathers its four corners one by one.
    manifold.refreshContactPoints(frameA, frameB);
    bool found = false;
    FindContacts(a->AsSolid(), b->Placed(), ContactDistance, [&](const Separation& contact) {
        found = true;
        // The contact's point lies on b, and a's is the distance away along the normal. With b's
        // surface at height 0 and a distance of -0.01, a's point is at -0.01.
        const btVector3 onA = contact.point + contact.normal * contact.distance;
        btManifoldPoint point(frameA.invXform(onA), frameB.invXform(contact.point), contact.normal, contact.distance);
        point.m_positionWorldOnA = onA;
        point.m_positionWorldOnB = contact.point;
        point.m_combinedFriction = a->material.FrictionWith(b->material);
        point.m_combinedRestitution = a->material.BouncinessWith(b->material);
        // Replacing a point that nearly coincides lets Bullet carry over its accumulated impulse,
        // which keeps resting contacts steady.
        if (const int known = manifold.getCacheEntry(point); known >= 0)
            manifold.replaceContactPoint(point, known);
        else
            manifold.addManifoldPoint(point);
    });
    // Refreshed points may have survived although the solids are now apart, and they must not
    // reach the solver.
    if (!found) manifold.clearManifold();
    isTouching = found;
    isSolved = isSolved && found;
    isStale = false;
}

void Pair::UpdateOverlap() {
    const bool wasTouching = isTouching;
    isTouching = Overlaps(a->AsSolid(), b->Placed());
    isStale = false;
    const btVector3 motion = a->motion - b->motion;
    if (!isTouching && !wasTouching && !motion.isZero()) {
        // Passing right through counts as being inside for one step. The sweep has the final rotation throughout,
        // so just after leaving it may seem to start inside again.
        const auto hit = Sweep({*a->shape.Convex(), Moved(a->pose, -motion)}, motion, b->Placed());
        isTouching = isStale = hit && (!hit->startedInside || checksApart >= 2);
    }
    // Counts 0, 1, 2 after a touch. Only at 2 does a sweep that starts inside count as a new pass.
    checksApart = isTouching ? 0 : std::min(checksApart + 1, 2);
}

void Pair::PrepareForSolver(double correctionRate) {
    const btVector3 place = manifold.getContactPoint(0).getPositionWorldOnB();
    const auto velocity = [&](const Fixture* fixture) {
        return fixture->body ? fixture->body->VelocityAt(place) : Zero;
    };
    relativeVelocity = velocity(b) - velocity(a);

    double maxSpeed = BT_LARGE_FLOAT;
    // The lower limit of the dynamic bodies applies.
    for (const Fixture* fixture : {a, b})
        if (fixture->IsDynamic()) maxSpeed = std::min<double>(maxSpeed, fixture->body->maxDepenetrationSpeed);
    for (int index = 0; index < manifold.getNumContacts(); ++index) {
        btManifoldPoint& point = manifold.getContactPoint(index);
        // The solver removes depth at the correction rate, so capping the depth caps the speed: a
        // limit of 3 at a rate of 60 leaves at most 0.05 of depth.
        point.setDistance(std::max(point.getDistance(), -maxSpeed / correctionRate));
    }
    isSolved = true;
}

} // namespace Engine::Simulation
