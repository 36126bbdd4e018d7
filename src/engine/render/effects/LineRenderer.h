#pragma once

#include "engine/render/effects/RibbonRenderer.h"

namespace Engine {

/// A ribbon through given points.
class LineRenderer final : public RibbonRenderer {
public:
    std::vector<Vector3> points;
    /// Otherwise the points are in the node's space.
    bool worldSpace = false;

    void Describe(Fields& f) override;

private:
    void TracePath(std::vector<Vector3>& path) const override;
};

} // namespace Engine
