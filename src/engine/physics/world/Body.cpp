/*
 * Holds the mass, pose and velocity arithmetic of one simulated body. Changes to its fixtures or
 * mass mark the mass as stale, and `RefreshMass` then measures the centre and inertia and hands
 * them to Bullet. `IntegrateVelocity` turns the accumulated forces into velocities, damps them,
 * clears the forces and applies the limits.
 */
#include "engine/physics/world/Body.h"

#include "engine/physics/world/Fixture.h"

#include <algorithm>

namespace Engine::Simulation {
namespace {

/// Inertia for each unit of mass. Thin limbs with their true inertia would shiver in their joints for ever.
constexpr double MinInertia = 0.002;
constexpr double MinJointedInertia = 0.03;
constexpr double ShapelessInertia = 1;

// The volume of the bounding box serves as a fixture's weight. Triggers and shapes that are not
// convex weigh nothing.
double VolumeOf(const Fixture& fixture) {
    if (fixture.isTrigger || !fixture.shape.Convex()) return 0;
    const btVector3 size = fixture.shape.BoundsAt(btTransform::getIdentity()).Size();
    return size.x() * size.y() * size.z();
}

} // namespace

Body::Body(RigidBody* component) : owner(component), rigid(0, nullptr, nullptr) {
    // Clears Bullet's default flag for gyroscopic forces.
    rigid.setFlags(0);
}

void Body::SetPose(const btTransform& nodePose) {
    pose = nodePose;
    // `Center` reads `pose`, which must therefore be set first.
    rigid.setCenterOfMassTransform(btTransform(pose.getBasis(), Center()));
}

void Body::Halt() {
    rigid.setLinearVelocity(Zero);
    rigid.setAngularVelocity(Zero);
    target.reset();
    ClearForces();
}

void Body::RefreshMass() {
    if (!std::exchange(massIsStale, false)) return;
    const btVector3 inertia = MeasureInertia();
    rigid.setMassProps(isKinematic ? 0 : mass, isKinematic ? Zero : inertia * mass);
    rigid.setCollisionFlags(isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    // The local centre may have moved, so Bullet's transform is set again while the node's pose
    // stays put. This also updates the inertia in world axes.
    SetPose(pose);
}

btVector3 Body::MeasureInertia() {
    double volume = 0;
    localCenter = Zero;
    for (const Fixture* fixture : fixtures) {
        volume += VolumeOf(*fixture);
        localCenter += fixture->shape.BoundsAt(fixture->local).Center() * VolumeOf(*fixture);
    }
    if (volume == 0) return btVector3(1, 1, 1) * ShapelessInertia;
    localCenter /= volume;

    btVector3 inertia = Zero;
    for (const Fixture* fixture : fixtures) {
        const double share = VolumeOf(*fixture) / volume;
        if (share == 0) continue;
        btVector3 own;
        fixture->shape.Convex()->calculateLocalInertia(1, own);
        const btVector3 arm = fixture->shape.BoundsAt(fixture->local).Center() - localCenter;
        for (int axis = 0; axis < 3; ++axis) {
            const btVector3& row = fixture->local.getBasis()[axis];
            // Turns the shape's own inertia into the body's axes, then adds the squared distance
            // from each axis. An arm of (2, 0, 0) adds 0 about x and 4 about y and z.
            inertia[axis] += share * ((row * row).dot(own) + arm.length2() - arm[axis] * arm[axis]);
        }
    }
    inertia.setMax(btVector3(1, 1, 1) * (links.empty() ? MinInertia : MinJointedInertia));
    return inertia;
}

void Body::IntegrateVelocity(const btVector3& gravity, double seconds) {
    if (usesGravity) acceleration += gravity;
    const btVector3 linear = rigid.getLinearVelocity() + velocityChange + acceleration * seconds;
    const btVector3 angular = rigid.getAngularVelocity() + angularVelocityChange + angularAcceleration * seconds;
    // Strong damping stops the body instead of reversing it: 100 over 0.02 seconds would give a
    // factor of -1, which becomes 0.
    rigid.setLinearVelocity(linear * std::max(0.0, 1 - linearDamping * seconds));
    rigid.setAngularVelocity(angular * std::max(0.0, 1 - angularDamping * seconds));
    ClearForces();
    LimitVelocity();
}

void Body::LimitVelocity() {
    // Frozen axes are removed first, so they do not use up the limit. A speed of 10 with a limit
    // of 7 is scaled by 0.7, which keeps its direction.
    const btVector3 angular = rigid.getAngularVelocity() * rigid.getAngularFactor();
    const double speed = angular.length();
    rigid.setAngularVelocity(speed > maxAngularSpeed ? angular * (maxAngularSpeed / speed) : angular);
    rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
}

void Body::ClearForces() {
    acceleration = velocityChange = angularAcceleration = angularVelocityChange = Zero;
}

} // namespace Engine::Simulation
