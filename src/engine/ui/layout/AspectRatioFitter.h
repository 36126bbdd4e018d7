#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {

enum class AspectMode { FitInParent, EnvelopeParent, WidthControlsHeight, HeightControlsWidth };

/// Keeps its rectangle at a ratio of width to height.
class AspectRatioFitter : public UiComponent, public LayoutController {
public:
    float AspectRatio() const { return _ratio; }
    void SetAspectRatio(float ratio);

    void Arrange(int axis) override;
    void Describe(Fields& f) override;

private:
    void OnEnable() override { MarkLayoutDirty(); }

    AspectMode _mode = AspectMode::FitInParent;
    float _ratio = 1;
};

} // namespace Engine
