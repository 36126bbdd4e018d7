#pragma once

#include "game/common/Game.h"

namespace Engine {
class Camera;
}

namespace Vostrelin {

/// Makes its node's camera see out of the exit portal what the player's camera sees into the entry portal.
class PortalCamera final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;
    void LateUpdate() override;
    bool IsWorthRendering() const;

    Ref<Node> _playerCamera, _portalIn, _portalOut;
    bool _optimizeRendering = true;
    float _maxRenderDistance = 50;
    Ref<Camera> _portalCam;
    Ref<Camera> _playerCam;
};

} // namespace Vostrelin
