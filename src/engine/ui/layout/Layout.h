#pragma once

namespace Engine {

class UiRect;

/// The room that something wants along one axis. A negative value is no opinion.
struct LayoutSize {
    float min = -1;
    float preferred = -1;
    float flexible = -1; ///< Its weight when spare room is shared out.
};

/// Mix into a component that has a natural size. Axis 0 is the width, 1 the height; widths are settled first.
class LayoutSource {
public:
    virtual LayoutSize Measure(int axis) = 0;

protected:
    ~LayoutSource() = default;
};

/// Mix into a component that places its own rectangle or its children.
class LayoutController {
public:
    virtual void Arrange(int axis) = 0;
    /// Those that place only themselves run before those that place children.
    virtual bool ArrangesChildren() const { return false; }

protected:
    ~LayoutController() = default;
};

namespace Layout {

/// Has the layout that this rectangle takes part in redone before the frame is drawn.
void MarkDirty(UiRect& rect);
/// Lays out the rectangle and everything active below it now.
void Rebuild(UiRect& rect);
/// Does all pending layout now.
void Flush();
/// What the components of the rectangle's node want; its `LayoutElement` has the last word.
LayoutSize Measure(const UiRect& rect, int axis);

} // namespace Layout
} // namespace Engine
