#pragma once

#include "engine/ui/UiComponent.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Keeps an element, anchored at its parent's left edge, the same distance from the screen's left edge whatever the
/// screen's width, for a parent centred on the screen.
class ScreenLeftInset final : public UiComponent {
public:
    void Describe(Fields& f) override { f("_inset", _inset); }

private:
    void OnEnable() override;
    void LateUpdate() override { Apply(); }
    void Apply();

    float _inset = 38.3f;
    float _lastCanvasWidth = -1;
};

} // namespace Vostrelin
