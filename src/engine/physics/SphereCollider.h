#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A ball, which grows with the largest of its node's scales.
class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    void Describe(Fields& f) override;

private:
    Simulation::Shape BuildShape(Vector3 scale) const override;
    bool Rescale(Simulation::Shape& shape, Vector3 scale) const override;
    float RadiusAt(Vector3 scale) const;

    float _radius = 0.5f;
};

} // namespace Engine
