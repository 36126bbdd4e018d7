#include "engine/physics/SphereCollider.h"

#include "engine/physics/world/Shape.h"

namespace Engine {

REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    InvalidateShape();
}

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("radius", _radius);
}

Simulation::Shape SphereCollider::BuildShape(Vector3 scale) const {
    scale = glm::abs(scale);
    return Simulation::Shape::Sphere(_radius * std::max({scale.x, scale.y, scale.z}));
}

} // namespace Engine
