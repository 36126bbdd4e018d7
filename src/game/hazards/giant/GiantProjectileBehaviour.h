#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Something that a giant's projectile does once it is thrown.
class GiantProjectileBehaviour : public Component {
public:
    /// The direction has unit length.
    virtual void OnLaunched(Vector3 direction) = 0;
};

} // namespace Vostrelin
