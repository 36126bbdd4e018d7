#pragma once

#include "game/common/IGameState.h"

namespace Engine {
class VirtualCamera;
}

namespace Vostrelin {

/// The shot of one game state: a virtual camera, by default the one on the same node.
class CameraPoint : public Component {
public:
    virtual Type StateType() const = 0;

    VirtualCamera& GetVirtualCamera() const { return *_virtualCamera; }
    void Activate();
    void Deactivate();

    void Describe(Fields& f) override;

protected:
    void OnCreate() override;

private:
    Ref<VirtualCamera> _virtualCamera;
};

template <class TState>
class CameraPointOf : public CameraPoint {
public:
    using State = TState;
    Type StateType() const final { return Type::Of<TState>(); }
};

class LobbyCameraPoint final : public CameraPointOf<LobbyState> {};
class CompleteLevelCameraPoint final : public CameraPointOf<CompleteLevelState> {};
class BuffChestCameraPoint final : public CameraPointOf<BuffChestState> {};

} // namespace Vostrelin
