#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

/// Moves a content rectangle within a viewport by drag and wheel. A `Mask` on the viewport hides the rest.
class ScrollView : public UiComponent, public DragHandler {
public:
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    ScrollMovement movement = ScrollMovement::Elastic;

    UiRect& Content() const { return *_content; }
    void SetContent(UiRect& content);
    /// Its own rectangle unless the template names another.
    UiRect& Viewport() const { return _viewport ? *_viewport : GetRect(); }

    /// (0, 0) shows the content's bottom left and (1, 1) its top right.
    Vector2 NormalizedPosition() const;
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(1, position); }
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(0, position); }
    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = Vector2(0); }
    bool IsDragging() const { return _dragging; }

    /// With the normalised position, in each frame in which the content moved or changed size, and at once when a
    /// normalised position is set.
    Event<Vector2> scrolled;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(float notches) override;
    void Describe(Fields& f) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    /// The content in the viewport's space, grown about its pivot to at least the viewport's size.
    Rect ContentBox() const;
    /// How far the content must move, were it first moved by `shift`, to leave no gap in the viewport.
    Vector2 Overshoot(Vector2 shift) const;
    Vector2 Axes() const { return {horizontal ? 1 : 0, vertical ? 1 : 0}; }
    void SetNormalizedPosition(int axis, float position);
    void MoveContent(Vector2 shift);
    void Coast(float seconds);

    Ref<UiRect> _content;
    Ref<UiRect> _viewport;
    Vector2 _velocity{0};
    bool _dragging = false;
    Vector2 _grabOffset{0}; ///< From the pointer to the content's anchored position.
    Rect _lastBox;
};

} // namespace Engine
