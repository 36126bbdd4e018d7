/*
 * Builds a strip of quads along a path that a derived class supplies through TracePath. Submit
 * measures the path, then puts two vertices at each point, one on either side, square to both the
 * path and the sight line, and joins them to the pair before. Bounds and drawing each trace the
 * path anew into the shared _path.
 */
#include "engine/render/effects/RibbonRenderer.h"

#include "engine/render/DrawList.h"

namespace Engine {

RibbonRenderer::RibbonRenderer() {
    _geometry.name = "ribbon";
    material.unlit = material.doubleSided = true;
    material.blend = BlendMode::Transparent;
    material.pattern = Pattern::Streak;
    castShadows = receiveShadows = false;
}

Bounds RibbonRenderer::LocalBounds() const {
    return WorldBounds().Transformed(GetNode().WorldToLocal());
}

Bounds RibbonRenderer::WorldBounds() const {
    const auto& path = Path();
    if (path.empty()) return {GetNode().Position()};
    Bounds bounds{path.front()};
    for (const Vector3& point : path)
        bounds.Encapsulate(point);
    bounds.Expand(width * 2);
    return bounds;
}

void RibbonRenderer::Submit(DrawList& list) {
    const auto& path = Path();
    float length = 0;
    for (std::size_t index = 1; index < path.size(); ++index)
        length += Distance(path[index - 1], path[index]);
    // Stops for fewer than two points and for points that all coincide, so that share never
    // divides by zero and path.front() exists.
    if (length <= 0 || width <= 0) return;

    const View& view = list.GetView();
    _geometry.Clear();
    Vector3 side = view.Right();
    float covered = 0;
    for (std::uint32_t index = 0; index < path.size(); ++index) {
        const Vector3 point = path[index];
        const Vector3 previous = path[index > 0 ? index - 1 : 0];
        const Vector3 next = path[std::min<std::size_t>(index + 1, path.size() - 1)];
        const Vector3 sight = view.orthographic ? view.Forward() : Normalized(point - view.position);
        // Where the path points straight at the camera, the strip keeps the way it was turned.
        if (const Vector3 across = Normalized(Cross(next - previous, sight)); across != VectorZero) side = across;
        // Points at 0, 1 and 4 along a line get shares of 0, 0.25 and 1: u, width and colour
        // follow the distance, not the number of points.
        covered += Distance(previous, point);
        const float share = covered / length;
        for (const float v : {0.0f, 1.0f}) {
            _geometry.positions.push_back(point - path.front() +
                                          side * ((v - 0.5f) * width * widthCurve.Evaluate(share)));
            _geometry.uvs.emplace_back(share, v);
            _geometry.colors.push_back(gradient.Evaluate(share));
        }
        // Point 1 owns vertices 2 and 3 and joins those of point 0 as 0, 2, 3, 1.
        if (index > 0) _geometry.AddQuadIndices(2 * index - 2, 2 * index, 2 * index + 1, 2 * index - 1);
    }
    _geometry.MarkChanged();
    list.Add(_geometry, Trs(path.front(), NoRotation, VectorOne), material);
}

void RibbonRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("width", width);
    f("widthCurve", widthCurve);
    f("gradient", gradient);
}

const std::vector<Vector3>& RibbonRenderer::Path() const {
    // The result refers to a shared buffer, which the next call overwrites.
    _path.clear();
    TracePath(_path);
    return _path;
}

} // namespace Engine
