#pragma once

#include "game/common/Game.h"

namespace Engine {
class MeshRenderer;
}

namespace Vostrelin {

class PigController;

/// Raises the pig's model so that it sits on top of this sled, for as long as the sled is there.
class SledRiderLift final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    /// In the pig's space; minus infinity without meshes.
    float SledTop() const;
    /// Both take an offset in the space of the model's parent.
    void Lift(Vector3 localOffset);
    void MoveSled(Vector3 localOffset) const;

    float _sink = 0.35f; ///< How far below the sled's rim the pig sits.
    float _extraOffset = 0;
    Ref<PigController> _pig;
    Ref<Node> _model;
    std::vector<Ref<MeshRenderer>> _meshes;
    Vector3 _liftedPosition = VectorZero; ///< Where the model was left. Whoever puts it elsewhere undoes the lift.
    Vector3 _appliedLocalOffset = VectorZero;
};

} // namespace Vostrelin
