#pragma once

#include "engine/ui/UiComponent.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Covers the whole screen and a margin, whatever the size of its parent.
class FullScreenRect : public UiComponent {
public:
    void Cover();
    void Describe(Fields& f) override;

private:
    void OnEnable() override { Cover(); }
    void LateUpdate() override { Cover(); }

    float _margin = 4;
};

} // namespace Vostrelin
