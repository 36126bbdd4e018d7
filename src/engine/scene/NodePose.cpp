/*
 * Works out world poses only when they are read. Setters change the local pose and call
 * `InvalidatePose`, which marks the node and those below it stale; getters of the cached pose go
 * through `RefreshPose`, which first brings the ancestors up to date. Setters in world terms
 * convert to the parent's space and end in the local ones. Code that writes a local pose directly
 * must invalidate it too, or readers keep the old result.
 */
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

void Node::InvalidatePose() {
    // Set before the hooks, so one that reads this node's pose gets the new one. Watchers hear of
    // no further change until the pose has been read again.
    if (std::exchange(_poseStale, true)) return;
    if (_watched)
        for (const auto& component : _components)
            if (component->_watchesTransform && component->_running) component->OnTransformChanged();
    // Unless a child was read since this node went stale, all below it are stale already, and their memory is left
    // alone.
    if (!std::exchange(_freshBelow, false)) return;
    for (const auto& child : _children)
        child->InvalidatePose();
}

void Node::RefreshPose() const {
    if (!_poseStale) return;
    _localToWorld = Trs(_position, _rotation, _scale);
    _worldRotation = _rotation;
    if (_parent) {
        // `LocalToWorld` refreshes the parent, so the next line can take its `_worldRotation`
        // straight from the cache.
        _localToWorld = _parent->LocalToWorld() * _localToWorld;
        _worldRotation = _parent->_worldRotation * _rotation;
    }
    _poseStale = false;
    // Without this, a later move of the parent would stop there and leave this pose out of date.
    if (_parent) _parent->_freshBelow = true;
    ++_poseVersion;
}

const Matrix4& Node::LocalToWorld() const {
    RefreshPose();
    return _localToWorld;
}

uint32_t Node::TransformVersion() const {
    // The version counts refreshes, so a pending change must be worked in first or it would go
    // unseen.
    RefreshPose();
    return _poseVersion;
}

void Node::SetLocalPosition(const Vector3& position) {
    if (std::exchange(_position, position) != position) InvalidatePose();
}

void Node::SetLocalRotation(const Quaternion& rotation) {
    if (rotation == _rotation) return;
    // A body gives back the rotation that it was given a little off its unit length: the same turn, which would
    // otherwise re-pose everything below it.
    const Quaternion normalized = Normalized(rotation);
    if (normalized == _rotation) return;
    _rotation = normalized;
    InvalidatePose();
}

void Node::SetLocalScale(const Vector3& scale) {
    if (std::exchange(_scale, scale) != scale) InvalidatePose();
}

Vector3 Node::LocalEulerAngles() const {
    return Engine::EulerAngles(_rotation);
}
void Node::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Euler(degrees));
}

Vector3 Node::Position() const {
    return LocalToWorld()[3];
}

Quaternion Node::Rotation() const {
    RefreshPose();
    return _worldRotation;
}

Vector3 Node::EulerAngles() const {
    return Engine::EulerAngles(Rotation());
}
Vector3 Node::WorldScale() const {
    return _parent ? _parent->WorldScale() * _scale : _scale;
}

void Node::SetPosition(const Vector3& position) {
    // Under an unturned parent at x = 10 with scale 2, a world x of 14 becomes (14 - 10) / 2 = 2.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(const Quaternion& rotation) {
    // A world rotation is the parent's times the local one, so the parent's is undone from the
    // left.
    SetLocalRotation(_parent ? Inverse(_parent->Rotation()) * rotation : rotation);
}

void Node::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Euler(degrees));
}

void Node::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Node::Right() const {
    return Rotation() * Axis::Right;
}
Vector3 Node::Up() const {
    return Rotation() * Axis::Up;
}
Vector3 Node::Forward() const {
    return Rotation() * Axis::Forward;
}

void Node::Rotate(const Vector3& eulerDegrees) {
    SetLocalRotation(_rotation * Euler(eulerDegrees));
}

void Node::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 direction = Normalized(target - Position());
    if (direction != VectorZero) SetRotation(LookRotation(direction, up));
}

Matrix4 Node::WorldToLocal() const {
    return Inverse(LocalToWorld());
}

Vector3 Node::TransformPoint(const Vector3& local) const {
    return MultiplyPoint(LocalToWorld(), local);
}
Vector3 Node::TransformVector(const Vector3& local) const {
    return MultiplyVector(LocalToWorld(), local);
}
// Uses the rotation alone, so scale does not change the length.
Vector3 Node::TransformDirection(const Vector3& local) const {
    return Rotation() * local;
}

Vector3 Node::InverseTransformPoint(const Vector3& world) const {
    return InverseTransformVector(world - Position());
}

// Works from the root down: each level takes its parent's result, undoes its own rotation, then
// its scale. Unturned, with a parent scale of 2 and an own scale of 4, 16 becomes 8 and then 2.
Vector3 Node::InverseTransformVector(const Vector3& world) const {
    // Step by step rather than by the inverse matrix, so that a scale of 0 gives 0 and not NaN.
    Vector3 local = Inverse(_rotation) * (_parent ? _parent->InverseTransformVector(world) : world);
    for (int axis = 0; axis < 3; ++axis)
        local[axis] = _scale[axis] != 0 ? local[axis] / _scale[axis] : 0;
    return local;
}

Vector3 Node::InverseTransformDirection(const Vector3& world) const {
    return Inverse(Rotation()) * world;
}

} // namespace Engine
