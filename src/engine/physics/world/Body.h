#pragma once

#include "engine/physics/world/BulletMath.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <optional>
#include <vector>

namespace Engine {
class RigidBody;
}

namespace Engine::Simulation {

struct Fixture;
struct Link;

/// The simulated side of a RigidBody. `pose` is its node's; Bullet's own transform is that of the centre of mass.
struct Body {
    explicit Body(RigidBody* component);

    RigidBody* owner;
    btRigidBody rigid;
    btTransform pose = btTransform::getIdentity();
    btVector3 localCenter = Zero;
    std::vector<Fixture*> fixtures;
    std::vector<Link*> links;

    bool isKinematic = false;
    bool detectsCollisions = true;
    float mass = 1;
    bool usesGravity = true;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    float maxAngularSpeed = 7;
    float maxDepenetrationSpeed = 10;
    bool massIsStale = true;

    // What the next step applies.
    btVector3 acceleration = Zero;
    btVector3 velocityChange = Zero;
    btVector3 angularAcceleration = Zero;
    btVector3 angularVelocityChange = Zero;
    std::optional<btTransform> target; ///< Where a kinematic body is to go.

    btVector3 motion = Zero;  ///< Of the centre of mass, during a step.
    bool movedItself = false; ///< In the latest step, as opposed to following its node.
    bool isAwake = false;
    bool wantsSleep = false;
    double restSeconds = 0;

    bool IsDynamic() const { return !isKinematic; }
    btVector3 Center() const { return pose(localCenter); }
    btVector3 VelocityAt(const btVector3& point) const { return rigid.getVelocityInLocalPoint(point - Center()); }
    void SetPose(const btTransform& nodePose);
    /// Drops the velocities and all that the next step would have applied.
    void Halt();
    /// Derives the centre of mass and the inertia from the solid fixtures, if anything has changed.
    void RefreshMass();
    void IntegrateVelocity(const btVector3& gravity, double seconds);
    void LimitVelocity();

private:
    void ClearForces();
    btVector3 MeasureInertia();
};

} // namespace Engine::Simulation
