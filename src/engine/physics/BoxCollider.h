#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A box along its node's axes.
class BoxCollider final : public Collider {
public:
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);
    void Describe(Fields& f) override;

private:
    Simulation::Shape BuildShape(Vector3 scale) const override;

    Vector3 _size = VectorOne;
};

} // namespace Engine
