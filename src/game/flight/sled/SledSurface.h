#pragma once

#include "engine/physics/Collider.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Says which of the level's surface profiles a collider is made of.
class SledSurface final : public Component {
public:
    int ProfileIndex() const { return _profileIndex; }
    const Ref<Collider>& GetCollider() const { return _collider; }

    void Describe(Fields& f) override {
        f("_profileIndex", _profileIndex);
        f("_collider", _collider);
    }

private:
    int _profileIndex = 0;
    Ref<Collider> _collider;
};

} // namespace Vostrelin
