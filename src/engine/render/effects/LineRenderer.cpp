/*
 * Hands the ribbon its path from a stored list of points, turning node-space points into world
 * space on the way.
 */
#include "engine/render/effects/LineRenderer.h"

namespace Engine {

REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Describe(Fields& f) {
    RibbonRenderer::Describe(f);
    f("points", points);
    f("worldSpace", worldSpace);
}

void LineRenderer::TracePath(std::vector<Vector3>& path) const {
    for (const Vector3& point : points)
        path.push_back(worldSpace ? point : GetNode().TransformPoint(point));
}

} // namespace Engine
