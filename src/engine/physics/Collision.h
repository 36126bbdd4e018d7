#pragma once

#include "engine/physics/Collider.h"

#include <array>
#include <span>

namespace Engine {

struct ContactPoint {
    Vector3 point = VectorZero;
    Vector3 normal = Axis::Up; ///< Out of the other collider, towards ours.
    float separation = 0;      ///< Negative when they overlap.
};

/// A touch between two solid colliders, as one side sees it. A plain value: copy it to keep it.
struct Collision {
    static constexpr std::size_t MaxContacts = 4;

    Ref<Collider> collider; ///< The other side's.
    Ref<Collider> ownCollider;
    /// The other side's velocity less ours, before the impact.
    Vector3 relativeVelocity = VectorZero;
    std::array<ContactPoint, MaxContacts> points;
    std::size_t contactCount = 0;

    /// Deepest first; none on exit.
    std::span<const ContactPoint> Contacts() const { return {points.data(), contactCount}; }
};

/// Derive a component from these to hear of the colliders on its node and, on the node of a `RigidBody`, of all that
/// belong to the body. Calls come at the end of a physics step, once for each pair of colliders, and also reach a
/// disabled component on an active node. Stay begins in the step after enter. Exit also follows when a collider is
/// switched off, but not when it is destroyed.
class CollisionListener {
public:
    virtual void OnCollisionEnter(const Collision&) {}
    /// Pauses while the bodies sleep.
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

protected:
    ~CollisionListener() = default;
};

/// Both sides are told, when either is a trigger and either has a body or is a character.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    ~TriggerListener() = default;
};

} // namespace Engine
