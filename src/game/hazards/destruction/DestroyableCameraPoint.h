#pragma once

#include "engine/async/Task.h"
#include "game/common/Game.h"

namespace Engine {
class VirtualCamera;
}

namespace Vostrelin {

/// A shot of a house being hit. On impact its virtual camera outranks the flight's cameras for a moment of game time
/// and then steps back, leaving the camera rig to pick the live camera again.
class DestroyableCameraPoint final : public Component {
public:
    static constexpr int ImpactPriority = 20;
    static constexpr int InactivePriority = 0;

    /// Takes over the view for the hold, without waiting for it; nothing without a camera.
    void TriggerImpact();

    VirtualCamera* GetVirtualCamera() const { return _virtualCamera.Get(); }
    void SetVirtualCamera(VirtualCamera& camera) { _virtualCamera = camera; }
    float HoldDuration() const { return _holdDuration; }

    void Describe(Fields& f) override;

protected:
    void OnCreate() override;

private:
    Task<> ImpactSequence();

    Ref<VirtualCamera> _virtualCamera;
    float _holdDuration = 2;
};

} // namespace Vostrelin
