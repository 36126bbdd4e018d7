#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Eases control surfaces between two poses as the stick moves.
class FlapsRotation final : public Component {
public:
    /// From -1, the least pose, to 1.
    void SetInput(float joystickY);
    void Describe(Fields& f) override;

private:
    void Update() override;

    bool _useInput = true;
    std::vector<Ref<Node>> _flapParts;
    Vector3 _minEulers = VectorZero;
    Vector3 _minPosition = VectorZero;
    Vector3 _maxEulers = VectorZero;
    Vector3 _maxPosition = VectorZero;
    float _smoothTime = 0.2f;
    float _targetT = 0.5f;
    float _currentT = 0.5f;
    float _velocity = 0;
};

} // namespace Vostrelin
