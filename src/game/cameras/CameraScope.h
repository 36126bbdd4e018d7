#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class CameraController;

/// Hands the camera points below its node to the camera service, when the scene is injected.
class CameraScope final : public Component {
    void Construct() override;

    Injected<CameraController> _camera{*this};
};

} // namespace Vostrelin
