/*
 * Measures a node tree by walking its active nodes, carrying the transform down from parent to
 * child and growing one box around the mesh renderers it meets.
 */
#include "game/swag/popups/SwagItemBounds.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Vostrelin::SwagItemBounds {

namespace {

/// A box this small, squared across, has nothing in it to frame.
constexpr float EmptySizeSquared = 1e-10f;

// A node switched off ends the walk for its whole subtree, the item itself included. The state of
// its parents is not looked at.
void Gather(const Node& node, const Matrix4& parentToSpace, Vector3& min, Vector3& max) {
    if (!node.IsActiveSelf()) return;
    const Matrix4 toSpace = parentToSpace * Trs(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    for (const Renderer* renderer : node.GetAll<Renderer>()) {
        const bool isMesh =
            dynamic_cast<const MeshRenderer*>(renderer) || dynamic_cast<const SkinnedMeshRenderer*>(renderer);
        const Bounds local = renderer->LocalBounds();
        if (!isMesh || !renderer->IsEnabled() || Dot(local.Size(), local.Size()) < EmptySizeSquared) continue;
        // All corners are needed because a rotation changes which ones lie outermost. A square
        // from (-1, -1) to (1, 1) turned by 45 degrees is about 2.83 wide, yet those two corners
        // alone would both land at x = 0.
        for (const Vector3& corner : local.Corners()) {
            min = glm::min(min, MultiplyPoint(toSpace, corner));
            max = glm::max(max, MultiplyPoint(toSpace, corner));
        }
    }
    for (const auto& child : node.ChildList())
        Gather(*child, toSpace, min, max);
}

} // namespace

std::optional<Bounds> TryMeasure(const Node& item, const Matrix4& parentToSpace) {
    Vector3 min(Infinity), max(-Infinity);
    Gather(item, parentToSpace, min, max);
    // If no mesh was found, min is still infinite and max minus infinite, so the comparison fails.
    // One axis is enough, as a corner updates all three.
    return min.x <= max.x ? std::optional(Bounds::FromMinMax(min, max)) : std::nullopt;
}

} // namespace Vostrelin::SwagItemBounds
