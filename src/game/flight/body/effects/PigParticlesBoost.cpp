/*
 * Switches between two sets of flame nodes, of which at most one is told to burn, depending on the
 * remembered buff flag.
 */
#include "game/flight/body/effects/PigParticlesBoost.h"

#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {

REGISTER_COMPONENT(PigParticlesBoost);

void PigParticlesBoost::Describe(Fields& f) {
    f("_particleSystems", _particleSystems);
    f("_buffParticleSystems", _buffParticleSystems);
}

void PigParticlesBoost::SetBoost(bool value) {
    for (const auto& flame : _particleSystems)
        if (flame) flame->GetNode().SetActive(value && !_isBuffActive);
    for (const auto& flame : _buffParticleSystems)
        if (flame) flame->GetNode().SetActive(value && _isBuffActive);
}

void PigParticlesBoost::SetNitroPowerBuff(bool active) {
    _isBuffActive = active;
    // Puts out both sets, so a flame from the former mode cannot linger.
    SetBoost(false);
}

} // namespace Vostrelin
