/*
 * Enters renderers in the `RenderSystem` while they are enabled, and works out world boxes by
 * carrying local ones through the node's pose.
 */
#include "engine/render/Renderer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

Bounds Renderer::WorldBounds() const {
    return LocalBounds().Transformed(GetNode().LocalToWorld());
}

void Renderer::Describe(Fields& f) {
    f("material", material);
    f("castShadows", castShadows);
    f("receiveShadows", receiveShadows);
    f("sortingOrder", sortingOrder);
    f("drawDistance", drawDistance);
}

void Renderer::OnEnable() {
    GetSystem<RenderSystem>().Add(*this);
}

void Renderer::OnDisable() {
    GetSystem<RenderSystem>().Remove(*this);
}

std::optional<Bounds> MeshBoundsOf(const Node& root) {
    std::optional<Bounds> all;
    for (const MeshRenderer* renderer : root.GetAllInChildren<MeshRenderer>()) {
        // Disabled or meshless renderers add nothing. The first box found starts the result, so
        // the world's origin is not drawn in; with none, the result is empty.
        if (!renderer->IsEnabled() || !renderer->GetMesh()) continue;
        if (all)
            all->Encapsulate(renderer->WorldBounds());
        else
            all = renderer->WorldBounds();
    }
    return all;
}

} // namespace Engine
