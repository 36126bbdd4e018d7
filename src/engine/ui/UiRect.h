#pragma once

#include "engine/core/Event.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"

#include <array>

namespace Engine {

class Canvas;

/// A rectangle placed by anchors in its parent's; y is upward. It drives its node's local x and y, and follows when
/// someone moves the node itself. Every change takes effect at once, also on the rectangles below.
class UiRect : public Component {
public:
    /// The node's rectangle. A node that has none gets one that fills its parent.
    static UiRect& Of(Node& node);

    Vector2 AnchorMin() const { return _state.anchorMin; }
    Vector2 AnchorMax() const { return _state.anchorMax; }
    Vector2 Pivot() const { return _state.pivot; }
    /// The pivot's offset from the anchors.
    Vector2 AnchoredPosition() const;
    /// The size less the distance between the anchors.
    Vector2 SizeDelta() const { return _state.sizeDelta; }
    /// The bottom left corner's offset from the lower anchor, and the top right's from the upper one.
    Vector2 OffsetMin() const { return AnchoredPosition() - SizeDelta() * Pivot(); }
    Vector2 OffsetMax() const { return OffsetMin() + SizeDelta(); }

    void SetAnchors(Vector2 min, Vector2 max);
    void SetAnchorMin(Vector2 min) { SetAnchors(min, AnchorMax()); }
    void SetAnchorMax(Vector2 max) { SetAnchors(AnchorMin(), max); }
    void SetPivot(Vector2 pivot);
    void SetAnchoredPosition(Vector2 position);
    void SetSizeDelta(Vector2 size);
    void SetOffsets(Vector2 min, Vector2 max);
    void SetOffsetMin(Vector2 min) { SetOffsets(min, OffsetMax()); }
    void SetOffsetMax(Vector2 max) { SetOffsets(OffsetMin(), max); }
    /// Anchors to all four sides of the parent, with no offsets.
    void Stretch();
    /// Gives it this width (axis 0) or height (axis 1), whatever the anchors are.
    void SetSizeAlong(int axis, float size);

    /// In the node's own space, where the pivot is the origin.
    Rect LocalRect() const;
    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    /// Bottom left, top left, top right, bottom right. Under a screen canvas, world space is screen pixels.
    std::array<Vector3, 4> WorldCorners() const;
    Vector2 ScreenCenter() const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    /// Null at the top of a canvas, or outside any.
    UiRect* ParentRect() const;
    /// The nearest canvas at or above it, and the topmost one; null outside any.
    Canvas* GetCanvas() const;
    Canvas* RootCanvas() const;

    /// Whether the template left its width (axis 0) or height (1) open, stretched or 0: a layout group then picks it.
    bool IsSizeOpen(int axis) const { return _state.open.at(axis); }

    /// Scales how it and all below it are drawn, about its centre, without moving anything: for press feedback.
    Vector2 drawScale{1};
    Event<> sizeChanged;

    void Describe(Fields& f) override;

private:
    /// All that a clone copies.
    struct State {
        Vector2 anchorMin{0.5f};
        Vector2 anchorMax{0.5f};
        Vector2 pivot{0.5f};
        Vector2 position{0};
        Vector2 sizeDelta{100};
        /// The node's local position as last set from here. Any difference is someone else's move.
        Vector2 written{0};
        std::array<bool, 2> open{};

        void Describe(Fields& f);
    };

    void OnEnable() override;
    void OnHierarchyChanged() override;
    void OnChildrenChanged() override;

    /// Brings the node's position and the rectangles below in line with the state.
    void Place();
    void PlaceIn(const Rect& parentBox);
    void AdoptNodeMove();
    Rect ParentBox() const;
    Rect BoxIn(const Rect& parentBox) const;

    State _state;
    Rect _box;
    Rect _parentBox;
    bool _placed = false;
    Ref<Node> _placedUnder;
};

} // namespace Engine
