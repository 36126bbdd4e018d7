#pragma once

#include "engine/render/Material.h"
#include "engine/render/effects/ParticleSettings.h"

namespace Engine {

/// Gives the material the pattern or the painted texture of a look.
void ApplyParticleLook(ParticleLook look, Material& material);

} // namespace Engine
