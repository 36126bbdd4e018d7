#pragma once

#include "engine/core/Ease.h"
#include "game/common/Game.h"
#include "game/ui/layout/UiDrawnBounds.h"

namespace Vostrelin {

/// Makes the discount badge throb while it is shown. Room is made for it at its largest.
class DiscountBadgePulse final : public Component, public IUiPulse {
public:
    Vector3 PeakLocalScale() const override { return _baseScale * _peakScale; }

    void Describe(Fields& f) override;

private:
    void OnCreate() override { _baseScale = GetNode().LocalScale(); }
    void OnEnable() override;
    void OnDisable() override;

    float _peakScale = 1.08f;
    float _duration = 0.75f;
    Ease _ease = Ease::InOutSine;
    Vector3 _baseScale = VectorOne;
};

} // namespace Vostrelin
