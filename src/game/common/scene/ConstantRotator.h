#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Turns its node at a steady rate.
class ConstantRotator : public Component {
public:
    enum class Space { Self, World };

    void Describe(Fields& f) override;

private:
    void Update() override;

    Vector3 _axis = Axis::Forward;
    float _degreesPerSecond = 20;
    Space _space = Space::Self;
};

} // namespace Vostrelin
