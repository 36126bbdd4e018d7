/*
 * Works out the world-space box that graphics really cover, from a text's laid-out lines or
 * another graphic's rectangle. `TryGet` unites the visible graphics under a root, each in a pose
 * with animated scales and turns undone, while `TryGetGraphic` takes the current matrix. The
 * undone poses rest on `_firstPoses`, which fills as nodes are measured, so a result can depend on
 * earlier calls.
 */
#include "game/ui/layout/UiDrawnBounds.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

namespace {

constexpr size_t MaxTrackedTransforms = 4096;
constexpr float LeastVisibleAlpha = 0.01f;

Rect DrawnBox(const Graphic& graphic) {
    const auto* text = dynamic_cast<const Text*>(&graphic);
    if (!text) return UiRect::Of(graphic.GetNode()).LocalRect();
    if (text->GetText().empty()) return {};
    // The lines stand in the rectangle less the text's margins.
    const Rect box = text->Margin().Shrink(UiRect::Of(graphic.GetNode()).LocalRect());
    const Vector2 size = text->GetLayout().size;
    const Vector2 share = FractionFromTopLeft(text->GetAlignment());
    // The alignment shares out the space left over: in a box 100 wide, a text 40 wide with a share
    // of 0.5 starts 30 from the left. The vertical share counts from the top, hence `1 - share.y`.
    const Vector2 corner = box.Min() + (box.Size() - size) * Vector2(share.x, 1 - share.y);
    return Rect::FromMinMax(corner, corner + size);
}

} // namespace

std::optional<Rect> UiDrawnBounds::TryGet(Node& root, std::optional<Rect> horizontalFilter) {
    if (!root.IsActive()) return std::nullopt;
    auto& self = GetSystem<UiDrawnBounds>();
    if (self._firstPoses.size() > MaxTrackedTransforms) {
        // The poses are forgotten; what has been seen animated stays so.
        std::erase_if(self._firstPoses, [](const auto& entry) {
            return !entry.second.node || !(entry.second.scaleAnimated || entry.second.rotationAnimated);
        });
        for (auto& [node, first] : self._firstPoses)
            first.posed = false;
    }

    std::optional<Rect> all;
    for (const Graphic* graphic : root.GetAllInChildren<Graphic>()) {
        if (!graphic->IsActiveAndEnabled() || graphic->Alpha() < LeastVisibleAlpha) continue;
        const std::optional<Rect> drawn = self.Measure(*graphic, &root);
        // Edges that only touch do not overlap: with a filter from 0 to 100, a graphic from 100 to
        // 150 is left out.
        if (!drawn ||
            (horizontalFilter && (horizontalFilter->x >= drawn->XMax() || drawn->x >= horizontalFilter->XMax())))
            continue;
        all = all ? Rect::FromMinMax(glm::min(all->Min(), drawn->Min()), glm::max(all->Max(), drawn->Max())) : drawn;
    }
    return all;
}

std::optional<Rect> UiDrawnBounds::TryGetGraphic(const Graphic& graphic) {
    return GetSystem<UiDrawnBounds>().Measure(graphic, nullptr);
}

std::optional<Rect> UiDrawnBounds::TryGetLayoutRect(const UiRect& rect) {
    const Node* parent = rect.GetNode().ParentPointer();
    const Rect local = rect.LocalRect();
    if (!parent || local.width <= 0 || local.height <= 0) return std::nullopt;
    const Vector3 at = rect.GetNode().LocalPosition();
    // Only the node's position is added, so its own scale and rotation do not change the result;
    // its parent's do.
    const Vector2 a(MultiplyPoint(parent->LocalToWorld(), Vector3(local.Min(), 0) + at));
    const Vector2 b(MultiplyPoint(parent->LocalToWorld(), Vector3(local.Max(), 0) + at));
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

std::optional<Rect> UiDrawnBounds::Measure(const Graphic& graphic, const Node* root) {
    const Rect box = DrawnBox(graphic);
    if (box.IsEmpty()) return std::nullopt;

    Matrix4 toWorld = graphic.GetNode().LocalToWorld();
    if (root) {
        Matrix4 toRoot(1);
        // Climbing from the graphic, each parent's pose goes on the left. `root` must be the
        // graphic's node or one above it, or the walk runs past the top.
        for (Node* node = &graphic.GetNode(); node != root; node = node->ParentPointer())
            toRoot = LaidOutPose(*node) * toRoot;
        toWorld = root->LocalToWorld() * toRoot;
    }
    Vector2 min(Infinity), max(-Infinity);
    // A turn can make any corner the outermost, so all four are measured.
    for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 0), Vector2(1, 1)}) {
        const Vector2 point(MultiplyPoint(toWorld, Vector3(box.PointAt(corner), 0)));
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    const Rect drawn = Rect::FromMinMax(min, max);
    return drawn.IsEmpty() ? std::nullopt : std::optional(drawn);
}

Matrix4 UiDrawnBounds::LaidOutPose(Node& node) {
    FirstPose& first = _firstPoses[&node];
    // A new node may have the address of a destroyed one.
    if (!first.node) {
        first = {node, node.LocalScale(), node.LocalRotation()};
    } else if (!first.posed) {
        first.scale = node.LocalScale();
        first.rotation = node.LocalRotation();
        first.posed = true;
    } else {
        // Once set, the flag outlasts a return to the first scale. The limit is on the squared
        // length: a change of 0.001 gives 1e-6 and counts, one of 0.00001 does not.
        first.scaleAnimated |= SqrLength(node.LocalScale() - first.scale) > 1e-8f;
        // A quaternion and its negative are the same rotation, hence the absolute value.
        first.rotationAnimated |= std::abs(Dot(node.LocalRotation(), first.rotation)) <= 0.999999f;
    }
    const auto* pulse = node.Get<IUiPulse>();
    const Vector3 scale = pulse ? pulse->PeakLocalScale() : first.scaleAnimated ? VectorOne : node.LocalScale();
    return Trs(node.LocalPosition(), first.rotationAnimated ? NoRotation : node.LocalRotation(), scale);
}

} // namespace Vostrelin
