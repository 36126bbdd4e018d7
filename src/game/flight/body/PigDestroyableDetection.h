#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
class RigidBody;
}

namespace Vostrelin {

/// Probes along the pig's velocity until a destroyable object lies ahead.
class PigDestroyableDetection final : public Component {
public:
    void StartDetection();
    void StopDetection() { _isActive = false; }
    void Describe(Fields& f) override;

private:
    Task<> ProbeLoop();
    bool IsDestroyableAhead() const;

    Ref<RigidBody> _rb;
    float _rayDistance = 15;
    float _checkInterval = 0.1f;
    LayerMask _destroyableLayer;
    bool _isActive = false;
};

} // namespace Vostrelin
