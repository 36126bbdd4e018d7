#pragma once

#include "engine/physics/Collider.h"

namespace Vostrelin {

/// Mixed into the components of a giant and of what it throws. A pig slides off those, and never lands on them.
class BossPart {
protected:
    ~BossPart() = default;
};

inline bool IsBoss(const Engine::Collider& collider) {
    return collider.GetNode().GetInParent<BossPart>() != nullptr;
}

} // namespace Vostrelin
