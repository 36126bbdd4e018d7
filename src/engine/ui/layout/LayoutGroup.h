#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/layout/Layout.h"

#include <vector>

namespace Engine {

/// Places its node's active children. It anchors them to its top left corner.
class LayoutGroup : public UiComponent, public LayoutSource, public LayoutController {
public:
    const Insets& Padding() const { return _padding; }
    void SetPadding(const Insets& padding) { Change(_padding, padding); }
    Alignment ChildAlignment() const { return _alignment; }
    void SetChildAlignment(Alignment alignment) { Change(_alignment, alignment); }

    bool ArrangesChildren() const override { return true; }
    void Describe(Fields& f) override;

protected:
    std::vector<UiRect*> LayoutChildren() const;
    /// Where content of this size starts, from the left or top edge, given the padding and alignment.
    float StartOffset(int axis, float contentSize) const;
    /// `offset` is from the left or top edge. `scale` is the scale that the child is shown at.
    static void PlaceChild(UiRect& child, int axis, float offset, float size, float scale = 1);

    template <class T>
    void Change(T& member, const T& value) {
        if (member != value) {
            member = value;
            MarkLayoutDirty();
        }
    }

    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

private:
    Insets _padding;
    Alignment _alignment = Alignment::Center;
};

} // namespace Engine
