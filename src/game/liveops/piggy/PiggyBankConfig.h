#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Vostrelin {

class LightOverridesHolder;

/// The piggy bank's look: the widget's picture for each fill step, the popup's light and the claimed coins' icons.
struct PiggyBankConfig {
    Template ParticleEmitterTemplate;
    Asset<LightOverridesHolder> LightOverrides;
    /// Entry `GetPigSize()`, or the last one when the list is shorter.
    std::vector<Sprite> PiggyFragmentSprites;

    void Describe(Fields& f);
};

} // namespace Vostrelin
