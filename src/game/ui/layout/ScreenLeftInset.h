#pragma once

#include "engine/ui/UiComponent.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Keeps an element of a centred parent at a fixed distance from the screen's left edge.
class ScreenLeftInset : public UiComponent {
public:
    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void LateUpdate() override { Apply(); }
    void Apply();

    float _inset = 38.3f;
    std::optional<float> _lastCanvasWidth;
};

} // namespace Vostrelin
