#pragma once

#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// Draws a mesh at its node.
class MeshRenderer : public Renderer {
public:
    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh.mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    MeshAsset _mesh;
    // Most scenery never moves, so its world box is kept for as long as these two stay the same.
    mutable Bounds _worldBounds;
    mutable std::pair<std::uint32_t, Bounds> _worldBoundsSource{~0u, {}};
};

} // namespace Engine
