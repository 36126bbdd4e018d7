/*
 * Requests a rebuild from the node's graphic, if it has one.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void MeshEffect::MarkMeshDirty() const {
    if (auto* graphic = GetNode().Get<Graphic>()) graphic->MarkMeshDirty();
}

} // namespace Engine
