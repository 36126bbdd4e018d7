#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/layout/Layout.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Shrinks to its parent's width. Linked ones shrink together, to the tightest fit.
class ScaleToFitRoom : public UiComponent, public LayoutController {
public:
    void Arrange(int axis) override;
    void Describe(Fields& f) override;

private:
    void OnEnable() override { MarkLayoutDirty(); }
    float OwnFit() const;

    float _maxScale = 1;
    std::vector<Ref<ScaleToFitRoom>> _linked;
};

} // namespace Vostrelin
