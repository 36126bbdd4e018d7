#pragma once

#include "engine/scene/Template.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The effects to draw once while the first level loads.
class VfxWarmupConfig {
public:
    const std::vector<Template>& Effects() const { return _effects; }
    void Describe(Fields& f) { f("_effects", _effects); }

private:
    std::vector<Template> _effects;
};

namespace VfxShaderWarmup {

/// Shows the effects in front of the main camera for a few frames, with none of their logic running, so that the
/// device does not stall in play to prepare their shaders. It runs behind the loading screen, so only the first of
/// those frames is drawn. Only the first call that finds a camera does anything. `shown` are effects that stand in the
/// scene already, inactive as a rule: copies of them are shown.
Task<> RunOnceAsync(std::vector<Template> sources, std::vector<Ref<Node>> shown = {}, CancellationToken ct = {});

} // namespace VfxShaderWarmup
} // namespace Vostrelin
