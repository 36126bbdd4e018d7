/*
 * Switches a particle system's speed, colour and streak length together between a calm set and a
 * fast one.
 */
#include "game/shop/showcase/ParticleSpeedToggle.h"

#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {

REGISTER_COMPONENT(ParticleSpeedToggle);

void ParticleSpeedToggle::Describe(Fields& f) {
    f.Optional("_particles", _particles);
    f("_normalSpeed", _normalSpeed);
    f("_fastSpeed", _fastSpeed);
    f("_normalColor", _normalColor);
    f("_nitroColor", _nitroColor);
    f("_normalStretch", _normalStretch);
    f("_nitroStretch", _nitroStretch);
}

void ParticleSpeedToggle::SetFast(bool fast) {
    // Falls back on the particle system of the same node and remembers it; if there is none
    // either, the call does nothing.
    if (!_particles) _particles = GetNode().Get<ParticleSystem>();
    if (!_particles) return;
    ParticleSettings& settings = _particles->settings;
    settings.simulationSpeed = fast ? _fastSpeed : _normalSpeed;
    settings.color = fast ? _nitroColor : _normalColor;
    settings.stretch = fast ? _nitroStretch : _normalStretch;
}

} // namespace Vostrelin
