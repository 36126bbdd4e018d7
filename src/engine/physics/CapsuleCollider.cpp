/*
 * Turns radius, height and axis into a capsule at the node's scale; the setters mark the built
 * shape stale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/world/Shape.h"

namespace Engine {

REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    InvalidateShape();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    InvalidateShape();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    _direction = direction;
    InvalidateShape();
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("radius", _radius);
    f("height", _height);
    f("direction", _direction);
}

Simulation::Shape CapsuleCollider::BuildShape(Vector3 scale) const {
    scale = glm::abs(scale);
    const int axis = static_cast<int>(_direction);
    const float radius = _radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The length passed on leaves out the round ends: radius 0.5 and height 2 along Y at scale (1,
    // 3, 2) give radius 1 and length 6 - 2 = 4.
    return Simulation::Shape::Capsule(radius, _height * scale[axis] - 2 * radius, axis);
}

} // namespace Engine
