/*
 * Hands a node's mesh, transform and material to the draw list, and keeps the world box between
 * calls so that it is recomputed only after a change.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace Engine {

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = {.mesh = std::move(mesh)};
}

Bounds MeshRenderer::LocalBounds() const {
    return GetMesh() ? GetMesh()->bounds : Bounds{};
}

Bounds MeshRenderer::WorldBounds() const {
    // Comparing the bounds too catches a swapped or edited mesh on a node that stands still.
    const std::pair source(GetNode().TransformVersion(), LocalBounds());
    if (std::exchange(_worldBoundsSource, source) != source) _worldBounds = Renderer::WorldBounds();
    return _worldBounds;
}

void MeshRenderer::Submit(DrawList& list) {
    if (GetMesh()) list.Add(*GetMesh(), GetNode().LocalToWorld(), material);
}

void MeshRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("mesh", _mesh);
}

} // namespace Engine
