/*
 * Caches a graphic's mesh and rebuilds it on request once it is marked dirty or the rectangle has
 * changed.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/MeshEffect.h"
#include "engine/ui/PointerRouter.h"

namespace Engine {

void Graphic::Describe(Fields& f) {
    f("color", _color);
    f("alpha", _color.a);
    f("greyscale", _greyscale);
    f("raycastTarget", _raycastTarget);
    f("maskable", maskable);
}

void Graphic::SetColor(Color color) {
    // Both colours are compared as opaque, so a fade alone costs no rebuild.
    _meshDirty |= color.WithAlpha(1) != _color.WithAlpha(1);
    _color = color;
}

bool Graphic::IsRaycastTarget() const {
    // An explicit setting wins, even when it is false and the node has a handler.
    return _raycastTarget ? *_raycastTarget : BlocksByDefault() || PointerRouter::HasHandler(GetNode());
}

const UiMesh& Graphic::GetMesh() {
    const Rect box = GetRect().LocalRect();
    if (!_meshDirty && box == _meshBox) return _mesh;
    _mesh.quads.clear();
    _mesh.textures.clear();
    BuildMesh(_mesh, box, _color.WithAlpha(1));
    for (MeshEffect* effect : GetNode().GetAll<MeshEffect>()) {
        if (effect->IsActiveAndEnabled()) effect->ModifyMesh(_mesh);
    }
    // The box is remembered so that a resize is noticed without anyone marking the mesh.
    _meshBox = box;
    _meshDirty = false;
    return _mesh;
}

void Graphic::OnEnable() {
    GetRect();
}

} // namespace Engine
