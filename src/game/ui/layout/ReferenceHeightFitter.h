#pragma once

#include "engine/ui/UiComponent.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Lays its content out at a fixed height, and scales that to its parent's.
class ReferenceHeightFitter : public UiComponent {
public:
    void Describe(Fields& f) override;

private:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

    float _referenceHeight = 1920;
};

} // namespace Vostrelin
