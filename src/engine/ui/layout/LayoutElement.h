#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {

/// Tells the layout group above what size its node wants, or to leave the node alone.
class LayoutElement : public UiComponent {
public:
    bool IsIgnored() const { return _ignore; }
    void SetIgnored(bool ignore);
    const LayoutSize& Wanted(int axis) const { return axis == 0 ? _width : _height; }
    void SetWanted(int axis, const LayoutSize& size);
    void SetPreferredWidth(float width) { SetWanted(0, {_width.min, width, _width.flexible}); }
    void SetPreferredHeight(float height) { SetWanted(1, {_height.min, height, _height.flexible}); }

    void Describe(Fields& f) override;

protected:
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

private:
    bool _ignore = false;
    LayoutSize _width;
    LayoutSize _height;
};

} // namespace Engine
