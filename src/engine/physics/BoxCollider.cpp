/*
 * Supplies a box shape as size times node scale, axis by axis; setting a size makes the built
 * shape stale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/world/Shape.h"

namespace Engine {

REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    InvalidateShape();
}

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("size", _size);
}

Simulation::Shape BoxCollider::BuildShape(Vector3 scale) const {
    return Simulation::Shape::Cuboid(_size * scale);
}

} // namespace Engine
