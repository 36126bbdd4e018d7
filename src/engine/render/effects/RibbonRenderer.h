#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

/// A strip along a path that turns to face the camera: unlit, translucent and soft at its edges unless its material
/// says otherwise. Its u runs along it.
class RibbonRenderer : public Renderer {
public:
    RibbonRenderer();

    float width = 0.2f; ///< In world units, whatever the node's scale.
    /// From the path's start (0) to its end (1).
    Curve widthCurve = Curve::Constant(1);
    Gradient gradient;

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    /// Appends the path's points, in world space.
    virtual void TracePath(std::vector<Vector3>& path) const = 0;
    const std::vector<Vector3>& Path() const;

    mutable std::vector<Vector3> _path;
    Mesh _geometry;
};

} // namespace Engine
