#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PigController;

/// Raises the pig's model so that it sits on top of this sled, for as long as the sled is there.
class SledRiderLift final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void LateUpdate() override;
    void OnDisable() override { Lift(VectorZero); }
    /// In the pig's space.
    std::optional<float> SledTop(const Node& pig) const;
    void Lift(Vector3 localOffset);

    float _sink = 0.35f; ///< How far below the sled's rim the pig sits.
    float _extraOffset = 0;
    Ref<Node> _model;
    Vector3 _appliedLocalOffset = VectorZero;
};

} // namespace Vostrelin
