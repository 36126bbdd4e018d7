#pragma once

#include "engine/core/Geometry.h"

#include <optional>
#include <vector>

namespace Engine {

class Graphic;
class Node;
class Renderer;

/// What a node inherits from the canvases, groups and masks above it.
struct CanvasScope {
    int order = 0;
    float alpha = 1;
    bool blocksRaycasts = true;
    std::optional<Rect> clip; ///< In screen pixels.
    /// Press feedback: a screen point is drawn at `point * drawScale + drawShift`.
    Vector2 drawScale{1};
    Vector2 drawShift{0};
};

/// An active node under a canvas. Valid until the tree changes.
struct CanvasItem {
    static constexpr float HiddenAlpha = 0.002f;

    Node* node = nullptr;
    Graphic* graphic = nullptr;   ///< Null when it has none that is enabled and not culled.
    Renderer* renderer = nullptr; ///< Likewise.
    CanvasScope scope;

    /// Whether it has a graphic that is not faded out.
    bool IsDrawn() const;
};

/// Appends the node and all that are active below it, parents first. A world canvas below keeps its own nodes.
void CollectCanvasItems(Node& root, std::vector<CanvasItem>& items);

/// The upright box around a rectangle after a transformation, seen along z.
Rect TransformedBox(const Rect& box, const Matrix4& matrix);

} // namespace Engine
