#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/MeshAsset.h"

namespace Engine {

/// The triangles of a mesh, or the convex hull around them. Without a mesh of its own it takes that of the
/// `MeshRenderer` on its node. A body that is to move by itself needs the hull.
class MeshCollider final : public Collider {
public:
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// The mesh it collides with: its own, else its renderer's; none without either.
    std::shared_ptr<const Mesh> CollisionMesh() const;
    bool IsConvex() const override { return _isConvex; }
    void SetConvex(bool isConvex);
    void Describe(Fields& f) override;

private:
    Simulation::Shape BuildShape(Vector3 scale) const override;

    MeshAsset _mesh;
    bool _isConvex = false;
};

} // namespace Engine
