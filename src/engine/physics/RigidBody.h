#pragma once

#include "engine/scene/Component.h"

namespace Engine {

namespace Simulation {
struct Body;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Some of the world's axes.
struct AxisSet {
    bool x = false, y = false, z = false;

    static constexpr AxisSet All() { return {true, true, true}; }
    void Describe(Fields& f);
};

/// Lets the simulation move its node, with all the colliders at and below it. However fast it goes, it is swept:
/// there is no detection mode to choose.
///
/// Writing the node's position or rotation is a jump, which the body takes over at once. A kinematic body follows
/// its node, or moves through `MovePosition` and `MoveRotation`, pushing what is in its way.
class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    bool IsKinematic() const;
    /// Either change leaves the body at rest.
    void SetKinematic(bool isKinematic);
    bool UsesGravity() const;
    void SetUseGravity(bool usesGravity);
    float Mass() const;
    void SetMass(float mass);
    void SetLinearDamping(float damping);
    void SetAngularDamping(float damping);
    /// Radians a second; 7 at first.
    void SetMaxAngularSpeed(float speed);
    /// How fast the body may be pushed out of an overlap.
    void SetMaxDepenetrationSpeed(float speed);
    /// When off, its colliders are hidden from contacts, triggers and queries.
    void SetDetectCollisions(bool detects);
    void SetFrozenAxes(AxisSet position, AxisSet rotation);
    bool Interpolates() const { return _interpolates; }
    /// Between physics steps, the node then shows a pose between the latest two.
    void SetInterpolation(bool interpolates) { _interpolates = interpolates; }

    /// Setting a velocity is immediate. A kinematic body ignores it, and reports that of its latest move.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians a second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    /// These add up, and act in the next step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// A blast at `center`: `force` pushes from there, weakening to nothing at `radius` (no weakening for a radius of
    /// 0 or less). It pushes from `upwardsModifier` below the centre, so that it lifts what it throws.
    void AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// The simulated pose, which an interpolated node lags behind.
    Vector3 Position();
    Quaternion Rotation();
    Vector3 WorldCenterOfMass();
    /// Jumps, with the node.
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    /// A kinematic body travels there during the next step; any other jumps.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    /// A body that has come to rest is left out of the steps until something disturbs it.
    bool IsSleeping() const;
    void WakeUp();

    void Describe(Fields& f) override;

private:
    friend class Collider;
    friend class Joint;
    friend class PhysicsSystem;

    struct Pose {
        Vector3 position = VectorZero;
        Quaternion rotation = NoRotation;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;
    void ReattachColliders();
    void RefreshInWorld();
    /// Takes over whatever others have written to the node.
    void Sync();
    /// As `Sync`, for a body queued by a move of its node. One that nothing in the world can meet or follow, such as
    /// an animated bone of a ragdoll that is off, waits for a sync that something needs instead.
    void SyncQueued();
    /// Whether the world has nothing to gain from this body's pose until it changes kind, detects collisions, takes
    /// a collider or is asked for its pose.
    bool Unneeded() const;
    void SyncIfHeld();
    void AdoptNodePose();
    Pose SimulatedPose() const;
    /// Puts the node `share` of the way through the latest step.
    void Show(float share);

    std::unique_ptr<Simulation::Body> _body;
    AxisSet _frozenPosition;
    AxisSet _frozenRotation;
    bool _interpolates = false;
    bool _isDirty = false;
    bool _isHeld = false; ///< Its node moved since the world last placed it, which `Unneeded` let wait.
    int _depth = 0;       ///< In the tree, as of the latest step.
    Pose _stepStart;
    Pose _shown; ///< As the node gave it back; any difference is someone else's doing.
};

} // namespace Engine
