#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Rides on the point where it sat on its parent while keeping one orientation, as the cabin of a big wheel does.
class CabinStabilizer : public Component {
public:
    void Describe(Fields& f) override { f("_uprightEuler", _uprightEuler); }

private:
    void Start() override;
    void LateUpdate() override;

    Vector3 _uprightEuler{0};
    Ref<Node> _anchor;
};

} // namespace Vostrelin
