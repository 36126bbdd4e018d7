/*
 * Places each particle system anew in every update, so the line follows its two end nodes as they
 * move. Enabling and disabling start and clear the systems, while the positions wait for both ends
 * to be set.
 */
#include "game/common/scene/ParticleLine.h"

#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(ParticleLine);

/// The last system stops short of the end.
constexpr float Reach = 0.95f;

} // namespace

void ParticleLine::Describe(Fields& f) {
    f("_particles", _particles);
    f.Optional("_from", _from);
    f.Optional("_to", _to);
    f("_offset", _offset);
}

void ParticleLine::OnEnable() {
    for (const auto& system : _particles)
        if (system) system->Play();
}

void ParticleLine::OnDisable() {
    for (const auto& system : _particles)
        if (system) system->StopAndClear();
}

void ParticleLine::Update() {
    if (!_from || !_to) return;
    const std::size_t count = _particles.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_particles[i]) continue;
        // Five systems get 0, 0.25, 0.5, 0.75 and 1, the last then held to 0.95 on the line but
        // given the full offset. A single one sits in the middle, which also avoids dividing by
        // zero.
        const float along = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
        _particles[i]->GetNode().SetPosition(Lerp(_from->Position(), _to->Position(), std::min(along, Reach)) +
                                             _offset * along);
    }
}

} // namespace Vostrelin
