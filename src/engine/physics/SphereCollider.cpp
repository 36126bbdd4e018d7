/*
 * Supplies a collider's shape as a sphere whose radius follows the node's scale, either built anew
 * or resized in place.
 */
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

float SphereCollider::RadiusAt(Vector3 scale) const {
    // A mirrored node has negative scales, of which only the size counts: a radius of 0.5 at (-3,
    // 1, 2) becomes 1.5.
    scale = glm::abs(scale);
    return _radius * std::max({scale.x, scale.y, scale.z});
}

Simulation::Shape SphereCollider::BuildShape(Vector3 scale) const {
    return Simulation::Shape::Sphere(RadiusAt(scale));
}

bool SphereCollider::Rescale(Simulation::Shape& shape, Vector3 scale) const {
    return shape.ResizeSphere(RadiusAt(scale));
}

} // namespace Engine
