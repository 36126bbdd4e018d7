#pragma once

#include "engine/core/Ease.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Makes the discount badge throb while it is shown.
class DiscountBadgePulse final : public Component {
public:
    Vector3 PeakLocalScale() const { return _baseScale * _peakScale; }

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
