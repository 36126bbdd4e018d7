#pragma once

#include "engine/physics/CapsuleCollider.h"

namespace Engine {

/// An upright capsule that walks: it slides along what it meets and climbs steps. Nothing pushes it, gravity included.
class CharacterController final : public CapsuleCollider {
public:
    CharacterController();

    float stepOffset = 0.3f;
    float slopeLimit = 45;
    /// The gap that it keeps to everything.
    float skinWidth = 0.08f;

    /// Moves the node at once, as far as it can go. Does nothing while disabled.
    void Move(Vector3 motion);
    /// Whether the latest move came down on something.
    bool IsGrounded() const { return _isGrounded; }
    /// The latest move's result, for each second of the frame.
    Vector3 Velocity() const { return _velocity; }

    void Describe(Fields& f) override;

private:
    bool _isGrounded = false;
    Vector3 _velocity = VectorZero;
};

} // namespace Engine
