#pragma once

#include "engine/physics/RigidBody.h"

namespace Engine {

namespace Simulation {
struct Link;
}

/// Ties the body on its node to another at one point, about which it may twist and swing within limits; with no
/// limits set it is a weld. The rest pose is the one that the two have when they are connected, or for a template,
/// when the joint is created. The two do not collide. Set the fields before calling `Connect`.
class Joint final : public Component {
public:
    Joint();
    ~Joint() override;

    // In the node's space.
    Vector3 anchor = VectorZero;
    Vector3 axis = Axis::Right; ///< Of the twist.
    Vector3 swingAxis = Axis::Up;

    // Degrees either way.
    float twist = 0;
    float swing1 = 0; ///< About `swingAxis`; at most 80.
    float swing2 = 0; ///< About the third axis.

    void Connect(Ref<RigidBody> other);
    Ref<RigidBody> ConnectedBody() const { return _connected; }

    void Describe(Fields& f) override;

private:
    friend class PhysicsSystem;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Sync();

    std::unique_ptr<Simulation::Link> _link;
    Ref<RigidBody> _own;
    Ref<RigidBody> _connected;
    Vector3 _connectedAnchor = VectorZero;
    Quaternion _frame = NoRotation;
    Quaternion _connectedFrame = NoRotation;
};

} // namespace Engine
