#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Bobs the showcase's model up and down, higher and faster with nitro.
class GoatBob final : public Component {
public:
    void SetNitro(bool active) { _target = active ? 1.0f : 0.0f; }
    /// From 0, calm, to 1, full nitro.
    float Blend() const { return _current; }

    void Describe(Fields& f) override;

private:
    void OnCreate() override { _origin = GetNode().LocalPosition(); }
    void OnDisable() override { GetNode().SetLocalPosition(_origin); }
    void Update() override;

    float _amplitude = 0.25f;
    float _frequency = 0.9f; ///< Cycles a second.
    float _nitroAmplitudeMultiplier = 4;
    float _nitroFrequencyMultiplier = 2.2f;
    float _blendSpeed = 5; ///< A second.

    Vector3 _origin = VectorZero;
    float _phase = 0;
    float _current = 0;
    float _target = 0;
};

} // namespace Vostrelin
