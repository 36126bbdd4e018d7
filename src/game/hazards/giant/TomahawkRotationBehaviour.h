#pragma once

#include "game/hazards/giant/GiantProjectileBehaviour.h"

namespace Vostrelin {

/// Makes a thrown projectile tumble end over end.
class TomahawkRotationBehaviour final : public GiantProjectileBehaviour {
public:
    void OnLaunched(Vector3 direction) override;
    void Describe(Fields& f) override;

private:
    void Update() override;

    Ref<Node> _rotationRoot;
    float _spinSpeed = 360; ///< Degrees a second.
    std::optional<Vector3> _spinAxis;
};

} // namespace Vostrelin
