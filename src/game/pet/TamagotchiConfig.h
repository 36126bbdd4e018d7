#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class LightOverridesHolder;

/// The pet room and the light in it.
struct TamagotchiConfig {
    Template RoomPrefab; ///< its root carries a `TamagochiRoom`
    Asset<LightOverridesHolder> LightOverrides;

    void Describe(Fields& f);
};

} // namespace Vostrelin
