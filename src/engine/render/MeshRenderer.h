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
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    MeshAsset _mesh;
};

} // namespace Engine
