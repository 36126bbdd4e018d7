#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Has the main camera keep a depth texture for as long as any of these is enabled.
class RequiresCameraDepthTexture : public Component {
public:
    static void Apply(bool required);

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Vostrelin
