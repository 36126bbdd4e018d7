#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
class RigidBody;
}

namespace Vostrelin {

/// Looks ahead of the pig along its velocity for a house that can be smashed, a few times a second, and stops at the
/// first one it sees.
class PigDestroyableDetection final : public Component {
public:
    void StartDetection();
    void StopDetection() { _isActive = false; }
    bool IsActive() const { return _isActive; }

    void Describe(Fields& f) override;

private:
    Task<> DetectAsync(CancellationToken ct);
    void Probe();

    Ref<RigidBody> _rb;
    float _rayDistance = 15;
    float _checkInterval = 0.1f;
    LayerMask _destroyableLayer;

    bool _isActive = false;
    CancellationSource _loop;
};

} // namespace Vostrelin
