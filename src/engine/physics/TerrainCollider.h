#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// Makes the `Terrain` on its node solid from above.
class TerrainCollider final : public Collider {
public:
    bool IsConvex() const override { return false; }

private:
    void OnCreate() override;
    Simulation::Shape BuildShape(Vector3 scale) const override;
};

} // namespace Engine
