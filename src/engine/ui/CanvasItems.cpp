/*
 * Flattens a node tree, depth first, into a list that pairs each node with the state it inherits.
 * The scope goes down the recursion by value, so a change made in one branch does not reach its
 * siblings.
 */
#include "engine/ui/CanvasItems.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/WorldCanvas.h"

namespace Engine {
namespace {

template <class T>
T* Running(const Node& node) {
    T* component = node.Get<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

void Enter(const Node& node, CanvasScope& scope) {
    // A canvas that sets its own order also drops the clip, so masks above it do not cut what it
    // holds.
    if (const auto* canvas = Running<Canvas>(node); canvas && (canvas->overrideSorting || canvas->IsRoot())) {
        scope.order = canvas->sortingOrder;
        scope.clip.reset();
    }
    if (const auto* group = Running<CanvasGroup>(node)) {
        // A group at 0.5 inside another at 0.5 gives 0.25, or 0.5 if it ignores its parents.
        scope.alpha = group->Alpha() * (group->ignoreParentGroups ? 1 : scope.alpha);
        scope.blocksRaycasts = group->BlocksRaycasts() && (group->ignoreParentGroups || scope.blocksRaycasts);
    }
    if (const auto* rect = node.Get<UiRect>(); rect && rect->drawScale != Vector2(1)) {
        // The shift holds the rectangle's centre still: centre 100 at scale 0.9 shifts by 10, and
        // 100 * 0.9 + 10 is 100 again. It is multiplied by the outer scale alone, so it must come
        // before the next line.
        scope.drawShift += rect->ScreenCenter() * (1.0f - rect->drawScale) * scope.drawScale;
        scope.drawScale *= rect->drawScale;
    }
}

void Collect(Node& node, CanvasScope scope, bool isRoot, std::vector<CanvasItem>& items) {
    Enter(node, scope);
    auto* graphic = Running<Graphic>(node);
    auto* renderer = Running<Renderer>(node);
    if (!isRoot && ComponentCast<WorldCanvas>(renderer)) {
        items.push_back({&node, nullptr, renderer, scope});
        return;
    }
    CanvasScope own = scope;
    if (graphic && !graphic->maskable) own.clip.reset();
    items.push_back({&node, graphic && !graphic->culled ? graphic : nullptr, renderer, own});
    // Comes after the node's own item is stored, so a mask cuts its descendants but not its own
    // graphic.
    if (const auto* mask = Running<Mask>(node)) {
        const Rect box = TransformedBox(mask->padding.Shrink(mask->GetRect().LocalRect()), node.LocalToWorld());
        scope.clip = scope.clip ? scope.clip->Intersection(box) : box;
    }
    for (const auto& child : node.ChildList()) {
        if (child->IsActive()) Collect(*child, scope, false, items);
    }
}

} // namespace

bool CanvasItem::IsDrawn() const {
    return graphic && !graphic->hidden && scope.alpha * graphic->Alpha() >= HiddenAlpha;
}

void CollectCanvasItems(Node& root, std::vector<CanvasItem>& items) {
    Collect(root, {}, true, items);
}

Rect TransformedBox(const Rect& box, const Matrix4& matrix) {
    const Vector2 center = MultiplyPoint(matrix, Vector3(box.Center(), 0));
    // Half the extent of the result: a 4 by 2 box after a quarter turn reaches 1 across and 2 up.
    const Vector2 reach = (glm::abs(Vector2(matrix[0])) * box.width + glm::abs(Vector2(matrix[1])) * box.height) / 2.0f;
    return Rect::FromMinMax(center - reach, center + reach);
}

} // namespace Engine
