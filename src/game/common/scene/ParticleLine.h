#pragma once

#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

/// Spreads particle systems along the line between two nodes, and plays them while it is enabled.
class ParticleLine : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::vector<Ref<ParticleSystem>> _particles;
    Ref<Node> _from;
    Ref<Node> _to;
    Vector3 _offset{0}; ///< grows from nothing at the first system to all of it at the last
};

} // namespace Vostrelin
