#pragma once

#include "engine/core/Palette.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiMesh.h"

#include <optional>

namespace Engine {

/// Something drawn in a rectangle. To draw your own, override `BuildMesh` and call `MarkMeshDirty` on changes.
class Graphic : public UiComponent {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    /// The colour's alpha.
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    /// From 0 (in colour) to 1 (grey).
    float Greyscale() const { return _greyscale; }
    void SetGreyscale(float amount) { _greyscale = amount; }

    /// Whether it stops pointers. Unless told, only panels do, and whatever shares a node with a pointer handler.
    bool IsRaycastTarget() const;
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// A culled graphic is neither drawn nor hit.
    bool culled = false;
    /// A hidden graphic is hit but not drawn.
    bool hidden = false;
    /// An unmaskable graphic is drawn and hit beyond the masks above it; what lies under it is still cut off.
    bool maskable = true;

    void MarkMeshDirty() { _meshDirty = true; }
    /// Rebuilt when stale, then passed through the node's mesh effects. Alpha and greyscale are applied in drawing.
    const UiMesh& GetMesh();

    void Describe(Fields& f) override;

protected:
    /// `tint` is the graphic's colour made opaque.
    virtual void BuildMesh(UiMesh& mesh, const Rect& box, const Color& tint) = 0;
    virtual bool BlocksByDefault() const { return false; }

    void OnEnable() override;

private:
    Color _color;
    float _greyscale = 0;
    std::optional<bool> _raycastTarget;
    UiMesh _mesh;
    Rect _meshBox;
    bool _meshDirty = true;
};

} // namespace Engine
