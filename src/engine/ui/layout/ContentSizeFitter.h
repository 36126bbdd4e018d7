#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {

/// Sizes its rectangle to what the text or layout group on its node prefers.
class ContentSizeFitter : public UiComponent, public LayoutController {
public:
    bool Fits(int axis) const { return axis == 0 ? _width : _height; }
    void SetFits(bool width, bool height);

    void Arrange(int axis) override;
    void Describe(Fields& f) override;

protected:
    void OnEnable() override { MarkLayoutDirty(); }

private:
    bool _width = false;
    bool _height = false;
};

} // namespace Engine
