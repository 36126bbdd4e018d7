/*
 * Ties two bodies together through one `Link` in the world. `Connect` records the rest pose as a
 * frame and an anchor on each side; `Sync` makes the constraint once both bodies are active, and
 * later only refreshes its frames. Disabling removes the link but keeps the recorded pose.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/world/PhysicsSystem.h"

namespace Engine {

using namespace Simulation;

REGISTER_COMPONENT(Joint);

/// The middle one of three Euler angles cannot be held near 90 degrees.
constexpr float MaxSwing1 = 80;

Joint::Joint() : _link(std::make_unique<Link>()) {}

Joint::~Joint() = default;

void Joint::Connect(Ref<RigidBody> other) {
    PhysicsSystem::Current().GetWorld().Remove(*_link);
    _connected = other;
    if (!other) return;
    _own = GetNode().Require<RigidBody>();
    const Node& otherNode = other->GetNode();
    const Vector3 third = Cross(axis, swingAxis);
    // Parallel axes have no usable cross product, so any direction square to the twist axis stands
    // in.
    const Vector3 forward = SqrLength(third) > 1e-6f ? third : Perpendicular(axis);
    _frame = LookRotation(forward, Cross(forward, axis));
    _connectedFrame = Inverse(otherNode.Rotation()) * GetNode().Rotation() * _frame;
    _connectedAnchor = otherNode.InverseTransformPoint(GetNode().TransformPoint(anchor));
}

void Joint::Describe(Fields& f) {
    f("connectedBody", _connected);
    f("anchor", anchor);
    f("axis", axis);
    f("swingAxis", swingAxis);
    f("twist", twist);
    f("swing1", swing1);
    f("swing2", swing2);
}

void Joint::OnCreate() {
    // A joint already connected from code keeps the rest pose recorded then.
    if (!_own) Connect(_connected);
}

void Joint::OnEnable() {
    PhysicsSystem::Current().Add(*this);
}

void Joint::OnDisable() {
    PhysicsSystem::Current().Remove(*this);
    PhysicsSystem::Current().GetWorld().Remove(*_link);
}

void Joint::Sync() {
    const auto isSimulated = [](const Ref<RigidBody>& body) { return body && body->IsActiveAndEnabled(); };
    if (!isSimulated(_own) || !isSimulated(_connected) || _own == _connected) return;
    if (_link->constraint && _own->IsKinematic() && _connected->IsKinematic()) return;
    // The frames carry no scale, so it is worked into the anchors.
    _link->frameInA = ToBullet(_connectedAnchor * _connected->GetNode().WorldScale(), _connectedFrame);
    _link->frameInB = ToBullet(anchor * GetNode().WorldScale(), _frame);
    if (_link->constraint) return;
    _connected->SyncIfHeld();
    _own->SyncIfHeld();
    _link->a = _connected->_body.get();
    _link->b = _own->_body.get();
    // Reached only when the constraint is made: limits changed later wait until the link is added
    // anew. A `swing1` of 90 becomes 80.
    _link->limits = ToBullet(Vector3(twist, std::min(swing1, MaxSwing1), swing2) * DegToRad);
    PhysicsSystem::Current().GetWorld().Add(*_link);
}

} // namespace Engine
