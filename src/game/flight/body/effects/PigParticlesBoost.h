#pragma once

#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

/// A skin's nitro flames: the usual set, and the one for the nitro-power buff.
class PigParticlesBoost final : public Component {
public:
    void SetBoost(bool value);
    /// Puts the flames out; the next `SetBoost` lights the right set.
    void SetNitroPowerBuff(bool active);
    void Describe(Fields& f) override;

private:
    std::vector<Ref<ParticleSystem>> _particleSystems;
    std::vector<Ref<ParticleSystem>> _buffParticleSystems;
    bool _isBuffActive = false;
};

} // namespace Vostrelin
